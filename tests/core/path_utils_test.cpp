/*
 * Pins down the text rules for building, splitting and checking paths and for turning free text
 * into a usable file name. Most of the helpers work on strings alone; FileExists is the one tried
 * on a real temporary folder. The two name helpers, SanitizeFileName and AvoidReservedDeviceName,
 * change the string they are given in place.
 */
#include "core/files/path_utils.h"

#include <gtest/gtest.h>

#include "core/files/file_handle.h"
#include "core/text/utf8.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(PathUtils, JoinsAndSplits) {
  // A colon ends a folder as a separator does, so nothing is inserted; a backslash here would turn
  // the drive's current folder into its root.
  EXPECT_EQ(JoinPath(L"C:", L"x"), L"C:x");
  EXPECT_EQ(JoinPath(L"", L"x"), L"x");
  EXPECT_EQ(JoinPath(L"a", L"x"), L"a\\x");
  EXPECT_EQ(JoinPath(L"a\\", L"x"), L"a\\x");
  EXPECT_EQ(JoinPath(L"/tmp/a/", L"x"), L"/tmp/a/x") << "either separator ends a folder";
  EXPECT_EQ(GetFileNamePart(L"C:\\Music\\"), L"");
  EXPECT_EQ(GetFileNamePart(L"C:\\Music/song.wav"), L"song.wav");
  EXPECT_EQ(GetFileNamePart(L"C:song.wav"), L"song.wav");
  EXPECT_EQ(GetFileNamePart(L"song.wav"), L"song.wav");
  EXPECT_EQ(GetDirectoryPart(L"song.wav"), L"");
  // The directory part keeps its last separator, so directory and file name put together give the
  // original path again.
  EXPECT_EQ(GetDirectoryPart(L"C:\\Music\\song.wav"), L"C:\\Music\\");
  EXPECT_EQ(GetDirectoryPart(L"a/b"), L"a/");
}

TEST(PathUtils, AbsoluteAndValidPaths) {
  EXPECT_TRUE(IsAbsolutePath(L"\\\\server\\share"));
  // A drive letter is enough to count as absolute, even without a separator after the colon.
  EXPECT_TRUE(IsAbsolutePath(L"C:relative"));
  EXPECT_TRUE(IsAbsolutePath(L"/tmp/x"));
  EXPECT_FALSE(IsAbsolutePath(L"Songs\\a.wav"));
  EXPECT_FALSE(IsAbsolutePath(L""));
  EXPECT_EQ(MakeAbsolutePath(L"C:\\Data", L"Songs\\a.tvk"), L"C:\\Data\\Songs\\a.tvk");
  EXPECT_EQ(MakeAbsolutePath(L"C:\\Data", L"D:\\a.tvk"), L"D:\\a.tvk");
  // An empty path stays empty and does not turn into the base folder.
  EXPECT_EQ(MakeAbsolutePath(L"C:\\Data", L""), L"");

  EXPECT_TRUE(IsValidPath(L""));
  // 260 characters is the last length accepted, 261 the first refused.
  EXPECT_TRUE(IsValidPath(std::wstring(260, L'a')));
  EXPECT_FALSE(IsValidPath(std::wstring(261, L'a')));
  for (const wchar_t* bad : {L"a\"b", L"a*", L"<a", L"a>", L"a?", L"a|b"}) EXPECT_FALSE(IsValidPath(bad)) << bad;
}

