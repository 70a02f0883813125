/*
 * Fixes the rules for comparing paths by their text: how a path is brought to a normal form, when
 * two spellings mean the same path, and when a path lies below a folder. The paths are plain
 * literals, and no test creates a file for them.
 */
#include "core/files/path_identity.h"

#include <gtest/gtest.h>

namespace {

struct NormalFormCase {
  const wchar_t* path;
  const wchar_t* normal;
};

TEST(PathIdentityTest, NormalFormsOfPaths) {
  // The drive root and the server share are floors that ".." cannot pass, while a relative path
  // keeps its leading "..". A name cancelled by ".." leaves "." and not an empty path. Dots and
  // spaces at the end are dropped.
  const NormalFormCase cases[] = {
      {L"C:\\Music\\Song.tvk", L"C:\\Music\\Song.tvk"},
      {L"C:/Music//Song.tvk", L"C:\\Music\\Song.tvk"},
      {L"C:\\Music\\.\\Old\\..\\Song.tvk", L"C:\\Music\\Song.tvk"},
      {L"C:\\Music\\", L"C:\\Music"},
      {L"C:\\..\\..\\Windows", L"C:\\Windows"},
      {L"C:\\", L"C:\\"},
      {L"C:Song.tvk", L"C:Song.tvk"},
      {L"\\\\server\\share\\..\\..\\x", L"\\\\server\\share\\x"},
      {L"\\Music\\..\\Song.tvk", L"\\Song.tvk"},
      {L"..\\Song.tvk", L"..\\Song.tvk"},
      {L"a\\..", L"."},
      {L"C:\\Music\\Song.tvk. . ", L"C:\\Music\\Song.tvk"},
      {L"", L""},
  };
  for (const NormalFormCase& c : cases) EXPECT_EQ(NormalizePath(c.path), c.normal) << c.path;
}

TEST(PathIdentityTest, SamePathIgnoresCaseAndSpelling) {
  EXPECT_TRUE(IsSamePath(L"C:\\Music\\Song.tvk", L"c:\\MUSIC\\song.TVK"));
  EXPECT_TRUE(IsSamePath(L"C:\\Music\\Song.tvk", L"C:\\Music\\Take\\..\\Song.tvk"));
  EXPECT_FALSE(IsSamePath(L"C:\\Music\\Song.tvk", L"C:\\Music\\Song.tv"));
  // The empty path stays empty in normal form, so it equals itself but not the current folder.
  EXPECT_FALSE(IsSamePath(L"", L"."));
  EXPECT_TRUE(IsSamePath(L"", L""));
}

TEST(PathIdentityTest, BelowFolderOnlyAtASeparatorAndNeverThroughDotDot) {
  const wchar_t* folder = L"C:\\Music\\Song\\";
  EXPECT_TRUE(IsPathBelowFolder(folder, L"C:\\Music\\Song\\Audio\\Kick.wav"));
  EXPECT_TRUE(IsPathBelowFolder(folder, L"c:\\music\\song\\Kick.wav"));
  EXPECT_TRUE(IsPathBelowFolder(L"C:\\Music\\Song", L"C:\\Music\\Song\\Kick.wav"));
  // Starts with the folder's text, but the two ".." lead to C:\Documents\x.doc.
  EXPECT_FALSE(IsPathBelowFolder(folder, L"C:\\Music\\Song\\..\\..\\Documents\\x.doc"));
  EXPECT_FALSE(IsPathBelowFolder(folder, L"C:\\Music\\Song\\Audio\\..\\..\\Other\\x.wav"));
  // "Songs" shares the letters of "Song" without a separator after them, so a bare prefix test
  // would wrongly accept it.
  EXPECT_FALSE(IsPathBelowFolder(folder, L"C:\\Music\\Songs\\Kick.wav"));
  EXPECT_FALSE(IsPathBelowFolder(L"C:\\Music\\Song", L"C:\\Music\\Song2\\Kick.wav"));
  EXPECT_FALSE(IsPathBelowFolder(folder, L"C:\\Music\\Song\\"));
  // Refused although the prefix fits: a device name here, and below a folder name that ends in a
  // dot and a space.
  EXPECT_FALSE(IsPathBelowFolder(folder, L"C:\\Music\\Song\\NUL"));
  EXPECT_FALSE(IsPathBelowFolder(folder, L"C:\\Music\\Song\\Audio. \\x.wav"));
  EXPECT_FALSE(IsPathBelowFolder(L"", L"C:\\x"));
}

}  // namespace
