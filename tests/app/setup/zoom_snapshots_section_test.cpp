#include "app/setup/zoom_snapshots_section.h"

#include <gtest/gtest.h>

#include "model/arrangement/arrangement.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

constexpr const char* kDefault0 = "000000000000000000000400000000000000000064000F00";
constexpr const char* kDefault1 = "000000000000000000000100000000000000000064000200";

class ZoomSnapshotsTest : public tarvik_test::SetupFileTest {
 protected:
  ZoomSnapshots Load(const std::string& lines, ZoomSnapshots snapshots) {
    auto setup = SetupWith("[ZoomSnapshots]\r\n" + lines);
    LoadZoomSnapshots(*setup, snapshots);
    return snapshots;
  }
  static ZoomSnapshots Marked() {
    ZoomSnapshots snapshots;
    snapshots.count = 2;
    snapshots.entries[0] = {15, 7, 9, 11, 100};  // flags, offset, zoom, vertical offset, vertical zoom
    return snapshots;
  }
};

TEST_F(ZoomSnapshotsTest, Counts) {
  struct Case {
    std::string lines;
    int count;
  };
  std::string twelve = "SnapshotCount=12\r\n";
  for (int i = 0; i < 12; ++i) twelve += "Snapshot" + std::to_string(i) + "=" + kDefault1 + "\r\n";
  const Case cases[] = {
      {twelve, 10},
      {"SnapshotCount=0\r\n", 0},
      {"SnapshotCount=-1\r\n", 0},
      {"SnapshotCount=x\r\n", 2},
      {std::string("SnapshotCount=3\r\nSnapshot0=") + kDefault0 + "\r\nSnapshot1=" + kDefault1 + "\r\n", 2},
      {std::string("SnapshotCount=2\r\nSnapshot0=") + std::string(kDefault0).substr(1) + "\r\n", 1},
      {std::string("SnapshotCount=2\r\nSnapshot0=") + kDefault0 + "0\r\n", 1},
      {std::string("SnapshotCount=2\r\nSnapshot0=") + kDefault0 + "\r\nSnapshot1=" + std::string(47, '0') + "G\r\n", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.lines, Marked()).count, c.count) << c.lines;
}

TEST_F(ZoomSnapshotsTest, SnapshotZeroKeepsItsOffsetsAndFlags) {
  // offset 1, zoom 2, vertical offset 3, vertical zoom 4, flags 5
  const ZoomSnapshots loaded =
      Load("SnapshotCount=1\r\nSnapshot0=010000000000000002000000000000000300000004000500\r\n", Marked());
  EXPECT_EQ(loaded.entries[0], (ZoomSnapshot{15, 7, 2, 11, 4}));
  // A broken snapshot 0 changes nothing of it.
  EXPECT_EQ(Load("SnapshotCount=1\r\nSnapshot0=0100\r\n", Marked()).entries[0], Marked().entries[0]);
}

TEST_F(ZoomSnapshotsTest, ValuesAreClampedToTheirRanges) {
  // offset -1, zoom top bit set, vertical offset 0x01000000, vertical zoom 300, flags 0x1F
  const ZoomSnapshots loaded = Load(
      std::string("SnapshotCount=2\r\nSnapshot0=") + kDefault0 +
          "\r\nSnapshot1=FFFFFFFFFFFFFFFF0000000000000080000000012C011F00\r\n",
      Marked());
  EXPECT_EQ(loaded.entries[1], (ZoomSnapshot{15, 0, 0, kMaxSnapshotVerticalOffset, 200}));
}

TEST_F(ZoomSnapshotsTest, DefaultTextsSurviveASaveAndALoad) {
  const char* texts[] = {kDefault0, kDefault1, "0000000000000000000001000000000000000000C8000800"};
  std::string lines = "SnapshotCount=3\r\n";
  for (int i = 0; i < 3; ++i) lines += "Snapshot" + std::to_string(i) + "=" + texts[i] + "\r\n";
  ZoomSnapshots start;
  start.entries[0] = {15, 0, 0, 0, 100};
  const ZoomSnapshots loaded = Load(lines, start);
  EXPECT_EQ(SavedText([&](IniFile& setup) { SaveZoomSnapshots(setup, loaded); }), "[ZoomSnapshots]\r\n" + lines);
}

}  // namespace
