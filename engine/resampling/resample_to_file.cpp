/*
 * Saves a converted sound without storing its samples in one: an empty Sound supplies the layout,
 * format and length, and SaveFile is handed ResampledRuns as its sample source. Next hands on what
 * is left of the last pass, runs another when that is used up, and converts the float64 frames
 * into one planar buffer.
 */
#include "engine/resampling/resample_to_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "engine/resampling/sound_resampling.h"
#include "model/sounds/sound.h"
#include "samples/planar_sample_source.h"
#include "samples/sample_block_cache.h"

namespace {

// The conversion's frames in the new sound's sample format, run after run
// through one reused buffer, as its blocks would have held them.
class ResampledRuns final : public PlanarSampleSource {
 public:
  ResampledRuns(SoundResampling& resampling, std::int32_t format)
      : resampling_(resampling),
        format_(format),
        bytes_(BytesPerSample(format)),
        convert_(SampleKernels().FileConvertKernels[36 + FormatPairIndex(kFloat64, format)]) {}

  // Fills `frames` frames per channel whatever the pass sizes: with 1000 left over and 1500 asked,
  // those 1000 go first, then a pass of 600 gives the other 500 and leaves 100. The next call
  // overwrites the buffer.
  const std::uint8_t* Next(const LockToken& token, std::int32_t frames) override {
    const std::size_t stride = std::size_t(frames) * std::size_t(bytes_);
    // The stride only grows, so a shorter run keeps the wider channel spacing; channels lie
    // Stride() bytes apart, not `frames` samples.
    if (stride > stride_) {
      stride_ = stride;
      buffer_.assign(stride_ * std::size_t(resampling_.Channels()), 0);
    }
    for (std::int32_t filled = 0; filled < frames;) {
      if (left_ == 0) {
        if (resampling_.Finished()) {
          // What the converters never gave reads as silence.
          for (std::int32_t c = 0; c < resampling_.Channels(); ++c)
            std::memset(At(c, filled), 0, std::size_t(frames - filled) * std::size_t(bytes_));
          break;
        }
        // The lock covers just this pass and is released by the `continue`, before any frames are
        // converted. A pass that made none leaves left_ at 0, so the loop tries again until
        // Finished.
        SampleBlockCache* cache = SampleBlockCache::Current();
        std::optional<SampleCacheLock> hold;
        if (cache != nullptr) hold.emplace(cache->Mutex());
        left_ = resampling_.Pass(token);
        taken_ = 0;
        continue;
      }
      const std::int32_t run = std::min(left_, frames - filled);
      for (std::int32_t c = 0; c < resampling_.Channels(); ++c) {
        KernelArgs args;
        args.frames = run;
        args.source = resampling_.Output(c) + taken_;
        args.sourceFormat = kFloat64;
        args.sourceExtra = 1;
        args.destination = At(c, filled);
        args.destinationFormat = format_;
        convert_(args);
      }
      taken_ += run;
      left_ -= run;
      filled += run;
    }
    return buffer_.data();
  }
  std::size_t Stride() const noexcept override { return stride_; }

 private:
  std::uint8_t* At(std::int32_t channel, std::int32_t frame) noexcept {
    return buffer_.data() + std::size_t(channel) * stride_ + std::size_t(frame) * std::size_t(bytes_);
  }

  SoundResampling& resampling_;
  std::int32_t format_;
  std::int32_t bytes_;
  SampleKernel convert_;
  std::vector<std::uint8_t> buffer_;
  std::size_t stride_ = 0;
  // The frames of the last pass not handed on yet, after the first `taken_`.
  std::int32_t left_ = 0;
  std::int32_t taken_ = 0;
};

}  // namespace

FileStatus ResampleSoundToFile(LockToken& token, const Sound& source, std::int32_t format, std::int32_t newRate,
                               const std::wstring& path, std::int64_t* frames) {
  SoundResampling resampling(source, format, newRate);
  if (!resampling.Ready()) return kFileFailed;
  // The new sound only gives the file its shape: its blocks stay empty.
  auto* shape = new Sound(token);
  shape->SetFormat(token, source.GetLayout(), source.GetBits(), resampling.Length());
  shape->SetSampleRate(token, newRate);
  FileStatus status = kFileFailed;
  if (shape->GetChannelCount() == resampling.Channels()) {
    // The options keep only a pointer to the runs, and the runs a reference to the resampling, so
    // both must outlive SaveFile.
    ResampledRuns runs(resampling, shape->GetSampleFormat());
    SoundWriteOptions options;
    options.samples = &runs;
    status = shape->SaveFile(token, path, options);
  }
  if (frames != nullptr) *frames = resampling.Length();
  shape->Delete(token);
  return status;
}
