#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>

class QPainter;

namespace zelvaret {

// The picture of the Keystroke Formatting Reference, drawn from the key code
// table: black on white, the table of keys and codes, the modifiers' box, the
// repeat box and the note on literal characters. It is laid out for its
// font and then scaled evenly to fill its frame, so it reads at every scale.
class KeystrokeReferencePicture : public QWidget {
    Q_OBJECT
  public:
    explicit KeystrokeReferencePicture(QWidget* parent = nullptr);

    // The size the content takes at its font, before scaling.
    QSize naturalSize() const;
    // The factor the content is drawn at in the current frame.
    double contentScale() const;
    // The whole content as plain text, for screen readers.
    static QString contentText();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Draws (or, without a painter, only measures) the content; returns its
    // height. width is the width it is laid out to.
    int layOut(QPainter* painter, int width) const;
    int tableWidth() const;
    QRect contentArea() const;
};

}  // namespace zelvaret
