#pragma once
// The quarantine list: plug-in files that misbehaved while being scanned
// and that later scans skip. A UTF-8 text file with a byte-order mark, one
// full path per line, lines separated by "\r\n"; the user may edit it.
// Paths match without regard to letter case.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Lists of 65536 bytes or more are not read.
inline constexpr std::uint64_t kMaxQuarantineListBytes = 65535;

// Orders by the common leading part compared without case, the shorter
// string first when that part is equal. Letters are compared by the
// system's upper case of every letter (Windows); the host build, which has
// no such table, compares by the C library's.
struct QuarantineOrder {
  bool operator()(const std::wstring& a, const std::wstring& b) const noexcept;
};
using QuarantineSet = std::set<std::wstring, QuarantineOrder>;

// The entries of a list's bytes (after its byte-order mark): split at every
// CR and LF, empty lines dropped, each line converted from UTF-8.
std::vector<std::wstring> ParseQuarantineList(std::string_view text);
// The entries of the list file; none when it cannot be read, is empty or
// too large.
QuarantineSet ReadQuarantineList(const std::wstring& path);
// Appends a path: a new file gets the byte-order mark first; a file that is
// not empty gets "\r\n" before the path. True when written and closed
// without error.
bool AppendToQuarantineList(const std::wstring& path, const std::wstring& entry);
