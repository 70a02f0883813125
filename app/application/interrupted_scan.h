#pragma once
// What a plug-in scan that did not finish leaves behind: the scan log names
// the plug-in being loaded when the previous run ended. The next start puts
// that plug-in on the quarantine list, so that later scans skip it, and
// removes the log.

#include <cstdint>
#include <optional>
#include <string>

// The scan log holds at most this many bytes after its byte-order mark.
inline constexpr std::uint64_t kMaxScanLogBytes = 1040;

// The plug-in path the log names, once it has been appended to the
// quarantine list (a new list starts with a byte-order mark; later paths go
// on new lines after CR LF). Nothing when the log could not be opened, was
// empty, too long or not a path, or the list could not be written. The log
// is deleted whenever it could be opened and closed.
std::optional<std::wstring> QuarantineInterruptedScan(const std::wstring& scanLogPath,
                                                      const std::wstring& quarantineListPath);

// Appends one path to the quarantine list; false when it cannot be written.
bool AppendToQuarantineList(const std::wstring& quarantineListPath, const std::wstring& pluginPath);
