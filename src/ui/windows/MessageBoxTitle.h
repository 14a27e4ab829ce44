#pragma once

class QMessageBox;

namespace zelvaret {

// A message box is as wide as its text, and the window manager cuts a title
// that is longer ("Exitin...varet"). Widens the box so its whole title shows.
void fitMessageBoxToTitle(QMessageBox& box);

}  // namespace zelvaret
