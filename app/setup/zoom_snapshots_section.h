#pragma once
// The [ZoomSnapshots] section of the setup file: the application's default
// zoom snapshots, each stored as 24 little-endian bytes in 48 hexadecimal
// digits under "Snapshot0", "Snapshot1", ...

#include <optional>
#include <string>
#include <string_view>

class IniFile;
struct ZoomSnapshot;
struct ZoomSnapshots;

constexpr std::int64_t kMaxSnapshotTimelineValue = 3276734464;  // 49999 whole notes of 65536 ticks
constexpr std::int32_t kMaxSnapshotVerticalOffset = 16777215;
constexpr std::int32_t kMaxSnapshotVerticalZoom = 200;

// The application's default snapshots at program start: one snapshot of
// vertical zoom 100 that recalls everything.
ZoomSnapshots InitialDefaultZoomSnapshots() noexcept;

void LoadZoomSnapshots(IniFile& setup, ZoomSnapshots& snapshots);
void SaveZoomSnapshots(IniFile& setup, const ZoomSnapshots& snapshots);

// The stored form of one snapshot and back (nothing unless exactly 48
// hexadecimal digits); the decoded values are not clamped.
std::string ZoomSnapshotText(const ZoomSnapshot& snapshot);
std::optional<ZoomSnapshot> ParseZoomSnapshotText(std::string_view text);