TEST(PathUtils, RelativePathsOnlyAtFolderBoundaries) {
  // A path that is not below the base comes back unchanged. Letter case is ignored, the base may
  // end in a separator or not, and the base itself gives an empty string. "Song2" is not below
  // "Song", though its text starts the same way.
  const struct {
    const wchar_t* base;
    const wchar_t* path;
    const wchar_t* relative;
  } cases[] = {
      {L"C:\\Data", L"c:\\data\\Songs\\a.tvk", L"Songs\\a.tvk"},
      {L"C:\\Data", L"C:\\Data", L""},
      {L"C:\\Data\\", L"C:\\Data\\a.wav", L"a.wav"},
      {L"C:\\Music\\Song", L"C:\\Music\\Song2\\a.wav", L"C:\\Music\\Song2\\a.wav"},
      {L"C:\\Data", L"D:\\Data\\a.wav", L"D:\\Data\\a.wav"},
      {L"C:\\Data\\Long", L"C:\\Data", L"C:\\Data"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeRelativePath(c.base, c.path), c.relative) << c.path;
}

TEST(PathUtils, SanitizedNamesNameOneEntry) {
  // Forbidden characters are removed, not replaced, and spaces at both ends and dots at the end go
  // too. In " ..\..\x " the separators vanish and leave "....x", a single name that no longer
  // climbs. A name may end up empty, so callers need a fallback.
  const struct {
    const wchar_t* name;
    const wchar_t* sanitized;
  } cases[] = {
      {L"  a:b?  ", L"ab"},
      {L"\"*/:<>?\\|", L""},
      {L"Take 1", L"Take 1"},
      {L"..", L""},
      {L" ..\\..\\x ", L"....x"},
      {L"Song.", L"Song"},
      {L"a\tb", L"a\tb"},
  };
  for (const auto& c : cases) {
    std::wstring name = c.name;
    SanitizeFileName(name);
    EXPECT_EQ(name, c.sanitized) << c.name;
  }
}

TEST(PathUtils, FileExistsOnlyForAbsolutePaths) {
  tarvik_test::TempFolder folder;
  const std::wstring path = folder.Path(L"here.txt");
  FileHandle file(path);
  ASSERT_EQ(file.Create(0), kFileOk);
  // Closed before the checks, so they see a finished file and not one still held open.
  file.Close();
  EXPECT_TRUE(FileExists(path));
  // The temporary folder itself: a folder counts as existing too.
  EXPECT_TRUE(FileExists(folder.Path(L"")));
  EXPECT_FALSE(FileExists(folder.Path(L"gone.txt")));
  EXPECT_FALSE(FileExists(L"here.txt"));
}

}  // namespace

TEST(PathUtils, ReservedDeviceNames) {
  // Case is ignored, and only the part before the first dot counts, without the spaces at its end:
  // "AUX .x" is still AUX.
  for (const wchar_t* name : {L"CON", L"nul", L"Nul.txt", L"COM1", L"lpt9.wav", L"AUX .x"}) {
    EXPECT_TRUE(IsReservedDeviceName(name)) << ToUtf8(name);
  }
  // The port names need exactly one digit from 1 to 9, so COM0, COM10 and a bare LPT are ordinary
  // names.
  for (const wchar_t* name : {L"CONSOLE", L"COM0", L"COM10", L"LPT", L"xnul", L""}) {
    EXPECT_FALSE(IsReservedDeviceName(name)) << ToUtf8(name);
  }
}

TEST(PathUtils, ReservedDeviceNamesGetASuffixAfterTheirDevicePart) {
  // The underscore goes right behind the device part, before a space or the first dot, because one
  // at the very end would leave "nul.txt_" reserved. "Take.CON" stays as it is, since the device
  // name is only its extension.
  const struct {
    const wchar_t* name;
    const wchar_t* safe;
  } cases[] = {
      {L"CON", L"CON_"}, {L"nul.txt", L"nul_.txt"}, {L"Com7.a.b", L"Com7_.a.b"},
      {L"AUX .x", L"AUX_ .x"}, {L"CONSOLE", L"CONSOLE"}, {L"Take.CON", L"Take.CON"}, {L"", L""},
  };
  for (const auto& c : cases) {
    std::wstring name = c.name;
    AvoidReservedDeviceName(name);
    EXPECT_EQ(name, c.safe) << ToUtf8(c.name);
    EXPECT_FALSE(IsReservedDeviceName(name)) << ToUtf8(c.name);
  }
}
