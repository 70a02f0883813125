#pragma once
// Start-up's answer to a damaged setup file: the file is kept beside as a
// backup and the default text takes its place, so that the next save does
// not write the little that could be read over what the file held.

#include <optional>
#include <string>

#include "app/setup/screen_size.h"

// Nothing when the file is sound (or missing). Otherwise the message for
// the user: the damaged file was kept under a new name and the default setup
// file written in its place, or, when it could not be moved, left as it is.
std::optional<std::wstring> ReplaceDamagedSetupFile(const std::wstring& setupPath, ScreenSize screen);
