/*
 * Creates small files in a temporary folder and checks which of them are found as click sounds,
 * and in what order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/metronome/click_file_names.h"
#include "tests/support/temp_folder.h"

namespace {

void TouchClickFile(const tarvik_test::TempFolder& folder, const std::wstring& name) {
  std::ofstream(std::filesystem::path(folder.Path(name))) << "x";
}

using Names = std::vector<std::wstring>;

TEST(ClickFileNames, NumberedFilesInOrderUntilTheFirstGap) {
  tarvik_test::TempFolder folder;
  // c4 is left out because no file is numbered 3, click.wav has no number and d5.txt lacks the
  // .wav ending; the creation order does not matter.
  for (const wchar_t* name : {L"c4.wav", L"a1.wav", L"b2.wav", L"click.wav", L"d5.txt"}) TouchClickFile(folder, name);
  EXPECT_EQ(FindClickFileNames(folder.Path(L"")), (Names{L"a1.wav", L"b2.wav"}));
}

TEST(ClickFileNames, AFolderNamedLikeAClickIsPassedOver) {
  tarvik_test::TempFolder folder;
  std::filesystem::create_directory(std::filesystem::path(folder.Path(L"x1.wav")));
  TouchClickFile(folder, L"y1.wav");
  EXPECT_EQ(FindClickFileNames(folder.Path(L"")), (Names{L"y1.wav"}));
}

TEST(ClickFileNames, NoClicksWithoutAnAbsoluteFolderOrAFirstClick) {
  tarvik_test::TempFolder folder;
  // Numbering must start at 1, so a2 alone gives nothing.
  TouchClickFile(folder, L"a2.wav");
  EXPECT_TRUE(FindClickFileNames(folder.Path(L"")).empty());
  EXPECT_TRUE(FindClickFileNames(L"").empty());
  EXPECT_TRUE(FindClickFileNames(L"clicks").empty());
}

}  // namespace
