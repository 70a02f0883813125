#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "devices/hosting/state/plugin_state.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// The equaliser's plug-in id.
constexpr std::int32_t kEqualizerId = 0x66456e01;

PluginState WrittenProgramValues() {
  PluginState state;
  EXPECT_TRUE(state.InitProgramParameters(kEqualizerId, 7, "A name of more than 24 chars", 3));
  const float values[] = {0.0f, 0.5f, 1.0f};
  std::memcpy(state.Values(), values, sizeof values);
  return state;
}

PluginState WrittenProgramChunk() {
  PluginState state;
  EXPECT_TRUE(state.InitProgramChunk(kEqualizerId, 7, "Chunky", 3, 5));
  std::memcpy(state.Chunk(), "abcde", 5);
  return state;
}

PluginState WrittenBankValues() {
  PluginState state;
  EXPECT_TRUE(state.InitBankParameters(kEqualizerId, 7, 2, 3));
  for (int i = 0; i < 6; ++i) state.Values()[i] = 0.125f * float(i);
  state.SetProgramName(0, "One");
  state.SetProgramName(1, "Two");
  return state;
}

PluginState WrittenBankChunk() {
  PluginState state;
  EXPECT_TRUE(state.InitBankChunk(kEqualizerId, 7, 4, 0, 3));
  std::memcpy(state.Chunk(), "xyz", 3);
  return state;
}

struct WrittenSample {
  const char* file;
  PluginState (*make)();
};
const WrittenSample kWrittenSamples[] = {{"program.fxp", WrittenProgramValues},
                           {"chunk.fxp", WrittenProgramChunk},
                           {"bank.fxb", WrittenBankValues},
                           {"chunk.fxb", WrittenBankChunk}};

void ExpectReadAsWritten(const PluginState& read, const PluginState& written) {
  EXPECT_EQ(read.UniqueId(), written.UniqueId());
  EXPECT_EQ(read.Version(), written.Version());
  EXPECT_EQ(read.IsBank(), written.IsBank());
  EXPECT_EQ(read.ProgramCount(), written.ProgramCount());
  EXPECT_EQ(read.Serialize(), written.Serialize());
  for (std::int32_t p = 0; p < written.ProgramCount() && written.HasNames(); ++p)
    EXPECT_STREQ(read.ProgramNameAt(p), written.ProgramNameAt(p));
}

TEST(PresetFileWriter, EveryKindReadsBackAsWritten) {
  tarvik_test::TempFolder folder;
  for (const WrittenSample& sample : kWrittenSamples) {
    SCOPED_TRACE(sample.file);
    const PluginState written = sample.make();
    const std::vector<std::uint8_t> bytes = written.WritePresetData();
    PluginState fromData;
    ASSERT_TRUE(fromData.ReadPresetData(bytes.data(), bytes.size()));
    ExpectReadAsWritten(fromData, written);

    const std::wstring path = folder.Path(FromUtf8(sample.file));
    ASSERT_EQ(written.WritePresetFile(path), kFileOk);
    PluginState fromFile;
    ASSERT_TRUE(fromFile.ReadPresetFile(path));
    ExpectReadAsWritten(fromFile, written);
  }
}

TEST(PresetFileWriter, AnUnusableStateWritesNothing) {
  tarvik_test::TempFolder folder;
  const PluginState empty;
  EXPECT_TRUE(empty.WritePresetData().empty());
  const std::wstring path = folder.Path(L"none.fxp");
  EXPECT_EQ(empty.WritePresetFile(path), kFileUnsupported);
  EXPECT_EQ(tarvik_test::ReadFileBytes(path), "<missing>");
}

// The files an independent reader checks (check_preset_files.py): written
// into the folder it names, skipped without it.
TEST(PresetFileWriter, SampleFilesForTheOutsideReader) {
  const char* folder = std::getenv("TARVIK_PRESET_SAMPLES");
  if (folder == nullptr) GTEST_SKIP() << "run by check_preset_files.py";
  for (const WrittenSample& sample : kWrittenSamples)
    ASSERT_EQ(sample.make().WritePresetFile(FromUtf8(std::string(folder) + "/" + sample.file)), kFileOk);
}

}  // namespace
