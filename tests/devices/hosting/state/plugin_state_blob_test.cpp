#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/compression/zlib_compressor.h"
#include "devices/hosting/state/plugin_state.h"
#include "tests/devices/hosting/state/largest_allocation.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian blob pieces for states the tests write by hand.
struct Blob {
  Bytes bytes;
  Blob& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    return *this;
  }
  Blob& F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return I32(std::int32_t(bits));
  }
  Blob& Raw(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  Blob& Text(const char* text) {
    bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
    return *this;
  }
  Blob& Header(std::int32_t kind, std::int32_t parameterCount) { return I32(kind).I32(0x41424344).I32(7).I32(parameterCount); }
};

Bytes Deflate(const Bytes& data) {
  ZlibCompressor compressor;
  EXPECT_TRUE(compressor.Compress(data.data(), data.size()));
  return Bytes(compressor.Output(), compressor.Output() + compressor.CompressedSize());
}

Bytes NoiseBytes(std::size_t size) {
  std::mt19937 random(5);
  Bytes bytes(size);
  for (auto& b : bytes) b = std::uint8_t(random());
  return bytes;
}

PluginState Parsed(const Bytes& blob, const wchar_t* name = L"Given") {
  PluginState state;
  state.Parse(blob.data(), blob.size(), name);
  return state;
}

std::int32_t KindOf(const Bytes& blob) { return blob.size() >= 4 ? std::int32_t(blob[0]) : -1; }

PluginState Program(std::vector<float> values, const char* name = "Lead") {
  PluginState state;
  EXPECT_TRUE(state.InitProgramParameters(0x41424344, 7, name, std::int32_t(values.size())));
  std::copy(values.begin(), values.end(), state.Values());
  return state;
}

PluginState Chunk(bool bank, const Bytes& chunk) {
  PluginState state;
  EXPECT_TRUE(bank ? state.InitBankChunk(0x41424344, 7, 16, 4, std::int64_t(chunk.size()))
                   : state.InitProgramChunk(0x41424344, 7, "Pad", 4, std::int64_t(chunk.size())));
  std::memcpy(state.Chunk(), chunk.data(), chunk.size());
  return state;
}

void ExpectSameState(const PluginState& a, const PluginState& b) {
  ASSERT_EQ(a.IsUsable(), b.IsUsable());
  EXPECT_EQ(a.UniqueId(), b.UniqueId());
  EXPECT_EQ(a.Version(), b.Version());
  EXPECT_EQ(a.IsBank(), b.IsBank());
  EXPECT_EQ(a.ProgramCount(), b.ProgramCount());
  EXPECT_EQ(a.ParameterCount(), b.ParameterCount());
  ASSERT_EQ(a.ChunkSize(), b.ChunkSize());
  if (a.Chunk() != nullptr) {
    ASSERT_NE(b.Chunk(), nullptr);
    EXPECT_EQ(std::memcmp(a.Chunk(), b.Chunk(), std::size_t(a.ChunkSize())), 0);
  }
  if (a.Values() != nullptr) {
    ASSERT_NE(b.Values(), nullptr);
    const std::size_t n = std::size_t(a.ProgramCount()) * std::size_t(a.ParameterCount());
    EXPECT_EQ(std::vector<float>(a.Values(), a.Values() + n), std::vector<float>(b.Values(), b.Values() + n));
  }
  for (std::int32_t i = 0; i < a.ProgramCount(); ++i) EXPECT_STREQ(a.ProgramNameAt(i), b.ProgramNameAt(i)) << i;
}

