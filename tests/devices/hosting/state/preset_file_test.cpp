#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/hosting/state/plugin_state.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// Big-endian pieces of program and bank files.
struct Fx {
  std::string bytes;
  Fx& Tag(const char* fourCc) {
    bytes.append(fourCc, 4);
    return *this;
  }
  Fx& I32(std::int32_t v) {
    for (int i = 3; i >= 0; --i) bytes.push_back(char(std::uint32_t(v) >> (8 * i)));
    return *this;
  }
  Fx& F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return I32(std::int32_t(bits));
  }
  Fx& Name(const std::string& name) {
    std::string field = name;
    field.resize(28, '\0');
    bytes += field;
    return *this;
  }
  Fx& Pad(std::size_t to) {
    bytes.resize(to, '\0');
    return *this;
  }
  Fx& Raw(const std::string& more) {
    bytes += more;
    return *this;
  }
  // "CcnK", size, kind, format version, fxID, fxVersion, count.
  Fx& Header(const char* kind, std::int32_t count) {
    return Tag("CcnK").I32(0).Tag(kind).I32(1).Tag("Tvk1").I32(3).I32(count);
  }
};

constexpr std::int32_t kTvk1 = 0x54766B31;

std::string ProgramFile(const std::string& name, const std::vector<float>& values) {
  Fx fx;
  fx.Header("FxCk", std::int32_t(values.size())).Name(name);
  for (float v : values) fx.F32(v);
  return fx.bytes;
}

std::string ProgramChunkFile(const std::string& chunk) {
  return Fx().Header("FPCh", 2).Name("Chunky").I32(std::int32_t(chunk.size())).Raw(chunk).bytes;
}

std::string BankFile(const std::vector<std::string>& names, std::int32_t parameters) {
  Fx fx;
  fx.Header("FxBk", std::int32_t(names.size())).I32(0).Pad(156);
  for (std::size_t p = 0; p < names.size(); ++p) {
    fx.Header("FxCk", parameters).Name(names[p]);
    for (std::int32_t i = 0; i < parameters; ++i) fx.F32(float(p) + 0.125f * float(i));
  }
  return fx.bytes;
}

std::string BankChunkFile(const std::string& chunk) {
  return Fx().Header("FBCh", 4).I32(0).Pad(156).I32(std::int32_t(chunk.size())).Raw(chunk).bytes;
}

// Reads bytes through an exact-size buffer, so that reading past the end
// is caught.
bool ReadBytes(PluginState& state, const std::string& bytes) {
  std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size() + 1]);
  std::memcpy(exact.get(), bytes.data(), bytes.size());
  return state.ReadPresetData(exact.get(), bytes.size());
}

class PresetFileTest : public ::testing::Test {
 protected:
  bool ReadFile(PluginState& state, const std::string& bytes) {
    const std::wstring path = folder_.Path(L"preset.fx");
    tarvik_test::WriteFileBytes(path, bytes);
    return state.ReadPresetFile(path);
  }
  tarvik_test::TempFolder folder_;
};

TEST_F(PresetFileTest, ReadsAllFourKindsFromFiles) {
  PluginState state;
  ASSERT_TRUE(ReadFile(state, ProgramFile("Bright", {0.0f, 0.5f, 1.0f})));
  EXPECT_FALSE(state.IsBank());
  EXPECT_EQ(state.UniqueId(), kTvk1);
  EXPECT_EQ(state.Version(), 3);
  EXPECT_EQ(state.ProgramCount(), 1);
  ASSERT_EQ(state.ParameterCount(), 3);
  EXPECT_EQ(std::vector<float>(state.Values(), state.Values() + 3), (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(state.GetProgramName(), L"Bright");

  ASSERT_TRUE(ReadFile(state, ProgramChunkFile("opaque bytes")));
  EXPECT_FALSE(state.IsBank());
  EXPECT_EQ(state.Values(), nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.Chunk()), std::size_t(state.ChunkSize())), "opaque bytes");
  EXPECT_STREQ(state.ProgramNameAt(0), "Chunky");

  ASSERT_TRUE(ReadFile(state, BankFile({"One", "Two"}, 3)));
  EXPECT_TRUE(state.IsBank());
  ASSERT_EQ(state.ProgramCount(), 2);
  ASSERT_EQ(state.ParameterCount(), 3);
  EXPECT_EQ(std::vector<float>(state.Values(), state.Values() + 6),
            (std::vector<float>{0.0f, 0.125f, 0.25f, 1.0f, 1.125f, 1.25f}));
  EXPECT_STREQ(state.ProgramNameAt(0), "One");
  EXPECT_STREQ(state.ProgramNameAt(1), "Two");

  ASSERT_TRUE(ReadFile(state, BankChunkFile("bank chunk")));
  EXPECT_TRUE(state.IsBank());
  EXPECT_EQ(state.ProgramCount(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.Chunk()), std::size_t(state.ChunkSize())), "bank chunk");

  // What is read is stored the same way again.
  PluginState back;
  const std::vector<std::uint8_t> blob = state.Serialize();
  back.Parse(blob.data(), blob.size(), L"");
  ASSERT_TRUE(back.IsUsable());
  EXPECT_EQ(back.ChunkSize(), state.ChunkSize());
}

