#pragma once
// Where the program lives and where the user's settings go.

#include <optional>
#include <string>
#include <string_view>

// The running program file's full name; empty when the system cannot say.
std::wstring ProgramFileName();
// The user's roaming application-data folder, or nothing when the system
// cannot name one (always outside Windows).
std::optional<std::wstring> RoamingAppDataFolder();

// The folder of a program file's full name (1 to 259 characters), up to and
// including its last backslash, slash or colon, with a drive letter
// upper-cased; empty otherwise.
std::wstring ProgramFolderOf(std::wstring_view programFileName);
// <roaming>\<maker>\<product> (the maker part only when the maker is not
// empty) when that folder exists, else the program folder.
std::wstring ApplicationDataFolderOf(const std::optional<std::wstring>& roaming, std::wstring_view maker,
                                     std::wstring_view product, const std::wstring& programFolder);