TEST(PluginStateInit, ShapesProgramsAndBanksAndRefusesImpossibleCounts) {
  PluginState state;
  ASSERT_TRUE(state.InitProgramParameters(1, 2, "A name that is longer than the slot", 3));
  EXPECT_FALSE(state.IsBank());
  EXPECT_EQ(state.ProgramCount(), 1);
  EXPECT_STREQ(state.ProgramNameAt(0), "A name that is longer th");
  EXPECT_EQ(state.GetProgramName(), L"A name that is longer th");
  EXPECT_EQ(state.Chunk(), nullptr);

  ASSERT_TRUE(state.InitBankChunk(1, 2, 8, 3, 100));
  EXPECT_TRUE(state.IsBank());
  EXPECT_FALSE(state.HasNames());
  EXPECT_EQ(state.Values(), nullptr);
  EXPECT_STREQ(state.ProgramNameAt(0), "");

  ASSERT_TRUE(state.InitBankParameters(1, 2, 4, 3));
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(state.ProgramNameAt(i), "");
  state.SetProgramName(4, "out of range");  // ignored
  EXPECT_STREQ(state.ProgramNameAt(4), "");

  EXPECT_FALSE(state.InitProgramParameters(1, 2, "x", 0));
  EXPECT_FALSE(state.InitBankParameters(1, 2, -1, 3));
  EXPECT_FALSE(state.InitBankParameters(1, 2, 0x10000, 0x10000));  // 4 x 2^32 bytes
  // Values at the limit leave no room for the names in the stored body.
  EXPECT_FALSE(state.InitBankParameters(1, 2, 1, std::int32_t(PluginState::kMaxStateBytes / 4)));
  EXPECT_TRUE(state.InitProgramParameters(1, 2, "x", 1 << 10));
  EXPECT_FALSE(state.InitProgramChunk(1, 2, "x", 0, 0));
  EXPECT_FALSE(state.InitBankChunk(1, 2, 1, 0, PluginState::kMaxStateBytes + 1));
  EXPECT_FALSE(state.IsUsable());
  EXPECT_EQ(state.UniqueId(), 0);
}

TEST(PluginStateCopy, IsDeepAndKeepsEveryField) {
  PluginState bank;
  ASSERT_TRUE(bank.InitBankParameters(9, 3, 2, 2));
  std::fill_n(bank.Values(), 4, 0.25f);
  bank.SetProgramName(1, "Second");
  PluginState copy(bank);
  ExpectSameState(bank, copy);
  bank.Values()[0] = 1.0f;
  bank.SetProgramName(1, "Changed");
  EXPECT_EQ(copy.Values()[0], 0.25f);
  EXPECT_STREQ(copy.ProgramNameAt(1), "Second");

  PluginState chunk = Chunk(false, {1, 2, 3});
  copy = chunk;
  ExpectSameState(chunk, copy);
  EXPECT_NE(copy.Chunk(), chunk.Chunk());
}

