#include "app/setup/path_placeholders.h"

#include <gtest/gtest.h>

namespace {

const PlaceholderFolders kFolders{L"C:\\Users\\A\\Documents", L"C:\\Apps\\Tarvik\\", L"C:\\Users\\A\\Documents\\AppData"};

TEST(PathPlaceholders, Compress) {
  struct Case {
    const wchar_t* path;
    const wchar_t* stored;
  };
  const Case cases[] = {
      {L"C:\\Apps\\Tarvik\\Guide\\tarvik-guide.md", L"<Program>Guide\\tarvik-guide.md"},
      {L"C:\\Users\\A\\Documents\\AppData\\x", L"<Documents>\\AppData\\x"},  // Documents first
      {L"c:\\users\\a\\DOCUMENTS\\Song.tvk", L"<Documents>\\Song.tvk"},
      {L"C:\\Users\\A\\Documents2\\x", L"<Documents>2\\x"},
      {L"D:\\Other", L"D:\\Other"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(CompressPathPlaceholders(kFolders, c.path), c.stored) << c.path;
}

TEST(PathPlaceholders, Expand) {
  struct Case {
    const wchar_t* text;
    const wchar_t* path;
  };
  const Case cases[] = {
      {L"<Program>Guide\\tarvik-guide.md", L"C:\\Apps\\Tarvik\\Guide\\tarvik-guide.md"},
      {L"<documents>\\Song.tvk", L"C:\\Users\\A\\Documents\\Song.tvk"},
      {L"<APPDATA>\\Color Setups", L"C:\\Users\\A\\Documents\\AppData\\Color Setups"},
      {L"x<Documents>", L"x<Documents>"},
      {L"<Documents", L"<Documents"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPathPlaceholders(kFolders, c.text), c.path) << c.text;
}

TEST(PathPlaceholders, EmptyFoldersAreNeverMatched) {
  const PlaceholderFolders none{L"", L"", L""};
  EXPECT_EQ(CompressPathPlaceholders(none, L"C:\\x"), L"C:\\x");
}

}  // namespace
