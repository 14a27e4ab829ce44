/*
 * Builds one icon from the PNG resources, adding a file for each listed size.
 */
#include "app/ProgramIcon.h"

#include <QString>

namespace zelvaret {

QIcon programIcon() {
    QIcon icon;
    for (int size : {ZELVARET_ICON_SIZES}) {
        icon.addFile(QStringLiteral(":/icons/zelvaret-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace zelvaret