TEST(PluginStateSerialize, ChoosesTheSmallerFormAndReadsBackTheSameState) {
  std::vector<float> hundredEqual(100, 0.5f);
  PluginState bank;
  ASSERT_TRUE(bank.InitBankParameters(0x41424344, 7, 128, 100));
  std::fill_n(bank.Values(), 128 * 100, 0.75f);
  for (int i = 0; i < 128; ++i) bank.SetProgramName(i, "Program " + std::to_string(i));
  PluginState valuesBank;
  ASSERT_TRUE(valuesBank.InitBankParameters(0x41424344, 7, 2, 1));
  valuesBank.Values()[0] = 0.1f;
  valuesBank.Values()[1] = 0.9f;
  valuesBank.SetProgramName(0, "A");

  struct Case {
    const char* what;
    PluginState state;
    std::int32_t kind;
    std::size_t size;  // 0: not checked
  };
  Case cases[] = {
      {"three values do not compress", Program({0.0f, 0.5f, 1.0f}), 0, 28},
      {"equal values compress", Program(hundredEqual), 2, 0},
      {"noise chunk", Chunk(false, NoiseBytes(300)), 1, 316},
      {"repeating chunk", Chunk(false, Bytes(5000, 7)), 3, 0},
      {"small bank", std::move(valuesBank), 4, 20 + 8 + 2 + 1},
      {"large equal bank", std::move(bank), 6, 0},
      {"noise bank chunk", Chunk(true, NoiseBytes(300)), 5, 320},
      {"repeating bank chunk", Chunk(true, Bytes(5000, 7)), 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes blob = c.state.Serialize();
    EXPECT_EQ(KindOf(blob), c.kind);
    if (c.size != 0) {
      EXPECT_EQ(blob.size(), c.size);
    }
    const PluginState back = Parsed(blob, L"");
    // Programs carry no name in the blob: the caller's name takes its place.
    if (c.state.IsBank()) {
      ExpectSameState(c.state, back);
    } else {
      PluginState expected(c.state);
      expected.SetProgramName(0, "");
      ExpectSameState(expected, back);
    }
    EXPECT_EQ(back.Serialize(), blob);
  }
  EXPECT_TRUE(PluginState().Serialize().empty());
}

TEST(PluginStateParse, ProgramsTakeTheGivenNameCutWithoutSplittingACharacter) {
  const Bytes blob = Program({0.5f}).Serialize();
  EXPECT_STREQ(Parsed(blob, L"Warm").ProgramNameAt(0), "Warm");
  // 23 ASCII letters and a two-byte letter: the letter would end past 24 bytes.
  const PluginState cut = Parsed(blob, L"abcdefghijklmnopqrstuvw\u00e9z");
  EXPECT_STREQ(cut.ProgramNameAt(0), "abcdefghijklmnopqrstuvw");
}

TEST(PluginStateParse, BankNamesAreCutTo24Characters) {
  PluginState bank;
  ASSERT_TRUE(bank.InitBankParameters(1, 1, 2, 1));
  bank.Values()[0] = bank.Values()[1] = 0.0f;
  bank.SetProgramName(0, "Short");
  const Bytes written = bank.Serialize();
  // The same bank with a stored name of 30 characters.
  const Bytes blob = Blob().Header(4, 1).I32(2).F32(0).F32(0).Text("Short").Text("abcdefghijklmnopqrstuvwxyz1234").bytes;
  ASSERT_EQ(KindOf(written), 4);
  const PluginState back = Parsed(blob);
  ASSERT_TRUE(back.IsUsable());
  EXPECT_STREQ(back.ProgramNameAt(0), "Short");
  EXPECT_STREQ(back.ProgramNameAt(1), "abcdefghijklmnopqrstuvwx");
}

TEST(PluginStateParse, LooksOnlyAtTheLowFourBitsOfTheKind) {
  const Bytes values = Blob().F32(0.25f).bytes;
  const PluginState high = Parsed(Blob().Header(0x10000, 1).Raw(values).bytes);
  ASSERT_TRUE(high.IsUsable());
  EXPECT_EQ(high.Values()[0], 0.25f);
  EXPECT_FALSE(Parsed(Blob().Header(8, 1).Raw(values).bytes).IsUsable());
  EXPECT_FALSE(Parsed(Blob().Header(0x1F, 1).Raw(values).bytes).IsUsable());
}

// Blobs that are short, damaged or lie about their sizes: every one gives an
// empty state, reads nothing past its end and allocates nothing it states.
TEST(PluginStateParse, ShortDamagedAndLyingBlobsGiveAnEmptyState) {
  const Bytes chunk(64, 3);
  const Bytes stream = Deflate(chunk);
  Bytes damaged = stream;
  damaged[damaged.size() / 2] ^= 0x55;
  const Bytes bankBody = Blob().F32(1).F32(2).Text("A").Text("B").bytes;
  const Bytes bankStream = Deflate(bankBody);
  const std::int32_t huge = 0x7FFFFFFF;
  const std::int32_t large = 200 << 20;  // within the state limit, far beyond what the stream holds
  struct Case {
    const char* what;
    Bytes blob;
  };
  const Case cases[] = {
      {"header only", Blob().Header(1, 0).bytes},
      {"empty", {}},
      {"values one byte short", Blob().Header(0, 2).F32(1).Raw({0, 0, 0}).bytes},
      {"values one byte long", Blob().Header(0, 1).F32(1).Raw({0}).bytes},
      // 4 x 0x40000001 is 4 in 32 bits: one value present, a billion stated.
      {"value count wraps", Blob().Header(0, 0x40000001).F32(1).bytes},
      {"negative value count", Blob().Header(0, -1).F32(1).bytes},
      {"negative chunk parameter count", Blob().Header(1, -1).Raw(chunk).bytes},
      {"compressed values of the wrong count", Blob().Header(2, 3).Raw(Deflate(Blob().F32(1).F32(2).bytes)).bytes},
      {"compressed values, count wraps", Blob().Header(2, 0x40000002).Raw(Deflate(Blob().F32(1).F32(2).bytes)).bytes},
      {"compressed chunk cut in its size", Blob().Header(3, 0).Raw({64, 0}).bytes},
      {"compressed chunk size larger", Blob().Header(3, 0).I32(65).Raw(stream).bytes},
      {"compressed chunk size smaller", Blob().Header(3, 0).I32(63).Raw(stream).bytes},
      {"compressed chunk size negative", Blob().Header(3, 0).I32(-64).Raw(stream).bytes},
      {"compressed chunk size 2 GiB", Blob().Header(3, 0).I32(huge).Raw(stream).bytes},
      {"compressed chunk size 200 MiB", Blob().Header(3, 0).I32(large).Raw(stream).bytes},
      {"compressed chunk damaged", Blob().Header(3, 0).I32(64).Raw(damaged).bytes},
      {"bank cut in its count", Blob().Header(4, 1).Raw({2, 0}).bytes},
      {"bank values past the end", Blob().Header(4, 2).I32(2).F32(1).F32(2).F32(3).Text("A").bytes},
      {"bank name without terminator", Blob().Header(4, 1).I32(2).F32(1).F32(2).Text("A").Raw({'B'}).bytes},
      {"bank without names", Blob().Header(4, 1).I32(2).F32(1).F32(2).bytes},
      // 4 x 0x10000 x 0x10000 is 0 in 32 bits.
      {"bank value count wraps", Blob().Header(4, 0x10000).I32(0x10000).Text("A").bytes},
      {"bank with no programs", Blob().Header(4, 1).I32(0).F32(1).Text("A").bytes},
      {"bank chunk with a negative count", Blob().Header(5, 0).I32(-2).Raw(chunk).bytes},
      {"bank chunk of no bytes", Blob().Header(5, 0).I32(2).bytes},
      {"compressed bank body 2 GiB", Blob().Header(6, 1).I32(2).I32(huge).Raw(bankStream).bytes},
      {"compressed bank body 200 MiB", Blob().Header(6, 1).I32(2).I32(large).Raw(bankStream).bytes},
      {"compressed bank body negative", Blob().Header(6, 1).I32(2).I32(-1).Raw(bankStream).bytes},
      {"compressed bank names outside the body", Blob().Header(6, 1).I32(3).I32(std::int32_t(bankBody.size())).Raw(bankStream).bytes},
      {"compressed bank chunk 2 GiB", Blob().Header(7, 0).I32(2).I32(huge).Raw(stream).bytes},
      {"compressed bank chunk 200 MiB", Blob().Header(7, 0).I32(2).I32(large).Raw(stream).bytes},
      {"compressed bank chunk size larger", Blob().Header(7, 0).I32(2).I32(65).Raw(stream).bytes},
      {"compressed bank chunk cut in its sizes", Blob().Header(7, 0).I32(2).Raw({64, 0, 0}).bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An exact-size copy, so that a read past the end is caught.
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[c.blob.size() + (c.blob.empty() ? 1 : 0)]);
    std::copy(c.blob.begin(), c.blob.end(), exact.get());
    PluginState state;
    ASSERT_TRUE(state.InitBankChunk(5, 5, 5, 5, 5));
    tarvik_test::ResetLargestAllocation();
    state.Parse(exact.get(), c.blob.size(), L"name");
    // A stated size is never allocated beyond what the bytes can hold.
    EXPECT_LE(tarvik_test::LargestAllocation(), 1032 * c.blob.size() + 65536);
    EXPECT_FALSE(state.IsUsable());
    EXPECT_EQ(state.UniqueId(), 0);
    EXPECT_EQ(state.ProgramCount(), 0);
  }
  // The well-formed relatives of the lying blobs above do read.
  EXPECT_TRUE(Parsed(Blob().Header(3, 0).I32(64).Raw(stream).bytes).IsUsable());
  EXPECT_TRUE(Parsed(Blob().Header(4, 1).I32(2).Raw(bankBody).bytes).IsUsable());
  EXPECT_TRUE(Parsed(Blob().Header(6, 1).I32(2).I32(std::int32_t(bankBody.size())).Raw(bankStream).bytes).IsUsable());
}

// A stream that really inflates past the state limit is refused before it
// is inflated.
TEST(PluginStateParse, RefusesStoredSizesAboveTheStateLimit) {
  const std::size_t limit = std::size_t(PluginState::kMaxStateBytes);
  const Bytes stream = Deflate(Bytes(limit + 1, 0));
  EXPECT_FALSE(Parsed(Blob().Header(7, 0).I32(1).I32(std::int32_t(limit + 1)).Raw(stream).bytes).IsUsable());
  EXPECT_FALSE(Parsed(Blob().Header(3, 0).I32(std::int32_t(limit + 1)).Raw(stream).bytes).IsUsable());
}

}  // namespace
