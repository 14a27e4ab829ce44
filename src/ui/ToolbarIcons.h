#pragma once

#include <QPixmap>

namespace zelvaret {

// The pictures of the six toolbar images, drawn with QPainter: an opening
// folder, a floppy disk, two pages (copy), a clipboard (paste), an eraser
// (clear) and a question mark (help). size is the image's size in pixels.
QPixmap toolbarIcon(int image, QSize size);

}  // namespace zelvaret
