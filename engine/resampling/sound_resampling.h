#pragma once
// A sound's channels converted to another rate in step, pass by pass: each
// pass reads the next input block of every channel, runs it through that
// channel's converter and leaves the frames it made, so that whoever keeps
// them (a new sound's blocks, or a file) takes them as they come.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/project_lock.h"
#include "engine/resampling/channel_resampler.h"
#include "samples/sample_cursor.h"

class Sound;

// The frames of a sound of `length` frames at `newRate`: the length scaled
// from `sourceRate`, rounded up.
std::int64_t ResampledLength(std::int64_t length, std::int32_t sourceRate, std::int32_t newRate) noexcept;

class SoundResampling {
 public:
  // `format` sets the converter's quality. Not Ready when either rate is
  // not positive or a converter cannot be made.
  SoundResampling(const Sound& source, std::int32_t format, std::int32_t newRate);
  SoundResampling(const SoundResampling&) = delete;
  SoundResampling& operator=(const SoundResampling&) = delete;

  bool Ready() const noexcept { return ready_; }
  std::int64_t Length() const noexcept { return length_; }
  std::int32_t Channels() const noexcept { return std::int32_t(channels_.size()); }
  // Whether the passes have made every frame, or the converters stopped
  // giving any (what is missing then reads as silence).
  bool Finished() const noexcept { return made_ >= length_ || idle_ >= kIdlePasses; }
  // One pass; the caller holds the cache lock. The source's saved blocks go
  // back to their file behind the read. The frames it made (none past the
  // length) are then at Output(c) for every channel.
  std::int32_t Pass(const LockToken& token);
  double* Output(std::int32_t channel) noexcept { return channels_[std::size_t(channel)].output.data(); }

 private:
  static constexpr int kIdlePasses = 64;

  struct Channel {
    SampleReadCursor source;
    std::unique_ptr<ChannelResampler> converter;
    std::vector<double> output;
  };

  std::vector<Channel> channels_;
  std::vector<double> input_;
  std::int64_t sourceLength_ = 0;
  std::int64_t length_ = 0;
  std::int64_t read_ = 0;
  std::int64_t made_ = 0;
  int idle_ = 0;
  bool ready_ = false;
};
