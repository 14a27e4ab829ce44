#pragma once

class QWidget;

namespace zelvaret {

// The focus mark of the editors: the caption of the field group that has the
// focus (or a focused check box itself) is drawn in dark blue, else black.
// A widget without a text colour of its own is left as it is.
void setFieldMarked(QWidget* widget, bool marked);
bool fieldMarked(const QWidget* widget);

}  // namespace zelvaret
