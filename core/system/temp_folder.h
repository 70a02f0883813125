#pragma once
// The system's folder for temporary files.

#include <string>

// False when the system cannot tell or the path does not fit 258 characters.
bool GetTempFolder(std::wstring* folder);
