#pragma once
// The system clock as a FILETIME value and date and time texts in the
// user's locale and time zone.

#include <cstdint>
#include <string>

// 100-nanosecond intervals since 1 January 1601, UTC.
using FileTime = std::uint64_t;

FileTime CurrentFileTime();

// The local short date, a space and the local time with seconds; empty when
// the time cannot be converted. A part that cannot be formatted is empty.
std::wstring FormatDateTime(FileTime time);
// The local time with seconds alone; empty on failure.
std::wstring FormatTime(FileTime time);
