/*
 * Plays through two wave buffers and drives the engine from its own thread. Open pauses the
 * device, queues both buffers as silence and brings the thread up; Start lets playback run. Each
 * finished buffer signals done_, upon which the thread runs one engine cycle, with WriteOutput
 * filling the current buffer, and queues that buffer again. Close stops the thread before it
 * touches the wave device or the ring.
 */
#include "devices/audio/mme_output_device.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/platform/clock.h"
#include "core/platform/thread_services.h"
#include "devices/audio/audio_status_report.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/streams/audio_block.h"

namespace {

// How long Open waits for the output thread to come up.
constexpr int kThreadStartWaitMs = 5000;

}  // namespace

MmeOutputDevice::MmeOutputDevice(WaveDriver& driver, std::uint32_t deviceNumber, std::wstring display,
                                 std::wstring plain, AudioStatusReport* report)
    : MmeDevice(driver, WaveDirection::Output, deviceNumber, kMmeOutputBuffers, std::move(display), std::move(plain),
                report),
      thread_(&MmeOutputDevice::RunOutputThread, this) {
  // Three buffers of lead, 6144 frames at the default size, against one buffer of output latency.
  leadFrames = 3 * kMmeDefaultBufferFrames;
  outputLatency = kMmeDefaultBufferFrames;
}

MmeOutputDevice::~MmeOutputDevice() {
  Close();
  thread_.Stop();
}

void MmeOutputDevice::SetBufferSize(std::int32_t frames) {
  bufferFrames = frames;
  leadFrames = 3 * frames;
  outputLatency = frames;
  if (report_ != nullptr) {
    report_->outputLatency.exchange(frames);
    report_->SetBufferSize(frames);
  }
}

bool MmeOutputDevice::Open(const AudioCycle& engineCycle) {
  if (open || handle_ != nullptr) return false;
  if (!OpenWave(engineCycle, &done_)) return false;
  // Paused before anything is queued, so that the silent buffers do not start playing until Start.
  if (!driver_.Pause(direction_, handle_)) {
    ReleaseWave();
    return false;
  }
  ring_.Allocate(BufferBytes());  // zeroed: the first two buffers play silence
  // Set before the steps that can fail, because Close returns at once unless it is set and the
  // failure path below relies on it.
  open = true;
  position = 0;
  current_ = 0;
  sampleRate = engineCycle.sampleRate;
  cyclesRun_.store(0, std::memory_order_relaxed);
  lateBuffers_.store(0, std::memory_order_relaxed);
  // Clears a signal left from before, as the thread takes its first wake-up to mean a finished
  // buffer.
  done_.Reset();
  bool ready = thread_.Start() && ring_.PrepareAll(handle_);
  for (std::int32_t i = 0; ready && i < ring_.Count(); ++i) ready = ring_.Queue(handle_, i);
  // Polls in steps of one millisecond, at most 5000 times, and stops early once the thread runs.
  for (int waited = 0; ready && !thread_.IsRunning() && waited < kThreadStartWaitMs; ++waited) SleepMilliseconds(1);
  if (!ready || !thread_.IsRunning()) {
    Close();
    return false;
  }
  return true;
}

bool MmeOutputDevice::Start() { return open && driver_.Start(direction_, handle_); }

void MmeOutputDevice::Close() {
  if (!open) return;
  open = false;
  // The thread uses the handle and the buffers, so it must end before both are released.
  thread_.Stop();
  ReleaseWave();
}

void MmeOutputDevice::WriteOutput(const AudioBlock& block) {
  WaveBuffer& buffer = ring_.Buffer(current_);
  if (buffer.data == nullptr) return;
  const std::int32_t frames = std::min(bufferFrames, block.frames);
  const std::int32_t channels = std::min(usedOutputs, block.channels);
  const SampleKernel kernel = SampleKernels().FileConvertKernels[36 + FormatPairIndex(block.format, outputFormat)];
  // A block that does not cover the whole buffer needs the rest zeroed first: a mono block on a
  // stereo device leaves the second channel silent. A full block skips the clearing.
  if (block.silent != 0 || block.data == nullptr || kernel == nullptr || frames < bufferFrames ||
      channels < usedOutputs) {
    std::memset(buffer.data, 0, buffer.bytes);
    if (block.silent != 0 || block.data == nullptr || kernel == nullptr) return;
  }
  KernelArgs job;
  job.frames = frames;
  job.channels = channels;
  job.source = block.data;
  job.sourceFormat = block.format;
  job.sourceStride = block.channelStride;
  job.sourceExtra = 1;  // planar
  job.destination = buffer.data;
  job.destinationFormat = outputFormat;
  job.destinationExtra = usedOutputs;  // interleaved
  kernel(job);
}

void MmeOutputDevice::RunOutputThread(void* device, Thread& thread) {
  static_cast<MmeOutputDevice*>(device)->RunOutput(thread);
}

void MmeOutputDevice::Requeue() noexcept {
  ring_.Queue(handle_, current_);
  current_ = ring_.Next(current_);
}

void MmeOutputDevice::MarkLate() noexcept {
  bufferSkipped = true;
  lateBuffers_.fetch_add(1, std::memory_order_relaxed);
}

void MmeOutputDevice::RunCycle() noexcept {
  // Milliseconds scaled to nanoseconds, so the value moves in steps of 1000000.
  bufferTime = MillisecondTime64() * 1000000;
  cycle.Run(bufferFrames);
  position += bufferFrames;
  cyclesRun_.fetch_add(1, std::memory_order_relaxed);
  // Comes last because the cycle writes to the buffer at current_, which Requeue moves on.
  Requeue();
}

void MmeOutputDevice::RunOutput(Thread& thread) noexcept {
  SetCurrentThreadPriority(ThreadPriority::TimeCritical);
  // The two silent buffers queued at Open go back unprocessed as they
  // finish; the current buffer follows the order they were queued in.
  if (thread.Wait(&done_, WaitableEvent::kInfinite) != &done_) return;
  // Normally only buffer 0 is done here and buffer 1 becomes current. If 1 has finished too, it
  // counts as late and is requeued as well.
  if (ring_.IsDone(current_)) {
    Requeue();
    if (ring_.IsDone(current_)) {
      MarkLate();
      Requeue();
    }
  }
  while (thread.Wait(&done_, WaitableEvent::kInfinite) == &done_) {
    // The event resets itself and can merge two completions into one signal, so the buffer's own
    // state decides whether there is work.
    if (!ring_.IsDone(current_)) continue;
    RunCycle();
    if (!ring_.IsDone(current_)) continue;
    // The device ran dry: the other buffer finished before this one was
    // handed over.
    MarkLate();
    RunCycle();
    // Limited to one pass round the ring, so the thread gets back to waiting; these buffers are
    // requeued without a cycle.
    for (std::int32_t i = 0; i < ring_.Count() && ring_.IsDone(current_); ++i) {
      MarkLate();
      Requeue();
    }
  }
}
