// A library preset's data through its files: a SysEx preset's messages and
// a plug-in program or bank state written out and read back give the data
// the preset kept, byte for byte; a file that is cut short, lies about its
// size or holds the other of program and bank is refused. The sample files
// are read by check_preset_data_files.py with mido and struct.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "devices/hosting/state/plugin_state.h"
#include "dialogs/properties/preset_data_files.h"
#include "model/devices/sysex_data.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// The data of three preset kinds is built in memory, written with WritePresetDataFile, read back
// with ReadPresetDataFile and compared as plain byte vectors. The kSamples table ties a kind to a
// file name and to the function that builds its data, so the round trip and the export for the
// Python script run over the same samples. The refusal test starts from files written by the same
// code and then damages or swaps them. What is read and what is kept meet in Bytes, which turns a
// refused read into an empty vector.
constexpr std::int32_t kPluginId = 0x66456e01;
const std::vector<std::uint8_t> kMessages{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7,
                                          0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// Copies the bytes, so the result outlives the PresetData it came from. A PresetData that tests
// false gives an empty vector, so a failed read shows up as a plain difference in EXPECT_EQ.
std::vector<std::uint8_t> Bytes(const PresetData& data) {
  return data ? std::vector<std::uint8_t>(data.bytes.get(), data.bytes.get() + data.size)
              : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> SysExData() { return Bytes(MakeSysExData(kMessages)); }

std::vector<std::uint8_t> ProgramData() {
  PluginState state;
  EXPECT_TRUE(state.InitProgramParameters(kPluginId, 3, "Warm", 3));
  // The values are 0, 0.25 and 0.5, which a float holds exactly. The bound has to stay equal to
  // the parameter count given above.
  for (int i = 0; i < 3; ++i) state.Values()[i] = 0.25f * static_cast<float>(i);
  return state.Serialize();
}

std::vector<std::uint8_t> BankData() {
  PluginState state;
  EXPECT_TRUE(state.InitBankParameters(kPluginId, 3, 2, 3));
  // Two programs of three parameters make six values, 0 to 0.625 in steps of an eighth. Changing
  // either count above means changing this bound too.
  for (int i = 0; i < 6; ++i) state.Values()[i] = 0.125f * static_cast<float>(i);
  state.SetProgramName(0, "One");
  state.SetProgramName(1, "Two");
  return state.Serialize();
}

struct Sample {
  std::int32_t kind;
  const wchar_t* file;
  std::vector<std::uint8_t> (*data)();
};
// The last column holds functions rather than finished vectors, so the data is built when a test
// calls them and the EXPECT_TRUE checks inside report within that test.
const Sample kSamples[] = {
    {preset_kind::kSysEx, L"messages.syx", &SysExData},
    {preset_kind::kPluginState, L"program.fxp", &ProgramData},
    {preset_kind::kPluginBankState, L"bank.fxb", &BankData},
};

TEST(PresetDataFiles, WrittenDataReadsBackByteForByte) {
  TempFolder folder;
  for (const Sample& sample : kSamples) {
    const std::vector<std::uint8_t> kept = sample.data();
    // Without this check, empty data would equal the empty vector of a refused read, and the
    // comparison below could pass with nothing read.
    ASSERT_FALSE(kept.empty());
    const std::wstring path = folder.Path(sample.file);
    ASSERT_EQ(WritePresetDataFile(sample.kind, kept, L"Warm", path), kFileOk) << ToUtf8(sample.file);
    EXPECT_EQ(Bytes(ReadPresetDataFile(sample.kind, path)), kept) << ToUtf8(sample.file);
  }
  // The round trip would also succeed if the file held the kept form unchanged. Comparing the file
  // with kMessages shows that it holds the bare messages.
  const std::string written = ReadFileBytes(folder.Path(L"messages.syx"));
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), kMessages) << "the raw messages";
}

TEST(PresetDataFiles, CutLyingAndMismatchedFilesAreRefused) {
  TempFolder folder;
  const std::wstring program = folder.Path(L"program.fxp");
  const std::wstring bank = folder.Path(L"bank.fxb");
  ASSERT_EQ(WritePresetDataFile(preset_kind::kPluginState, ProgramData(), L"Warm", program), kFileOk);
  ASSERT_EQ(WritePresetDataFile(preset_kind::kPluginBankState, BankData(), L"", bank), kFileOk);
  // Taken before the loop below writes over program.fxp, so the damaged versions derive from the
  // good file.
  const std::string whole = ReadFileBytes(program);
  std::string lying = whole;
  // The count is a four-byte field at offsets 24 to 27, so its lowest byte is the last one. The
  // count goes from 3 to 4 while the file keeps its length.
  lying[27] = static_cast<char>(lying[27] + 1);  // the parameter count, big-endian
  struct Case {
    const char* what;
    std::int32_t kind;
    std::string bytes;  // empty: the file as written
    const std::wstring* path;
  };
  const Case cases[] = {
      {"a bank for a program preset", preset_kind::kPluginState, {}, &bank},
      {"a program for a bank preset", preset_kind::kPluginBankState, {}, &program},
      {"a program cut short", preset_kind::kPluginState, whole.substr(0, whole.size() - 1), &program},
      {"a program lying about its count", preset_kind::kPluginState, lying, &program},
      {"SysEx without its end", preset_kind::kSysEx, std::string("\xF0\x43\x10", 3), &program},
      {"an empty file", preset_kind::kSysEx, std::string(), &program},
      {"a local bank has no file", preset_kind::kLocalBank, {}, &bank},
  };
  for (const Case& c : cases) {
    if (c.path == &program) WriteFileBytes(program, c.bytes);
    EXPECT_FALSE(ReadPresetDataFile(c.kind, *c.path)) << c.what;
  }
  // Kept data that gives no file is not written.
  const std::vector<std::uint8_t> damaged{9, 0, 0, 0, 1, 2};
  EXPECT_EQ(WritePresetDataFile(preset_kind::kSysEx, damaged, L"", folder.Path(L"out.syx")), kFileUnsupported);
  EXPECT_EQ(WritePresetDataFile(preset_kind::kPluginState, damaged, L"", folder.Path(L"out.fxp")), kFileUnsupported);
  // The same bank data was written without trouble as bank.fxb above, so here it is the kind alone
  // that gives kFileUnsupported.
  EXPECT_EQ(WritePresetDataFile(preset_kind::kLocalBank, BankData(), L"", folder.Path(L"out.fxb")), kFileUnsupported);
}

TEST(PresetDataFiles, SampleFilesForTheOutsideReader) {
  const char* folder = std::getenv("TARVIK_PRESET_DATA_SAMPLES");
  if (folder == nullptr) GTEST_SKIP() << "run by check_preset_data_files.py";
  for (const Sample& sample : kSamples)
    ASSERT_EQ(WritePresetDataFile(sample.kind, sample.data(), L"Warm", FromUtf8(std::string(folder) + "/") + sample.file),
              kFileOk);
}

}  // namespace
