#pragma once
// The plug-in scan folders that really exist, each once whatever its
// letter case, in the order of a set of strings.

#include <array>
#include <set>
#include <string>

std::set<std::wstring> ExistingPluginScanFolders(const std::array<std::wstring, 4>& scanPaths);
