// Note map files through the setup-file reader and writer: the default map
// written gives the library's "GM Drum Kit.ini" byte for byte, entries are
// written only where they say something, names keep their commas, and a
// file without a numeric version is refused.
#include "dialogs/edit/note_map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/documents/gm_drum_kit_note_map.h"
#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace note_map_file_test {

// Writes and reads real files in a temporary folder, so both directions go through the setup-file
// code and the exact bytes can be compared.
class NoteMapFileTest : public ::testing::Test {
 protected:
  // Returns the bytes on disk. The block closes off the writer before the file is read back.
  std::string Written(const NoteMapFileContent& map) {
    const std::wstring path = Next();
    {
      IniFile file(path);
      WriteNoteMapFile(file, map);
      EXPECT_TRUE(file.Save());
    }
    return ReadFileBytes(path);
  }
  // Puts the text into a new file and returns the reader's verdict. The map is both input and
  // output: what the file does not decide may keep the caller's value, as the mode does.
  bool Read(const std::string& text, NoteMapFileContent& map) {
    const std::wstring path = Next();
    WriteFileBytes(path, text);
    IniFile file(path);
    return ReadNoteMapFile(file, map);
  }
  // The counter gives each call its own name, map0.ini, then map1.ini, so one test can write and
  // read several files without reusing any.
  std::wstring Next() { return folder_.Path(L"map" + std::to_wstring(files_++) + L".ini"); }
  TempFolder folder_;
  int files_ = 0;
};

TEST_F(NoteMapFileTest, TheDefaultMapWrittenIsTheLibrarysDefaultFile) {
  EXPECT_EQ(Written(GmDrumKitNoteMap()), GmDrumKitNoteMapText());
  NoteMapFileContent read;
  ASSERT_TRUE(Read(GmDrumKitNoteMapText(), read));
  EXPECT_EQ(read, GmDrumKitNoteMap());
  EXPECT_TRUE(read.drumMapMode);
  EXPECT_EQ(read.notes[36].name, L"Kick Drum 1");
  // Notes 87 and 88 lie on either side of the upper edge of the enabled notes.
  EXPECT_TRUE(read.notes[87].enabled);
  EXPECT_FALSE(read.notes[88].enabled);
  EXPECT_FALSE(read.notes[26].enabled);
}

