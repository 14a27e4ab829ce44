#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace zelvaret {

// The entries of the password settings file, by their place in it.
namespace passwordEntry {
inline constexpr int ProtectAtStart = 0;  // "False" starts unprotected
inline constexpr int Password = 1;
inline constexpr int File = 2;        // "AlwFile"
inline constexpr int Edit = 3;        // "AlwEdit"
inline constexpr int Run = 4;         // "AlwRun"
inline constexpr int ShowData = 5;    // "ShoData"
inline constexpr int Size = 6;        // "AlwSize"
inline constexpr int ShowWindow = 7;  // "ShoIcon"
inline constexpr int Exit = 8;        // "AlwExit"
inline constexpr int Timeout = 9;
inline constexpr std::size_t Count = 10;
}  // namespace passwordEntry

// The ten entries of the password settings file, read through the
// passwordEntry places.
using PasswordSettings = std::array<std::string, passwordEntry::Count>;

}  // namespace zelvaret
