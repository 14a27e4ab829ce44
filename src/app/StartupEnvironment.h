#pragma once

#include <functional>
#include <string>

#include "core/FilePlaces.h"
#include "platform/Error.h"

namespace zelvaret {

// Reads one environment variable: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// What the start needs to know to find its files: the executable's
// directory, whether a settings file lies beside it (a portable copy),
// ZELVARET_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and HOME (the password
// database's home directory when HOME is not set).
StartupPlaces readStartupPlaces(Result<std::string> executableDir,
                                const EnvironmentLookup& variable);

}  // namespace zelvaret
