// The interleaved sample data of every file width, for channel counts with
// and without a loop of their own, over pass and block boundaries and past
// the channels' end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/kernels/sample_format.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "samples/sound_channel.h"
#include "storage/soundfiles/sample_data_writer.h"
#include "storage/soundfiles/sound_file_format.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class SampleDataWriterTest : public ModelTest {
 protected:
  // The samples of channel c in the blocks' own format: distinct bytes in
  // every sample for integers, ordinary values for floats.
  static std::vector<std::uint8_t> ChannelBytes(std::int32_t format, std::int32_t c, std::int64_t frames) {
    const auto width = std::size_t(BytesPerSample(format));
    std::vector<std::uint8_t> bytes(std::size_t(frames) * width);
    for (std::int64_t i = 0; i < frames; ++i) {
      std::uint8_t* p = bytes.data() + std::size_t(i) * width;
      if (format == kFloat32) {
        const float v = float(i % 1000) * 0.001f - 0.5f + float(c);
        std::memcpy(p, &v, 4);
      } else if (format == kFloat64) {
        const double v = double(i % 1000) * 0.001 - 0.5 + double(c);
        std::memcpy(p, &v, 8);
      } else {
        const std::uint64_t v = (std::uint64_t(c) + 1) * 0x0103050709ull * (std::uint64_t(i) + 7);
        std::memcpy(p, &v, width);
      }
    }
    return bytes;
  }

  SampleBlockCache cache;
  TempFolder folder;
};

TEST_F(SampleDataWriterTest, SamplesGoOutInterleavedInTheFileWidth) {
  struct Case {
    std::int32_t bits;
    bool unsigned8;
  };
  const Case cases[] = {{8, true}, {8, false}, {16, false}, {20, false}, {24, false}, {32, false}, {-32, false},
                        {-64, false}};
  constexpr std::int64_t kLength = 40000;  // several passes of the buffer
  constexpr std::int64_t kFrom = 5;
  constexpr std::int64_t kPastEnd = 7;
  for (const Case& k : cases) {
    for (const std::int32_t channels : {1, 3, 10}) {
      SCOPED_TRACE(testing::Message() << "bits " << k.bits << (k.unsigned8 ? " unsigned" : "") << ", channels "
                                      << channels);
      const std::int32_t format = FormatFromBits(k.bits);
      const auto width = std::size_t(BytesPerSample(format));
      const auto bytes = std::size_t(FileBytesPerSample(k.bits));
      Owned<Sound> sound(new Sound(token));
      sound->SetFormat(token, channel_layout::LayoutForChannels(channels), k.bits, kLength);
      std::vector<std::vector<std::uint8_t>> samples;
      SoundWriteRange range;
      range.from = kFrom;
      range.frames = kLength - kFrom + kPastEnd;
      for (std::int32_t c = 0; c < channels; ++c) {
        samples.push_back(ChannelBytes(format, c, kLength));
        SampleCacheLock hold(cache.Mutex());
        SampleWriteCursor writer;
        writer.Reset(sound->GetChannel(c), false);
        writer.Write(token, SampleTransfer{std::int32_t(kLength), samples.back().data(), format, 1});
        range.channels.push_back(sound->GetChannel(c));
      }

      std::string expected;
      for (std::int64_t f = kFrom; f < kFrom + range.frames; ++f) {
        for (std::int32_t c = 0; c < channels; ++c) {
          if (f >= kLength) {
            expected.append(bytes, k.unsigned8 ? '\x80' : '\0');
            continue;
          }
          const std::uint8_t* p = samples[std::size_t(c)].data() + std::size_t(f) * width;
          if (k.unsigned8) {
            expected.push_back(char(p[0] ^ 0x80));
          } else {
            // 24-bit samples are the top three bytes of the blocks' int32s.
            expected.append(reinterpret_cast<const char*>(p) + (width - bytes), bytes);
          }
        }
      }

      const std::wstring path = folder.Path(L"data.raw");
      {
        FileHandle file(path);
        ASSERT_EQ(file.Create(0), kFileOk);
        SampleWriteRequest request;
        request.range = &range;
        request.bits = k.bits;
        request.unsigned8 = k.unsigned8;
        ASSERT_EQ(WriteInterleavedSamples(token, file, request), kFileOk);
        ASSERT_EQ(file.Close(), kFileOk);
      }
      const std::string written = ReadFileBytes(path);
      ASSERT_EQ(written.size(), expected.size());
      EXPECT_TRUE(written == expected) << "first difference at byte "
                                       << std::mismatch(written.begin(), written.end(), expected.begin()).first -
                                              written.begin();
    }
  }
}

}  // namespace
