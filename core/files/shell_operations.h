#pragma once
// File operations through the Windows shell (Windows tree only, apart from
// the status mapping).

#include <optional>
#include <string>
#include <vector>

#include "core/files/file_status.h"

// Deletes the files or folders to the recycle bin, with undo; the shell asks
// the user to confirm. -986 when the user aborted.
FileStatus DeleteToRecycleBin(const std::vector<std::wstring>& paths);

// Opens a document, folder or address with its associated program, owned by
// the given window (the program's main window); false without one. Callers
// pass only targets the program built itself.
bool OpenWithShell(const std::wstring& target, const std::wstring& parameters, void* ownerWindow);

// The system's file explorer opens a folder, owned by the given window;
// false without one, and for anything but an existing folder.
bool ExploreFolder(const std::wstring& folder, void* ownerWindow);
// What the explorer is started with for a folder: the path in double
// quotes; none unless the path is an absolute folder that exists (a double
// quote is no part of a valid path).
std::optional<std::wstring> ExplorerArguments(const std::wstring& folder);

// The status of a shell file operation from the shell's own result code
// (the shell does not report through the thread's last error) and its
// aborted flag.
FileStatus StatusFromShellOperation(int result, bool aborted);
