#pragma once
// A sound with a pattern in every channel, the cache that holds its blocks
// and an exclusive project-lock token, for the sample-data action tests;
// with helpers that read channels back and tell which blocks an edit
// created.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "actions/samples/sample_arithmetic.h"
#include "actions/samples/sample_data_action.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "tests/support/channel_samples.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

using Samples = std::vector<std::int16_t>;

// The 16-bit value of frame i of channel c in a patterned sound.
inline std::int16_t PatternValue(std::int32_t c, std::int64_t i) {
  return std::int16_t(1 + (i * 7 + c * 1000) % 30000);
}

// Frames [at, at + count) of every channel.
inline std::vector<Samples> Slice(const std::vector<Samples>& all, std::int64_t at, std::int64_t count) {
  std::vector<Samples> out;
  for (const Samples& s : all) out.emplace_back(s.begin() + at, s.begin() + at + count);
  return out;
}

class SampleActionTest : public ::testing::Test {
 protected:
  // A 16-bit sound of the layout whose channel c holds PatternValue(c, i).
  Sound& MakeSound(ChannelLayout layout, std::int64_t frames) {
    sound.reset(new Sound(token));
    sound->SetFormat(token, layout, 16, frames);
    for (std::int32_t c = 0; c < sound->GetChannelCount(); ++c) {
      Samples values(static_cast<std::size_t>(frames));
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = PatternValue(c, std::int64_t(i));
      WriteSamples16(token, cache, *sound->GetChannel(c), values);
    }
    return *sound;
  }
  Samples Read(std::int32_t channel) { return ReadSamples16(token, cache, *sound->GetChannel(channel)); }
  std::vector<Samples> ReadAll() {
    std::vector<Samples> all;
    for (std::int32_t c = 0; c < sound->GetChannelCount(); ++c) all.push_back(Read(c));
    return all;
  }

  // A sound of the layout and bits whose channels all hold `values`, given
  // in the storage format's own scale.
  Sound& MakeSoundOf(ChannelLayout layout, std::int32_t bits, const std::vector<double>& values) {
    sound.reset(new Sound(token));
    sound->SetFormat(token, layout, bits, std::int64_t(values.size()));
    for (SoundChannel* channel : sound->Channels()) WriteValues(*channel, values);
    return *sound;
  }
  void WriteValues(SoundChannel& channel, const std::vector<double>& values) {
    sample_arithmetic::WithSampleType(channel.Format(), [&](auto zero) {
      using T = decltype(zero);
      std::vector<T> native(values.begin(), values.end());
      SampleCacheLock hold(cache.Mutex());
      SampleWriteCursor writer;
      writer.Reset(&channel, false);
      writer.Write(token, SampleTransfer{std::int32_t(native.size()), native.data(), channel.Format(), 1});
    });
  }
  // Channel c's samples in the storage format's own scale.
  std::vector<double> Values(std::int32_t c) {
    SoundChannel& channel = *sound->GetChannel(c);
    std::vector<double> values;
    sample_arithmetic::WithSampleType(channel.Format(), [&](auto zero) {
      using T = decltype(zero);
      std::vector<T> native(std::size_t(channel.Length()));
      SampleCacheLock hold(cache.Mutex());
      SampleReadCursor reader;
      reader.Reset(&channel, false);
      reader.Read(token, SampleTransfer{std::int32_t(native.size()), native.data(), channel.Format(), 1});
      values.assign(native.begin(), native.end());
    });
    return values;
  }

  // Every block of every channel of the sound and of the action's saved
  // channels.
  std::set<const SampleBlock*> Blocks(const SampleDataAction* action = nullptr) const {
    std::set<const SampleBlock*> blocks;
    auto add = [&](const SoundChannel& channel) {
      for (const SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) blocks.insert(b);
    };
    for (const SoundChannel* channel : sound->Channels()) add(*channel);
    if (action != nullptr)
      for (const auto& channel : action->SavedChannels()) add(*channel);
    return blocks;
  }
  // How many blocks of the sound and the action were not there `before`.
  std::size_t NewBlocks(const std::set<const SampleBlock*>& before, const SampleDataAction* action = nullptr) const {
    std::size_t count = 0;
    for (const SampleBlock* b : Blocks(action)) count += before.count(b) == 0 ? 1 : 0;
    return count;
  }

  // Pushes the action through the sound's history; returns it.
  template <class T>
  T* Perform(std::unique_ptr<T> action) {
    T* raw = action.get();
    sound->PerformAction(token, std::move(action));
    return raw;
  }
  void Undo() { sound->History().Undo(); }
  void Redo() { sound->History().Redo(); }

  // Open to the tables of cases, which build actions from lambdas.
 public:
  SampleBlockCache cache;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Owned<Sound> sound;
};

}  // namespace tarvik_test
