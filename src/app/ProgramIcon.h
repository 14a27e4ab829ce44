#pragma once

#include <QIcon>

namespace zelvaret {

// The program's icon (data/zelvaret.svg, drawn at the installed icon sizes),
// for its windows' title bars and task bar entries.
QIcon programIcon();

}  // namespace zelvaret
