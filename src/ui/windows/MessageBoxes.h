#pragma once

#include <string_view>

class QWidget;

namespace zelvaret {

// The message boxes the companion windows show. The program's are Qt's
// modal boxes; tests answer from a script and record what was shown.
class MessageBoxes {
  public:
    enum class Icon { None, Exclamation, Question, Critical };

    virtual ~MessageBoxes() = default;
    // Yes and No, the question icon, No as the default; true only for Yes.
    virtual bool askYesNo(QWidget* parent, std::string_view title, std::string_view text) = 0;
    // A box with OK.
    virtual void notify(QWidget* parent, std::string_view title, std::string_view text,
                        Icon icon) = 0;
};

// Qt's message boxes; their loops keep timers firing while they are open.
class QtMessageBoxes final : public MessageBoxes {
  public:
    bool askYesNo(QWidget* parent, std::string_view title, std::string_view text) override;
    void notify(QWidget* parent, std::string_view title, std::string_view text, Icon icon) override;
};

}  // namespace zelvaret
