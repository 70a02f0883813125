#pragma once
// Copying one file to a new name with the system's file operation (on
// Windows the shell's, with undo). A target that is there is replaced
// without asking. -986 when the user aborted.

#include <string>

#include "core/files/file_status.h"

FileStatus CopyFileWithShell(const std::wstring& source, const std::wstring& target);
