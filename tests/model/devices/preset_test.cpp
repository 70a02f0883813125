#include "model/devices/preset.h"

#include <gtest/gtest.h>

#include "core/compression/zlib_compressor.h"
#include "model/devices/device_definition.h"
#include "model/objects/folder.h"
#include "model/devices/sysex_data.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kTwoMessages = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xF0, 0x41, 0x10,
                            0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes Inflate(const PresetData& blob) {
  if (!blob || blob.size < 4) return {};
  const std::uint32_t raw = blob.bytes[0] | blob.bytes[1] << 8 | blob.bytes[2] << 16 | blob.bytes[3] << 24;
  Bytes out(raw);
  std::uint32_t size = raw;
  if (!ZlibDecompress(blob.bytes.get() + 4, static_cast<std::uint32_t>(blob.size - 4), out.data(), &size)) return {};
  out.resize(size);
  return out;
}

class PresetTest : public ModelTest {
 protected:
  TempFolder folder;
};

TEST_F(PresetTest, SysExFileGivesTheLeadingRunCompressed) {
  const std::wstring path = folder.Path(L"setup.syx");
  WriteFileBytes(path, AsText(kTwoMessages) + "then some text");
  const PresetData blob = LoadSysExFile(path);
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob.bytes[0], 17);
  EXPECT_EQ(blob.bytes[1] | blob.bytes[2] | blob.bytes[3], 0);
  EXPECT_EQ(Inflate(blob), kTwoMessages);

  Preset preset;
  preset.SetKind(token, preset_kind::kSysEx);
  preset.SetData(token, blob.bytes.get(), blob.size);
  const PresetData bytes = preset.GetSysExBytes();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(Bytes(bytes.bytes.get(), bytes.bytes.get() + bytes.size), kTwoMessages);
}

TEST_F(PresetTest, FilesWithoutACompleteRunGiveNoData) {
  const std::pair<const wchar_t*, std::string> cases[] = {
      {L"text.syx", "F0 hello"},
      {L"open.syx", std::string("\xF0\x41\x10", 3)},  // the message runs to the end without F7
      {L"empty.syx", ""},
      {L"big.syx", std::string("\xF0\x01\xF7", 3) + std::string(65533, '\0')},  // exactly 64 KiB
  };
  for (const auto& [name, bytes] : cases) {
    WriteFileBytes(folder.Path(name), bytes);
    EXPECT_FALSE(LoadSysExFile(folder.Path(name))) << name;
  }
  EXPECT_FALSE(LoadSysExFile(folder.Path(L"missing.syx")));
  WriteFileBytes(folder.Path(L"fits.syx"), std::string("\xF0\x01\xF7", 3) + std::string(65532, '\0'));
  EXPECT_TRUE(LoadSysExFile(folder.Path(L"fits.syx")));
}

TEST_F(PresetTest, SysExRunsStopAtTheEndOfTheBuffer) {
  const std::pair<Bytes, std::size_t> cases[] = {
      {{0xF0, 0x01, 0xF7}, 3},
      {{0xF0, 0x01, 0xF7, 0x90, 0x40}, 3},
      {{0xF0, 0x01, 0xF0, 0x02, 0xF7}, 5},  // cut short by the next message: joins the run
      {{0xF0, 0x01, 0x02}, 0},
      {{0xF0}, 0},
      {{0x90, 0xF0, 0xF7}, 0},
      {{}, 0},
  };
  for (const auto& [bytes, length] : cases) {
    // An exact-size copy, so that a read past the end is seen by the sanitizers.
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    EXPECT_EQ(SysExRunLength(std::span<const std::uint8_t>(exact.get(), bytes.size())), length);
  }
  EXPECT_FALSE(MakeSysExData(Bytes(kMaxSysExDataSize + 1, 0xF7)));
}

TEST_F(PresetTest, DamagedSysExDataGiveNoBytes) {
  PresetData blob = MakeSysExData(kTwoMessages);
  ASSERT_TRUE(blob);
  Preset preset;
  preset.SetKind(token, preset_kind::kSysEx);
  blob.bytes[0] = 18;  // the stored length disagrees with the stream
  preset.SetData(token, blob.bytes.get(), blob.size);
  EXPECT_FALSE(preset.GetSysExBytes());
  blob.bytes[0] = 0;
  blob.bytes[2] = 0x10;  // 1 MiB or more
  preset.SetData(token, blob.bytes.get(), blob.size);
  EXPECT_FALSE(preset.GetSysExBytes());
  preset.SetKind(token, preset_kind::kPluginState);
  EXPECT_FALSE(preset.GetSysExBytes());
}

