#pragma once
// Whether two Windows paths name the same file, and whether a path lies
// below a folder, judged on the paths' normal form: separators made "\",
// repeated separators merged, "." parts dropped and ".." parts applied
// (never above the drive or share), a trailing separator dropped. Letter
// case is ignored in the comparisons, as the file system ignores it.

#include <string>
#include <string_view>

// The normal form of a path; an empty path stays empty, a relative path
// stays relative.
std::wstring NormalizePath(std::wstring_view path);
// True when the normal forms match regardless of case; an empty path only
// matches an empty path.
bool IsSamePath(std::wstring_view a, std::wstring_view b);
// True when the normal form of path continues the normal form of folder
// (regardless of case) with a separator and at least one more part.
bool IsPathBelowFolder(std::wstring_view folder, std::wstring_view path);
