#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/metronome/metronome_sounds.h"
#include "tests/support/temp_folder.h"

namespace {

// A stand-in for reading a click file: one sample holding the file's
// length, so each click shows which file it came from; empty files are
// unusable. The path is joined with a backslash, as on Windows.
SharedClickSamples SoundsTestPrepare(const std::wstring& path, std::int32_t rate) {
  std::wstring native = path;
#ifndef _WIN32
  std::replace(native.begin(), native.end(), L'\\', L'/');
#endif
  const auto size = std::filesystem::file_size(std::filesystem::path(native));
  if (size == 0) return nullptr;
  return std::make_shared<const ClickSamples>(1, static_cast<std::int16_t>(size));
}

void WriteSoundsTestFile(const tarvik_test::TempFolder& folder, const std::wstring& name, std::size_t bytes) {
  std::ofstream(std::filesystem::path(folder.Path(name))) << std::string(bytes, 'x');
}

const std::vector<std::uint8_t> kSoundsTestBuiltIn = {0x01, 0x00, 0x02, 0x00};

TEST(MetronomeSounds, ClickFilesInOrderAndTheBuiltInClickWhenNoneIsUsable) {
  tarvik_test::TempFolder folder;
  WriteSoundsTestFile(folder, L"a1.wav", 11);
  WriteSoundsTestFile(folder, L"b2.wav", 22);
  WriteSoundsTestFile(folder, L"c4.wav", 44);
  MetronomeSounds sounds;
  sounds.Load(folder.Path(L""), 44100, &SoundsTestPrepare, kSoundsTestBuiltIn);
  ASSERT_EQ(sounds.Clicks().size(), 2u);
  EXPECT_EQ(sounds.Clicks()[0]->front(), 11);
  EXPECT_EQ(sounds.Clicks()[1]->front(), 22);
  EXPECT_EQ(sounds.Folder(), folder.Path(L""));
  EXPECT_EQ(sounds.Rate(), 44100);

  // An unusable first file is skipped; with no usable file the built-in
  // click is the only one, and a relative folder never looks for files.
  WriteSoundsTestFile(folder, L"a1.wav", 0);
  sounds.Load(folder.Path(L""), 44100, &SoundsTestPrepare, kSoundsTestBuiltIn);
  ASSERT_EQ(sounds.Clicks().size(), 1u);
  EXPECT_EQ(sounds.Clicks()[0]->front(), 22);
  WriteSoundsTestFile(folder, L"b2.wav", 0);
  sounds.Load(folder.Path(L""), 44100, &SoundsTestPrepare, kSoundsTestBuiltIn);
  ASSERT_EQ(sounds.Clicks().size(), 1u);
  EXPECT_EQ(*sounds.Clicks()[0], (ClickSamples{1, 2}));
  sounds.Load(L"clicks", 44100, &SoundsTestPrepare, {});
  EXPECT_TRUE(sounds.Clicks().empty());
}

TEST(MetronomeSounds, ClicksOfAnEarlierLoadLiveOnWithTheirHolders) {
  MetronomeSounds sounds;
  sounds.Load(L"", 44100, nullptr, kSoundsTestBuiltIn);
  const SharedClickSamples held = sounds.Clicks().at(0);
  sounds.Load(L"", 48000, nullptr, kSoundsTestBuiltIn);
  EXPECT_EQ(*held, (ClickSamples{1, 2}));
  EXPECT_EQ(sounds.Clicks().at(0)->size(), 3u);  // ceil(2 × 48,000 / 44,100)
}

}  // namespace