TEST_F(NoteMapFileTest, OnlyNotesThatSaySomethingAreWritten) {
  NoteMapFileContent plain;
  // All notes of a plain map are enabled, uncoloured and unnamed, so just the header and the mode
  // are written.
  EXPECT_EQ(Written(plain), "[Identity]\r\nApplicationName=Tarvik\r\n\r\n[NoteMap]\r\nVersion=1\r\nDrumMap=0\r\n");
  struct Case {
    NoteMapFileEntry entry;
    // A value has up to three parts: the enabled flag, the colour as eight hex digits and the
    // name. A disabled note with nothing else is a bare 0; as soon as it has a colour or a name
    // all three parts are written, with FFFFFFFF for no colour.
    const char* value;  // null: not written
  } cases[] = {
      {{true, kNoNoteColor, L""}, nullptr},
      {{false, kNoNoteColor, L""}, "0"},
      {{false, kNoNoteColor, L"Kick"}, "0,FFFFFFFF,Kick"},
      {{true, 0x00FF0000, L""}, "1,00FF0000,"},
      {{true, 0x000000FF, L"Kick, hard"}, "1,000000FF,Kick, hard"},
      {{true, kNoNoteColor, L"Caf\u00e9"}, "1,FFFFFFFF,Caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    const auto value = NoteMapValue(c.entry);
    EXPECT_EQ(value.has_value(), c.value != nullptr);
    if (value && c.value != nullptr) EXPECT_EQ(*value, c.value);
  }
}

TEST_F(NoteMapFileTest, ValuesReadByTheirRules) {
  // Reading is lenient. A first part of 7 or a word still means enabled, and an unreadable colour
  // becomes none. The name is everything after the second comma, so "1,FFFFFFFF,," gives the name
  // ",". In 12ABCDEF the top byte is dropped, leaving 00ABCDEF, while FFFFFFFF as a whole stays
  // the mark for no colour.
  struct Case {
    const char* value;
    NoteMapFileEntry entry;
  } cases[] = {
      {"1,00FF0000,Kick, hard", {true, 0x00FF0000, L"Kick, hard"}},
      {"0,FFFFFFFF,Kick", {false, kNoNoteColor, L"Kick"}},
      {"0", {false, kNoNoteColor, L""}},
      {"7", {true, kNoNoteColor, L""}},
      {"1,12ABCDEF,", {true, 0x00ABCDEF, L""}},  // the top byte is no colour
      {"1,xyz,Snare", {true, kNoNoteColor, L"Snare"}},
      {"1,FFFFFFFF,,", {true, kNoNoteColor, L","}},
      {"nothing", {true, kNoNoteColor, L""}},
      {"", {true, kNoNoteColor, L""}},
      {"0,1", {false, 1, L""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNoteMapValue(c.value), c.entry) << c.value;
  using namespace std::string_view_literals;
  // The sv suffix keeps the length of the literal across the NUL byte. Passed as a plain C string,
  // the text would already end there and the parser's own rule would go untested.
  EXPECT_EQ(ParseNoteMapValue("1,FFFFFFFF,Ki\0ck"sv).name, L"Ki") << "a NUL byte ends the name";
  EXPECT_EQ(ParseNoteMapValue("1,FFFFFFFF,Sn\rare"sv).name, L"Sn") << "and so does a line break";
}

TEST_F(NoteMapFileTest, AMapRoundTripsWithColoursAndNamesHoldingCommas) {
  NoteMapFileContent map;
  map.drumMapMode = true;
  // The entries cover the first and last note, a disabled note with nothing else, and a name with
  // both commas and letters outside ASCII.
  map.notes[0] = {false, kNoNoteColor, L""};
  map.notes[36] = {true, 0x0000FF00, L"Kick, hard"};
  map.notes[127] = {false, 0x00123456, L"\u00c9t\u00e9, 1, 2"};
  NoteMapFileContent read;
  read.notes[64] = {false, 5, L"stale"};  // every note is read again
  ASSERT_TRUE(Read(Written(map), read));
  EXPECT_EQ(read, map);
}

TEST_F(NoteMapFileTest, AFileWithoutANumericVersionIsRefused) {
  // Each case starts from a full map, so a refused file that had already changed the mode or a
  // note would show up in the comparison.
  const NoteMapFileContent before = GmDrumKitNoteMap();
  // The version has to be a number in the NoteMap section, but its value does not matter: 2 and
  // even -3 are read, while "one" and a version in another section are refused.
  struct Case {
    const char* text;
    bool read;
  } cases[] = {
      {"[NoteMap]\r\nDrumMap=0\r\nNote060=0\r\n", false},
      {"[NoteMap]\r\nVersion=one\r\nDrumMap=0\r\n", false},
      {"[Other]\r\nVersion=1\r\n", false},
      {"[NoteMap]\r\nVersion=2\r\nDrumMap=0\r\nNote060=0\r\n", true},
      {"[NoteMap]\r\nVersion=-3\r\n", true},
  };
  for (const Case& c : cases) {
    NoteMapFileContent map = before;
    EXPECT_EQ(Read(c.text, map), c.read) << c.text;
    if (!c.read) EXPECT_EQ(map, before) << c.text;
  }
  // Starts from the drum kit map to show what an accepted file replaces: the notes are all read
  // anew, but the mode stays when the file does not give it.
  NoteMapFileContent later = before;
  ASSERT_TRUE(Read("[NoteMap]\r\nVersion=2\r\nNote060=0\r\n", later));
  EXPECT_TRUE(later.drumMapMode) << "a missing DrumMap keeps the mode";
  EXPECT_FALSE(later.notes[60].enabled);
  EXPECT_TRUE(later.notes[100].enabled) << "a note without an entry is enabled";
  EXPECT_EQ(later.notes[36].name, L"") << "and has no name";
}

}  // namespace note_map_file_test
