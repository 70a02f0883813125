#pragma once
// Path helpers: string logic on Windows paths ("\" and "/" both separate
// folders, a colon ends a drive), plus the existence test.

#include <string>
#include <string_view>

inline constexpr std::size_t kMaxPathLength = 260;

// "\" and "/" both separate folders.
inline bool IsPathSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
// CON, PRN, AUX, NUL, COM1..COM9 and LPT1..LPT9 name devices, also with an
// extension after them ("nul.txt") and trailing spaces before it.
bool IsReservedDeviceName(std::wstring_view part);
// In place: a reserved device name gets an underscore after its device part
// ("CON" becomes "CON_", "nul.txt" becomes "nul_.txt"); other names stay.
void AvoidReservedDeviceName(std::wstring& part);

// True when the path begins with a separator or holds a colon anywhere.
bool IsAbsolutePath(std::wstring_view path);
// True when the path is absolute and a file or folder exists there; a
// relative path never exists.
bool FileExists(const std::wstring& path);
// At most 260 characters and none of the characters " * < > ? |.
bool IsValidPath(std::wstring_view path);
// In place: drops the characters " * / : < > ? \ |, then spaces at either
// end, then dots at the end, so that what is left names one entry inside a
// folder and never the folder itself or its parent.
void SanitizeFileName(std::wstring& name);
// The name alone when the directory is empty; the two joined with a
// backslash unless the directory already ends with one or with a colon.
std::wstring JoinPath(std::wstring_view directory, std::wstring_view name);
// Up to and including the last "/", "\" or ":"; empty when there is none.
std::wstring GetDirectoryPart(std::wstring_view path);
// After the last "/", "\" or ":"; the whole path when there is none.
std::wstring GetFileNamePart(std::wstring_view path);
// An empty or absolute path as it is; otherwise joined to the base.
std::wstring MakeAbsolutePath(std::wstring_view base, std::wstring_view path);
// The path below the base (compared without regard to case), without the
// separator between them; empty when the path is the base. A path that is
// not inside the base, folder by folder, is returned unchanged.
std::wstring MakeRelativePath(std::wstring_view base, std::wstring_view path);
