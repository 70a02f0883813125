/*
 * Checks that a track template saved to a file and loaded again inserts the same tracks as one
 * kept in memory, and that unusable files insert nothing. The in-memory insertion is written out
 * as text and undone, and the insertion from the file is then compared with that text.
 */
#include <gtest/gtest.h>

#include <string>

#include "actions/tracks/track_template_file.h"
#include "core/text/utf8.h"
#include "tests/actions/tracks/track_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class TemplateFileTest : public TrackActionTest {
 protected:
  // The tracks after the first `skip` listed ones: name, level, gain and the
  // name of a device mapping that lives in the target project.
  std::string Added(int skip) const {
    std::string out;
    Track* t = arrangement->FirstListedTrack();
    // Stops early when fewer tracks are listed, and the result is then empty.
    for (int i = 0; i < skip && t != nullptr; ++i) t = arrangement->TrackAfter(t);
    for (; t != nullptr; t = arrangement->TrackAfter(t)) {
      // A track named after its device is stored under that name.
      const std::wstring name = t->GetDisplayName();
      out += static_cast<char>(name.empty() ? '?' : name[0]);
      out += std::to_string(t->GetLevel()) + " " + std::to_string(t->GetGain());
      DatabaseObject* map = t->GetDeviceMap();
      // A map from a template project that was not brought over would fail this test and be left
      // out of the text.
      if (map != nullptr && map->GetProject() == project.get())
        out += " " + ToUtf8(map->GetName());
      out += ';';
    }
    return out;
  }

  TempFolder folder;
};

TEST_F(TemplateFileTest, SavedAndLoadedTemplateInsertsWhatTheInMemoryOneDoes) {
  Build("A0 B1 C0");
  auto* definition = MakeObject<DeviceDefinition>();
  definition->SetName(token, L"Poly");
  auto* map = MakeObject<DeviceMap>();
  map->SetName(token, L"PolyMap");
  map->SetDeviceDefinition(token, definition);
  Named('A')->SetDeviceMap(token, map);
  Named('A')->SetFaderControls(token, true, true, -300, -4800, 0);
  Named('B')->SetFaderControls(token, true, true, 250, -4800, 0);

  Owned<Project> inMemory(BuildTemplateProject(token, *Named('A'), TemplateMode::Track));
  // The null position puts the tracks at the end, where Added(3) looks for them behind A, B and C.
  NewTrackFromTemplate(token, *arrangement, nullptr, *inMemory);
  const std::string expected = Added(3);
  // A's copy shows as P with gain -300 and its map; B's copy keeps level 1 and gain 250 and has no
  // map.
  ASSERT_EQ(expected, "P0 -300 PolyMap;B1 250;");
  ASSERT_TRUE(Undo());
  // Emptied so that the count of 1 below stands for the insertion from the file alone.
  arrangement->History().Clear();

  const std::wstring path = folder.Path(L"track.tvk");
  ASSERT_EQ(SaveTrackTemplateFile(token, *Named('A'), TemplateMode::Track, path), kFileOk);
  // Starts as a failure, so that the later check passes only if the call sets the status.
  FileStatus status = kFileFailed;
  ASSERT_TRUE(InsertTemplateFile(token, *arrangement, nullptr, path, TemplateMode::TrackAndEvents, false, &status));
  EXPECT_EQ(status, kFileOk);
  EXPECT_EQ(Added(3), expected);
  EXPECT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(LastName(), L"New track from template");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "A0 B1 C0");
}

TEST_F(TemplateFileTest, UnusableFilesInsertNothing) {
  Build("A0");
  const std::wstring garbage = folder.Path(L"garbage.tvk");
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end: 4 + 4 + 4 = 12.
  const std::string bytes("RIFF\x04\0\0\0junk", 12);  // a RIFF form of another type
  WriteFileBytes(garbage, bytes);
  struct Case {
    std::wstring path;
    bool readFails;
  };
  const Case cases[] = {{L"", false}, {folder.Path(L"missing.tvk"), false}, {garbage, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.path));
    FileStatus status = kFileOk;
    EXPECT_FALSE(InsertTemplateFile(token, *arrangement, nullptr, c.path, TemplateMode::TrackAndEvents, false, &status));
    // All three paths are refused, but just the file with unusable content reports a negative
    // status; an empty path and a file that does not exist do not.
    EXPECT_EQ(status < 0, c.readFails);
    EXPECT_EQ(Layout(), "A0");
    EXPECT_EQ(arrangement->History().Count(), 0);
  }
}

}  // namespace
