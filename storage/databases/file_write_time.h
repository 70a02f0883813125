#pragma once
// The last-write FILETIME a cache row records for the file it describes.

#include <cstdint>
#include <string>

// The file's last-write time (100 ns units since 1601), opened read-only;
// 0 when it cannot be opened or asked.
std::uint64_t FileWriteTimeOrZero(const std::wstring& path);
