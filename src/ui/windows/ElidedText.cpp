/*
 * Measures the cut with the label's present width and font, so a label that is resized or given
 * another font needs a new call.
 */
#include "ui/windows/ElidedText.h"

#include <QFontMetrics>
#include <QLabel>

#include "ui/windows/WindowChrome.h"

namespace zelvaret {

void setElidedText(QLabel* label, std::string_view text) {
    const QString whole = fromUtf8(text);
    const int room = label->contentsRect().width() - 2 * label->margin();
    label->setText(QFontMetrics(label->font()).elidedText(whole, Qt::ElideRight, room));
    label->setToolTip(whole);
    label->setAccessibleDescription(whole);
}

}  // namespace zelvaret
