// Preset chunks above the whole-loading limit are read through a window;
// every block, small ones across window edges and ones larger than the
// window, must read as it was written, as with whole reading.

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "storage/projectfile/preset_chunk_window.h"
#include "tests/storage/projectfile/project_image.h"

using namespace tarvik_test;

namespace {

// Writes a folder of presets with reproducible data blocks, reads the file back and compares the
// two trees preset by preset. The blocks come from a small linear congruential generator, so a
// block taken from a wrong offset shows up as differing bytes. One list of sizes runs twice: first
// in a file below PresetChunkWindow::kWholeLimit, then with a block of that size added. Each read
// takes the file that the write before it left, so the pairs must stay together.
std::vector<std::uint8_t> Block(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<std::uint8_t>(seed >> 16);
  }
  return bytes;
}

class PresetWindowTest : public ProjectFileTest {
 protected:
  // Presets with blocks of the given sizes, a program preset after each.
  Owned<Folder> MakePresets(const std::vector<std::size_t>& sizes) {
    Owned<Folder> top(new Folder);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      auto* state = new Preset;
      state->AttachChild(token, *top, nullptr);
      state->SetKind(token, preset_kind::kPluginBankState);
      // Seeds start at 1 and differ per block, so two neighbours of 3000 bytes hold different data
      // and swapping them would be noticed.
      const auto bytes = Block(sizes[i], std::uint32_t(i + 1));
      state->SetData(token, bytes.data(), bytes.size());
      auto* program = new Preset;
      program->AttachChild(token, *top, nullptr);
      program->SetKind(token, preset_kind::kProgramChange);
      program->SetProgramNumber(token, std::int32_t(i));
      // The remainder keeps the low note at 99 or less, under the upper note of 110.
      program->SetNoteRange(token, std::uint8_t(i % 100), 110);
    }
    return top;
  }
  void ExpectSamePresets(const DatabaseObject& written, const DatabaseObject& read) {
    const DatabaseObject* a = written.FindFirst(ObjectType::Preset);
    const DatabaseObject* b = read.FindFirst(ObjectType::Preset);
    for (int n = 0; a != nullptr; ++n) {
      SCOPED_TRACE(n);
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(static_cast<const Preset*>(a)->IsSamePreset(*static_cast<const Preset*>(b)));
      const auto* pa = static_cast<const Preset*>(a);
      const auto* pb = static_cast<const Preset*>(b);
      ASSERT_EQ(pa->GetDataSize(), pb->GetDataSize());
      // An empty block may have a null data pointer, which memcmp must not be given even for a
      // length of 0.
      if (pa->GetDataSize() > 0)
        EXPECT_EQ(std::memcmp(pa->GetData(), pb->GetData(), std::size_t(pa->GetDataSize())), 0);
      EXPECT_EQ(pa->GetProgramNumber(), pb->GetProgramNumber());
      EXPECT_EQ(pa->GetLowNote(), pb->GetLowNote());
      a = DatabaseObject::FindNext(&written, a);
      b = DatabaseObject::FindNext(&read, b);
    }
    // The loop ends with the written presets; anything left here is a surplus preset in the read
    // tree.
    EXPECT_EQ(b, nullptr);
  }
};

TEST_F(PresetWindowTest, WindowedAndWholeReadingGiveTheWrittenBlocks) {
  std::vector<std::size_t> sizes = {1, 49, 50, 3000, 3000, 3000, 3000, 3000, 3000, 16383, 16384, 16385, 40000, 7};
  // Sizes wrap below 5000: i = 0 gives an empty block, 5 gives 4985 and 6 gives 982.
  for (int i = 0; i < 40; ++i) sizes.push_back(std::size_t(997 * i % 5000));
  Owned<Folder> small = MakePresets(sizes);
  const std::string smallBytes = WriteBytes(*small);
  // The file holds the preset chunk, so a file under the limit proves that the chunk is under it
  // too.
  ASSERT_LT(smallBytes.size(), PresetChunkWindow::kWholeLimit);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
  ExpectSamePresets(*small, *root_);

  // The same presets and one block that takes the chunk past the limit.
  sizes.insert(sizes.begin() + 5, std::size_t(PresetChunkWindow::kWholeLimit));
  // Seeds follow the place in the list, so the blocks behind the inserted one get new contents as
  // well as new places.
  Owned<Folder> large = MakePresets(sizes);
  WriteBytes(*large);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
  ExpectSamePresets(*large, *root_);
  EXPECT_EQ(WriteBytes(*root_).size(), ReadFileBytes(FilePath()).size());
}

}  // namespace