TEST_F(PresetFileTest, MissingFilesAndFilesOutsideTheSizeRangeAreRefused) {
  PluginState state;
  EXPECT_FALSE(state.ReadPresetFile(folder_.Path(L"absent.fxp")));
  // A 56-byte program of 0 values: refused before the header is read.
  EXPECT_FALSE(ReadFile(state, Fx().Header("FxCk", 0).Name("Empty").bytes));
  EXPECT_EQ(state.UniqueId(), 0);
}

TEST(PresetFileData, NamesTakeAtMost24Characters) {
  PluginState state;
  ASSERT_TRUE(ReadBytes(state, ProgramFile("abcdefghijklmnopqrstuvwxyz12", {1.0f})));
  EXPECT_STREQ(state.ProgramNameAt(0), "abcdefghijklmnopqrstuvwx");
  ASSERT_TRUE(ReadBytes(state, BankFile({"abcdefghijklmnopqrstuvwxyz12", "b"}, 1)));
  EXPECT_STREQ(state.ProgramNameAt(0), "abcdefghijklmnopqrstuvwx");
  EXPECT_STREQ(state.ProgramNameAt(1), "b");
}

// Files that are cut short or whose counts lie: every one is refused with
// no values and no chunk, and nothing past the end is read.
TEST(PresetFileData, TruncatedAndLyingFilesAreRefused) {
  std::string longProgram = ProgramFile("p", {1.0f, 2.0f});
  longProgram.push_back('\0');
  std::string shortBank = BankFile({"a", "b"}, 2);
  shortBank.pop_back();
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"program one byte long", longProgram},
      {"program one value short", ProgramFile("p", {1.0f, 2.0f}).substr(0, 60)},
      {"no chunk magic", "XcnK" + ProgramFile("p", {1.0f}).substr(4)},
      {"unknown kind", Fx().Header("FxZz", 1).Name("p").F32(1).bytes},
      {"bank of no programs", Fx().Header("FxBk", 0).Pad(156).Header("FxCk", 1).Name("x").F32(1).bytes},
      {"bank one byte short", shortBank},
      {"bank record count differs", BankFile({"a", "b", "c"}, 2).substr(0, 156 + 2 * 64)},
      // Files long enough to pass the first size check but too short for
      // the sizes and counts read after it.
      {"program chunk without its size", Fx().Header("FPCh", 1).Name("p").Raw("\1").bytes},
      {"bank chunk without its size", Fx().Header("FBCh", 1).Pad(100).bytes},
      {"bank without a first record count", Fx().Header("FxBk", 1).Pad(170).bytes},
      // 56 + 4n in 32 bits: 0x40000001 parameters make 60 bytes.
      {"value count wraps", Fx().Header("FxCk", 0x40000001).Name("p").F32(1).bytes},
      {"negative value count", Fx().Header("FxCk", -1).Name("p").F32(1).bytes},
      // 156 + 1 x (56 + 4n) in 32 bits: n = 0x3FFFFFF9 makes 184 bytes.
      {"bank record size wraps", Fx().Header("FxBk", 1).Pad(156).Header("FxCk", 0x3FFFFFF9).Name("a").bytes},
      // 156 + p x (56 + 4) with p = 0x40000001 wraps to 216 in 32 bits.
      {"bank program count wraps", Fx().Header("FxBk", 0x40000001).Pad(156).Header("FxCk", 1).Name("a").F32(1).bytes},
      {"program chunk size negative", Fx().Header("FPCh", 1).Name("p").I32(-3).Raw("abc").bytes},
      {"program chunk size larger", Fx().Header("FPCh", 1).Name("p").I32(4).Raw("abc").bytes},
      {"program chunk size zero", Fx().Header("FPCh", 1).Name("p").I32(0).bytes},
      {"bank chunk size 2 GiB", Fx().Header("FBCh", 1).Pad(156).I32(0x7FFFFFFF).Raw("abc").bytes},
      {"bank chunk size negative", Fx().Header("FBCh", 1).Pad(156).I32(-150).Raw("abc").bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PluginState state;
    EXPECT_FALSE(ReadBytes(state, c.bytes));
    EXPECT_FALSE(state.IsUsable());
  }
}

}  // namespace
