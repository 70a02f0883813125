#pragma once
// Creates one folder (its parent must exist); false when it could not.

#include <string>

bool CreateFolder(const std::wstring& path);
