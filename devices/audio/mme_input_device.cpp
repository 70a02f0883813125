/*
 * Records through a ring of wave buffers that the engine polls, with no thread or event of its
 * own. Open queues the whole ring, Start begins recording, and each ReadInput converts one
 * finished interleaved buffer into the engine's planar block and hands it back to the driver. The
 * current index follows the order of queueing, so every requeue must also advance it.
 */
#include "devices/audio/mme_input_device.h"

#include <algorithm>
#include <utility>

#include "devices/audio/audio_status_report.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/streams/audio_block.h"

MmeInputDevice::MmeInputDevice(WaveDriver& driver, std::uint32_t deviceNumber, std::wstring display,
                               std::wstring plain, AudioStatusReport* report)
    : MmeDevice(driver, WaveDirection::Input, deviceNumber, kMmeInputBuffers, std::move(display), std::move(plain),
                report) {
  // Two buffers of latency, 4096 frames at the default size; SetBufferSize keeps the same ratio.
  inputLatency = 2 * kMmeDefaultBufferFrames;
}

MmeInputDevice::~MmeInputDevice() { Close(); }

void MmeInputDevice::SetBufferSize(std::int32_t frames) {
  bufferFrames = frames;
  inputLatency = 2 * frames;
  if (report_ != nullptr) report_->inputLatency.exchange(2 * frames);
}

bool MmeInputDevice::Open(const AudioCycle& engineCycle) {
  if (open || handle_ != nullptr) return false;
  if (!OpenWave(engineCycle, nullptr)) return false;
  ring_.Allocate(BufferBytes());
  bool queued = ring_.PrepareAll(handle_);
  for (std::int32_t i = 0; queued && i < ring_.Count(); ++i) queued = ring_.Queue(handle_, i);
  // The open flag is not set yet, so Close would do nothing here and the wave device is released
  // directly.
  if (!queued) {
    ReleaseWave();
    return false;
  }
  current_ = 0;
  position = 0;
  sampleRate = engineCycle.sampleRate;
  open = true;
  return true;
}

bool MmeInputDevice::Start() { return open && driver_.Start(direction_, handle_); }

void MmeInputDevice::Close() {
  if (!open) return;
  open = false;
  ReleaseWave();
}

// The index advances even if queueing fails; the caller learns of the failure from the result.
bool MmeInputDevice::RequeueCurrent() noexcept {
  const bool queued = ring_.Queue(handle_, current_);
  current_ = ring_.Next(current_);
  return queued;
}

bool MmeInputDevice::ReadInput(const AudioBlock& block) {
  if (!open || !ring_.IsDone(current_)) return false;
  // Buffers finished before the engine could take them (recorded while the
  // output was starting, or during a stall) would keep the input further
  // behind than its latency says for as long as it streams: the newest
  // finished buffer is read, the older ones go back to the driver unread.
  while (ring_.IsDone(ring_.Next(current_)))
    if (!RequeueCurrent()) return false;
  // If buffers 1, 2 and 3 are done with 1 current, 1 and 2 are requeued, 3 is read and 0 becomes
  // current. With all four done the loop still ends, because a requeued buffer no longer counts as
  // done.
  const WaveBuffer& buffer = ring_.Buffer(current_);
  KernelArgs job;
  job.frames = std::min(bufferFrames, block.frames);
  job.channels = std::min(usedInputs, block.channels);
  job.source = buffer.data;
  job.sourceFormat = inputFormat;
  job.sourceExtra = usedInputs;  // interleaved
  job.destination = block.data;
  job.destinationFormat = block.format;
  job.destinationStride = block.channelStride;
  job.destinationExtra = 1;  // planar
  const SampleKernel kernel = SampleKernels().FileConvertKernels[36 + FormatPairIndex(inputFormat, block.format)];
  // Without a kernel or destination the block is left as it was, but the buffer still goes back to
  // the driver.
  if (kernel != nullptr && block.data != nullptr) kernel(job);
  return RequeueCurrent();
}

bool MmeInputDevice::SkipInput() {
  if (!open || !ring_.IsDone(current_)) return false;
  // Drops a single finished buffer, where ReadInput catches up to the newest.
  RequeueCurrent();
  return true;
}
