/*
 * Passes a presenter's notice to the message boxes, with the presenter's icon turned into the
 * matching box icon.
 */
#include "ui/windows/DialogNoticeBox.h"

namespace zelvaret {

namespace {

MessageBoxes::Icon boxIcon(NoticeIcon icon) {
    switch (icon) {
        case NoticeIcon::Exclamation:
            return MessageBoxes::Icon::Exclamation;
        case NoticeIcon::Critical:
            return MessageBoxes::Icon::Critical;
        case NoticeIcon::None:
            break;
    }
    return MessageBoxes::Icon::None;
}

}  // namespace

void showDialogNotice(MessageBoxes& boxes, QWidget* parent, const DialogNotice& notice) {
    // Both arms are views, so the title points into the notice or at the literal.
    const std::string_view title =
        notice.title.empty() ? std::string_view("Zelvaret") : std::string_view(notice.title);
    boxes.notify(parent, title, notice.text, boxIcon(notice.icon));
}

}  // namespace zelvaret