TEST_F(PresetTest, DataStampFollowsRealChanges) {
  Preset preset;
  SignalProbe data(preset.DataChanged);
  SignalProbe changed(preset.Changed);
  EXPECT_EQ(preset.GetDataStamp(), 1);
  const std::uint8_t bytes[] = {1, 2, 3};
  preset.SetData(token, bytes, 3);
  const std::int32_t afterData = preset.GetDataStamp();
  EXPECT_NE(afterData, 1);
  preset.SetData(token, bytes, 3);
  preset.TakeData(token, PresetData{std::make_unique<std::uint8_t[]>(3), 0});  // no bytes: a change
  EXPECT_EQ(preset.GetDataSize(), 0u);
  preset.SetData(token, nullptr, 0);
  EXPECT_EQ(data.count, 2);
  EXPECT_EQ(changed.count, 2);  // Changed listens to DataChanged
  preset.SetNoteRange(token, 72, 48);
  EXPECT_EQ(preset.GetLowNote(), 48);
  EXPECT_EQ(preset.GetHighNote(), 72);
  EXPECT_EQ(data.count, 2);  // the key range is no data
  const std::int32_t beforeKind = preset.GetDataStamp();
  preset.SetKind(token, preset_kind::kProgramChange);
  EXPECT_NE(preset.GetDataStamp(), beforeKind);
  EXPECT_EQ(preset.GetDataStamp() & 1, 1);
}

TEST_F(PresetTest, CopiesOwnTheirData) {
  Preset preset;
  const std::uint8_t bytes[] = {9, 8, 7};
  preset.SetKind(token, preset_kind::kPluginState);
  preset.SetData(token, bytes, 3);
  Preset copy(preset);
  EXPECT_EQ(copy.GetDataStamp(), 1);
  EXPECT_NE(copy.GetData(), preset.GetData());
  EXPECT_TRUE(copy.IsSamePreset(preset));
  copy.SetName(token, L"Other");
  EXPECT_FALSE(copy.IsSamePreset(preset));  // data presets compare names too
}

TEST_F(PresetTest, SamePresetByKind) {
  Preset a, b;
  EXPECT_FALSE(a.IsSamePreset(b));  // kind 0
  a.SetKind(token, preset_kind::kLocalBank);
  b.SetKind(token, preset_kind::kLocalBank);
  b.SetName(token, L"Different");
  EXPECT_TRUE(a.IsSamePreset(b));
  a.SetKind(token, preset_kind::kProgramBankBoth);
  b.SetKind(token, preset_kind::kProgramBankBoth);
  a.SetProgramNumber(token, 5 | 3 << 7);
  EXPECT_FALSE(a.IsSamePreset(b));
  b.SetProgramNumber(token, 5 | 3 << 7);
  EXPECT_TRUE(a.IsSamePreset(b));
  b.SetNoteRange(token, 0, 60);
  EXPECT_FALSE(a.IsSamePreset(b));
}

TEST_F(PresetTest, EnclosingPresetStopsAtTheDefinition) {
  Owned<DeviceDefinition> definition(new DeviceDefinition());
  auto* program = new Preset();
  program->SetKind(token, preset_kind::kPluginProgram);
  program->AttachChild(token, *definition, nullptr);
  EXPECT_EQ(FindEnclosingPreset(program), nullptr);

  auto* bank = new Preset();
  bank->SetKind(token, preset_kind::kPluginBankState);
  bank->AttachChild(token, *definition, nullptr);
  auto* folder = new Folder();
  folder->AttachChild(token, *bank, nullptr);
  auto* inner = new Preset();
  inner->SetKind(token, preset_kind::kPluginProgram);
  inner->AttachChild(token, *folder, nullptr);
  EXPECT_EQ(FindEnclosingPreset(inner), bank);
  EXPECT_EQ(FindEnclosingPreset(bank), bank);
  EXPECT_EQ(FindEnclosingPreset(folder), nullptr);
  EXPECT_FALSE(IsInsideLocalBank(inner));
  bank->SetKind(token, preset_kind::kLocalBank);
  EXPECT_TRUE(IsInsideLocalBank(inner));
  EXPECT_FALSE(IsInsideLocalBank(folder));
}

}  // namespace
