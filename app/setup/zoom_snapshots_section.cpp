/*
 * Converts zoom snapshots between memory and the setup file. Saving packs each snapshot into a
 * fixed 24-byte record and writes it as hexadecimal text; loading reverses this, merges the values
 * into the caller's snapshots and clamps them. The first snapshot is only partly loaded, so the
 * caller's snapshots must hold sensible values before LoadZoomSnapshots runs.
 */
#include "app/setup/zoom_snapshots_section.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "core/setup/setup_value_text.h"
#include "model/arrangement/arrangement.h"

// In a snapshot: word = recall flags, first = timeline offset, second =
// timeline zoom, third = vertical offset, fourth = vertical zoom.

namespace {

constexpr std::string_view kSection = "ZoomSnapshots";
// Two 8-byte values, one of 4 bytes and two of 2: 8 + 8 + 4 + 2 + 2 = 24.
constexpr std::size_t kBytes = 24;

void PutLittleEndian(std::array<std::uint8_t, kBytes>& bytes, std::size_t at, std::uint64_t value, int size) {
  // The lowest byte goes first whatever the machine's own order: 0x1234 in two bytes becomes 34
  // 12.
  for (int i = 0; i < size; ++i) bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

std::uint64_t GetLittleEndian(const std::array<std::uint8_t, kBytes>& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + std::size_t(i)];
  return value;
}

void ClampSnapshot(ZoomSnapshot& s) {
  // Keeps the low four flags and drops the rest.
  s.word &= 15u;
  s.first = std::clamp<std::int64_t>(s.first, 0, kMaxSnapshotTimelineValue);
  s.second = std::clamp<std::int64_t>(s.second, 0, kMaxSnapshotTimelineValue);
  s.third = std::clamp(s.third, 0, kMaxSnapshotVerticalOffset);
  s.fourth = std::clamp(s.fourth, 0, kMaxSnapshotVerticalZoom);
}

}  // namespace

ZoomSnapshots InitialDefaultZoomSnapshots() noexcept {
  ZoomSnapshots snapshots;
  snapshots.count = 1;
  snapshots.entries[0].word = 15;
  snapshots.entries[0].fourth = 100;
  return snapshots;
}

std::string ZoomSnapshotText(const ZoomSnapshot& snapshot) {
  std::array<std::uint8_t, kBytes> bytes{};
  PutLittleEndian(bytes, 0, std::uint64_t(snapshot.first), 8);
  PutLittleEndian(bytes, 8, std::uint64_t(snapshot.second), 8);
  PutLittleEndian(bytes, 16, std::uint32_t(snapshot.third), 4);
  PutLittleEndian(bytes, 20, std::uint16_t(snapshot.fourth), 2);
  PutLittleEndian(bytes, 22, std::uint16_t(snapshot.word), 2);
  return FormatHexBytesSetupValue(bytes);
}

std::optional<ZoomSnapshot> ParseZoomSnapshotText(std::string_view text) {
  std::array<std::uint8_t, kBytes> bytes{};
  if (!ParseHexBytesSetupValue(text, bytes)) return std::nullopt;
  ZoomSnapshot s;
  s.first = std::int64_t(GetLittleEndian(bytes, 0, 8));
  s.second = std::int64_t(GetLittleEndian(bytes, 8, 8));
  s.third = std::int32_t(std::uint32_t(GetLittleEndian(bytes, 16, 4)));
  // The signed 16-bit step restores the sign: stored FF FF reads as -1, which clamps to 0, where
  // 65535 would clamp to 200.
  s.fourth = std::int16_t(std::uint16_t(GetLittleEndian(bytes, 20, 2)));
  s.word = std::uint16_t(GetLittleEndian(bytes, 22, 2));
  return s;
}

void LoadZoomSnapshots(IniFile& setup, ZoomSnapshots& snapshots) {
  const auto count = ReadSetupNumber(setup, kSection, "SnapshotCount");
  // Without a count the caller's snapshots stay as they are.
  if (!count) return;
  snapshots.count = std::clamp(*count, 0, kMaxZoomSnapshots);
  for (int i = 0; i < snapshots.count; ++i) {
    const auto text = setup.GetValue(kSection, NumberedSetupKey("Snapshot{}", i));
    const auto read = text ? ParseZoomSnapshotText(*text) : std::nullopt;
    if (!read) {
      // Keeps what was read before the bad entry, but at least one: a failure at 3 leaves 3
      // snapshots, a failure at 0 leaves the caller's own first one.
      snapshots.count = std::max(i, 1);
      return;
    }
    ZoomSnapshot& s = snapshots.entries[std::size_t(i)];
    s.second = read->second;
    s.fourth = read->fourth;
    // The first snapshot takes only its two zooms from the file; its offsets and recall flags stay
    // the caller's.
    if (i != 0) {
      s.first = read->first;
      s.third = read->third;
      s.word = read->word;
    }
    ClampSnapshot(s);
  }
}

void SaveZoomSnapshots(IniFile& setup, const ZoomSnapshots& snapshots) {
  setup.SetInt(kSection, "SnapshotCount", snapshots.count);
  // Keys numbered past the count are not removed here; loading stops at SnapshotCount and passes
  // over them.
  for (int i = 0; i < snapshots.count && i < kMaxZoomSnapshots; ++i)
    setup.SetValue(kSection, NumberedSetupKey("Snapshot{}", i), ZoomSnapshotText(snapshots.entries[std::size_t(i)]));
}
