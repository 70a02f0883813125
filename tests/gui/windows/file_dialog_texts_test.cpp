// The texts of the system's file and colour dialogs: the filter buffer, the
// chosen files in the file buffer, and the custom colours in the setup file.
#include <gtest/gtest.h>

#include <array>

#include "core/files/path_utils.h"
#include "gui/windows/custom_colors.h"
#include "gui/windows/file_dialog_texts.h"

namespace {

// Copies the text into a zero-filled buffer, so whatever follows it reads as terminators. The copy
// has no bound check: the text must fit the capacity, and the longest case here has 22 characters
// against 64.
std::vector<wchar_t> Buffer(std::wstring_view text, std::size_t capacity = 64) {
  std::vector<wchar_t> buffer(capacity, L'\0');
  std::copy(text.begin(), text.end(), buffer.begin());
  return buffer;
}

TEST(FileDialogTextsTest, FiltersBecomeOneBufferAndTheIndexStaysInsideIt) {
  const FileFilters filters = BuildFileFilters({L"Projects", L"*.tvk", L"All", L"*.*"}, 9);
  // The length is given because the literal holds zeros and would otherwise end at the first: 9 +
  // 6 + 4 + 4 characters with their terminators, and one closing zero, make 24.
  const std::wstring expected(L"Projects\0*.tvk\0All\0*.*\0\0", 24);
  EXPECT_EQ(std::wstring(filters.buffer.begin(), filters.buffer.end()), expected);
  // Index 9 is past the end of the four strings and comes back as 3, while the 0 below stays as it
  // is.
  EXPECT_EQ(filters.index, 3);
  EXPECT_EQ(BuildFileFilters({L"Projects", L"*.tvk"}, 0).index, 0);
  EXPECT_TRUE(BuildFileFilters({}, 2).buffer.empty());
}

TEST(FileDialogTextsTest, ChosenFilesComeWithADirectoryEndingInABackslash) {
  struct Case {
    std::wstring buffer;
    std::size_t offset;
    std::wstring directory;
    std::vector<std::wstring> names;
  };
  // The offset is where the names begin. After "C:\Music" and its zero that is 9; in the root case
  // offset 3 lands on the zero after "C:\" and both names must still come out. The last case has
  // no name after the directory, so the list is empty.
  const Case cases[] = {
      {L"C:\\Music\\file.wav", 9, L"C:\\Music\\", {L"file.wav"}},
      {L"file.wav", 0, L"", {L"file.wav"}},
      {std::wstring(L"C:\\Music\0a.wav\0b.wav\0\0", 22), 9, L"C:\\Music\\", {L"a.wav", L"b.wav"}},
      {std::wstring(L"C:\\\0a.wav\0b.wav\0\0", 17), 3, L"C:\\", {L"a.wav", L"b.wav"}},
      {std::wstring(L"C:\\Music\0\0", 10), 9, L"C:\\Music\\", {}},
  };
  for (const Case& c : cases) {
    const std::vector<wchar_t> buffer = Buffer(c.buffer);
    const ChosenFiles chosen = ParseChosenFiles(buffer.data(), buffer.size(), c.offset);
    EXPECT_EQ(chosen.directory, c.directory);
    EXPECT_EQ(chosen.names, c.names);
    // Plain concatenation must give the same path as JoinPath, which holds because the directory
    // already ends in a backslash.
    if (!chosen.names.empty() && !chosen.directory.empty())
      EXPECT_EQ(chosen.directory + chosen.names[0], JoinPath(chosen.directory, chosen.names[0]));
  }
  // Names running into the end of the buffer are cut there, not read past it.
  const std::vector<wchar_t> full(std::begin(L"D:\\x\0ab"), std::begin(L"D:\\x\0ab") + 7);
  // The seven characters are "D:\x", a zero and "ab" with no terminator, so the size passed here
  // is what ends the last name.
  const ChosenFiles cut = ParseChosenFiles(full.data(), full.size(), 5);
  EXPECT_EQ(cut.directory, L"D:\\x\\");
  EXPECT_EQ(cut.names, (std::vector<std::wstring>{L"ab"}));
}

TEST(CustomColorsTest, ColoursReadUpToTheFirstThatDoesNotAndWriteBackAlike) {
  std::array<std::uint32_t, 8> colors{};
  colors.fill(7);
  // Two values are given for eight places; the other six keep the 7 they had.
  ParseCustomColors("0x00FF0000,0x0000ff00", colors);
  EXPECT_EQ(colors, (std::array<std::uint32_t, 8>{0xFF0000, 0xFF00, 7, 7, 7, 7, 7, 7}));
  // Reading stops at "junk", so entry 1 still has 0xFF00 from the call above.
  ParseCustomColors("0x1,junk,0x3", colors);
  EXPECT_EQ(colors[0], 1u);
  EXPECT_EQ(colors[1], 0xFF00u);
  ParseCustomColors("", colors);
  EXPECT_EQ(colors[0], 1u);
  // The last value uses all 32 bits, which checks that neither direction loses the top ones.
  const std::array<std::uint32_t, 8> all{1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFF};
  const std::string text = FormatCustomColors(all);
  EXPECT_EQ(text, "0x00000001,0x00000002,0x00000003,0x00000004,0x00000005,0x00000006,0x00000007,0xFFFFFFFF");
  std::array<std::uint32_t, 8> back{};
  ParseCustomColors(text, back);
  EXPECT_EQ(back, all);
}

}  // namespace
