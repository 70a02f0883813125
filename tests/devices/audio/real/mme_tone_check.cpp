// Plays a 997 Hz tone through the real MME devices for the capture check
// under Wine with a private PulseAudio server.
//
//   mme_tone_check list
//       the MME device list; opens the first input device and reads blocks
//   mme_tone_check play SECONDS FRAMES RATE...
//       the tone through MmeOutputDevice at each rate, with a second of
//       silence between, then through the audio engine (a tone node into
//       its master, the device pair opened by the engine) at the last rate,
//       then through the plain WinMM control player
//   mme_tone_check analyse CAPTURE.raw RATE SECONDS EXPECTED-SEGMENTS
//       finds the segments of a mono 16-bit capture and judges them
//
// Each played segment prints one line "segment KIND RATE FRAMES late=N".

#include <windows.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/thread_services.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/audio_status_report.h"
#include "devices/audio/mme_device_factory.h"
#include "devices/audio/mme_device_list.h"
#include "devices/audio/mme_output_device.h"
#include "devices/audio/wave_driver.h"
#include "engine/cycle/audio_engine.h"
#include "engine/streams/audio_block.h"
#include "engine/streams/stream_buffer.h"
#include "tests/devices/audio/planar_block.h"
#include "tests/devices/audio/real/tone_analysis.h"

namespace {

constexpr double kFrequency = 997.0;
constexpr double kAmplitude = 0.5;
constexpr double kTwoPi = 6.283185307179586;

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// The engine's part for this check: each cycle writes the next stretch of
// the tone (silence once it is over) and counts the buffers the device
// reports late.
struct ToneCycle {
  ToneCycle(AudioDevice& device, std::int32_t frames, std::int32_t rate, double seconds)
      : device(device),
        tone(frames, 2),
        samples(tone.samples),
        block(tone.block),
        heard(frames, 2),
        toneFrames(std::int64_t(seconds * rate)),
        step(kTwoPi * kFrequency / rate) {}

  // The sink's monitor, read once per cycle as the engine reads its input:
  // the first sound heard there gives the measured latency.
  void Listen(AudioDevice* monitorDevice) { monitor = monitorDevice; }

  void ReadMonitor() noexcept {
    if (monitor == nullptr || firstHeard >= 0 || !monitor->ReadInput(heard.block)) return;
    for (std::int32_t i = 0; i < heard.block.frames; ++i)
      if (std::fabs(heard.samples[std::size_t(i)]) > 0.01f) {
        firstHeard = monitorFrames + i;
        break;
      }
    monitorFrames += heard.block.frames;
  }

  static void Process(void* user, std::int32_t frames) noexcept {
    auto* self = static_cast<ToneCycle*>(user);
    self->ReadMonitor();
    if (self->device.bufferSkipped) {
      ++self->late;
      self->device.bufferSkipped = false;
    }
    self->block.silent = self->written >= self->toneFrames ? 1 : 0;
    if (self->block.silent == 0) {
      for (std::int32_t i = 0; i < frames; ++i) {
        const float v = self->written + i < self->toneFrames ? float(kAmplitude * std::sin(self->phase)) : 0.0f;
        self->samples[std::size_t(i)] = v;
        self->samples[std::size_t(frames + i)] = v;
        self->phase += self->step;
        if (self->phase > kTwoPi) self->phase -= kTwoPi;
      }
    }
    self->written += frames;
    self->device.WriteOutput(self->block);
  }

  AudioDevice& device;
  tarvik_test::PlanarFloatBlock tone;
  std::vector<float>& samples;
  AudioBlock& block;
  tarvik_test::PlanarFloatBlock heard;
  std::int64_t toneFrames;
  double step;
  double phase = 0.0;
  std::int64_t written = 0;
  int late = 0;
  AudioDevice* monitor = nullptr;
  std::int64_t monitorFrames = 0;
  std::int64_t firstHeard = -1;
};

// The input entry of the sink's monitor, or -1.
std::int32_t MonitorEntry(const MmeDeviceList& list) {
  for (std::int32_t i = 0; i < list.InputCount(); ++i)
    if (list.Entry(i).plainName.find(L"Monitor") != std::wstring::npos) return i;
  return -1;
}

int PlayThroughDevice(const MmeDeviceList& list, std::int32_t rate, std::int32_t frames, double seconds) {
  if (list.Count() == list.InputCount()) {
    std::printf("no MME output device\n");
    return 1;
  }
  auto device = CreateMmeDevice(list, list.Entry(list.InputCount()).displayName);
  auto& out = static_cast<MmeOutputDevice&>(*device);
  out.SetBufferSize(frames);
  if (!out.SelectChannels(ChannelMask{}, ChannelMask::FirstChannels(2))) return 1;
  ToneCycle tone(out, frames, rate, seconds);
  AudioCycle cycle;
  cycle.sampleRate = rate;
  cycle.process = &ToneCycle::Process;
  cycle.user = &tone;
  std::unique_ptr<AudioDevice> monitor;
  if (const std::int32_t entry = MonitorEntry(list); entry >= 0) {
    monitor = CreateMmeDevice(list, list.Entry(entry).displayName);
    monitor->SetBufferSize(frames);
    if (!monitor->SelectChannels(ChannelMask::FirstChannels(2), ChannelMask{}) || !monitor->Open(cycle)) monitor.reset();
  }
  if (!out.Open(cycle)) {
    std::printf("the output device did not open at %d Hz\n", rate);
    return 1;
  }
  if (monitor != nullptr && monitor->Start()) tone.Listen(monitor.get());
  if (!out.Start()) {
    std::printf("the output device did not start at %d Hz\n", rate);
    return 1;
  }
  // The tone, then the buffers still queued, then some quiet.
  SleepMilliseconds(std::uint32_t(seconds * 1000.0) + std::uint32_t(4000.0 * frames / rate) + 300);
  out.Close();
  if (monitor != nullptr) monitor->Close();
  std::printf("segment device %d %d late=%lld cycles=%lld bits=%d output-latency=%d lead=%d heard-after=%lld\n", rate,
              frames, static_cast<long long>(out.LateBuffers()), static_cast<long long>(out.CyclesRun()),
              out.outputBits, out.outputLatency, out.leadFrames, static_cast<long long>(tone.firstHeard));
  return 0;
}

// The tone as a node of the engine's graph, on both channels of the master.
class ToneNode : public StreamBuffer {
 public:
  ToneNode(std::int32_t frames, std::int32_t rate, double seconds)
      : StreamBuffer(kFloat32, kLayoutStereo), samples_(std::size_t(2 * frames)), toneFrames_(std::int64_t(seconds * rate)),
        step_(kTwoPi * kFrequency / rate) {}

  bool Process(const PullRequest& request) noexcept override {
    const AudioBlock& d = *request.destination;
    const std::int32_t frames = std::int32_t(samples_.size() / 2);
    if (d.position >= toneFrames_ || d.frames > frames) return true;
    for (std::int32_t i = 0; i < d.frames; ++i) {
      const float v = d.position + i < toneFrames_ ? float(kAmplitude * std::sin(phase_)) : 0.0f;
      samples_[std::size_t(i)] = v;
      samples_[std::size_t(frames + i)] = v;
      phase_ += step_;
      if (phase_ > kTwoPi) phase_ -= kTwoPi;
    }
    KernelArgs args;
    args.frames = d.frames;
    args.source = samples_.data() + std::size_t(request.sourceFirstChannel) * std::size_t(frames);
    args.sourceFormat = kFloat32;
    args.sourceStride = static_cast<std::uint32_t>(4 * frames);
    Mix(args, 0, request, nullptr, nullptr);
    return true;
  }

 private:
  std::vector<float> samples_;
  std::int64_t toneFrames_;
  double step_;
  double phase_ = 0.0;
};

// The engine's own cycle on the real device pair: the monitor as input (the
// engine skips it, having no input ring), the output device, a tone node
// into the master on both channels.
int PlayThroughEngine(const MmeDeviceList& list, std::int32_t rate, std::int32_t frames, double seconds) {
  auto device = CreateMmeDevice(list, list.Entry(list.InputCount()).displayName);
  auto& out = static_cast<MmeOutputDevice&>(*device);
  out.SetBufferSize(frames);
  if (!out.SelectChannels(ChannelMask{}, ChannelMask::FirstChannels(2))) return 1;
  std::unique_ptr<AudioDevice> monitor;
  if (const std::int32_t entry = MonitorEntry(list); entry >= 0) {
    monitor = CreateMmeDevice(list, list.Entry(entry).displayName);
    monitor->SetBufferSize(frames);
    if (!monitor->SelectChannels(ChannelMask::FirstChannels(2), ChannelMask{})) monitor.reset();
  }
  ToneNode tone(frames, rate, seconds);
  StreamBuffer master(kFloat32, kLayoutStereo);
  StreamBufferSettings settings;
  settings.sampleRate = rate;
  settings.blockSize = frames;
  if (!master.Configure(settings) || !master.Connect(&tone, 0, kLayoutStereo, 0, kLayoutStereo)) return 1;
  AudioStatusReport report;
  auto engine = std::make_unique<AudioEngine>(&report);
  if (!engine->OpenDevicePair(monitor.get(), &out, rate, true)) {
    std::printf("the engine did not open the device pair at %d Hz\n", rate);
    return 1;
  }
  engine->SetMaster(&master);
  if ((monitor != nullptr && !monitor->Start()) || !out.Start()) {
    std::printf("the engine's devices did not start at %d Hz\n", rate);
    return 1;
  }
  SleepMilliseconds(std::uint32_t(seconds * 1000.0) + std::uint32_t(4000.0 * frames / rate) + 300);
  // The engine counts the device's late buffers as output skips: the same
  // events as the device's own count.
  const std::int64_t late = out.LateBuffers();
  const std::int64_t cycles = out.CyclesRun();
  engine.reset();  // closes the devices
  std::printf("segment device-engine %d %d late=%lld cycles=%lld bits=%d output-latency=%d lead=%d heard-after=-1 "
              "skips=%d reentries=%d\n",
              rate, frames, static_cast<long long>(late), static_cast<long long>(cycles), out.outputBits,
              out.outputLatency, out.leadFrames, report.counters.outputBufferSkips.load(),
              report.counters.callbackReentries.load());
  return 0;
}

// The control: a plain WinMM player with eight 4,096-frame buffers.
int PlayThroughControl(std::int32_t rate, double seconds) {
  constexpr int kBuffers = 8;
  constexpr int kFrames = 4096;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = DWORD(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = DWORD(rate) * 4;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HWAVEOUT wave = nullptr;
  if (waveOutOpen(&wave, WAVE_MAPPER, &format, DWORD_PTR(event), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    std::printf("the control player did not open\n");
    return 1;
  }
  std::vector<std::int16_t> data(std::size_t(kBuffers) * kFrames * 2);
  WAVEHDR headers[kBuffers] = {};
  const std::int64_t toneFrames = std::int64_t(seconds * rate);
  std::int64_t written = 0;
  double phase = 0.0;
  const double step = kTwoPi * kFrequency / rate;
  int late = 0;
  auto fill = [&](int b) {
    std::int16_t* p = data.data() + std::size_t(b) * kFrames * 2;
    for (int i = 0; i < kFrames; ++i, ++written) {
      const double v = written < toneFrames ? kAmplitude * std::sin(phase) : 0.0;
      p[2 * i] = p[2 * i + 1] = std::int16_t(std::lround(v * 32767.0));
      phase += step;
      if (phase > kTwoPi) phase -= kTwoPi;
    }
    headers[b].dwFlags &= ~DWORD(WHDR_DONE);
    waveOutWrite(wave, &headers[b], sizeof(WAVEHDR));
  };
  for (int b = 0; b < kBuffers; ++b) {
    headers[b].lpData = reinterpret_cast<LPSTR>(data.data() + std::size_t(b) * kFrames * 2);
    headers[b].dwBufferLength = kFrames * 4;
    waveOutPrepareHeader(wave, &headers[b], sizeof(WAVEHDR));
    fill(b);
  }
  const std::int64_t endFrames = toneFrames + std::int64_t(kBuffers) * kFrames;
  int next = 0;
  while (written < endFrames) {
    WaitForSingleObject(event, 1000);
    int done = 0;
    while ((headers[next].dwFlags & WHDR_DONE) != 0 && written < endFrames) {
      fill(next);
      next = (next + 1) % kBuffers;
      ++done;
    }
    if (done == kBuffers) ++late;
  }
  SleepMilliseconds(std::uint32_t(1000.0 * kBuffers * kFrames / rate) + 300);
  waveOutReset(wave);
  for (auto& h : headers) waveOutUnprepareHeader(wave, &h, sizeof(WAVEHDR));
  waveOutClose(wave);
  CloseHandle(event);
  std::printf("segment control %d %d late=%d\n", rate, kFrames, late);
  return 0;
}

int List(const MmeDeviceList& list) {
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const MmeDeviceEntry& e = list.Entry(i);
    std::printf("device %d: %s (number %u, in %d, out %d, rates", i, Narrow(e.displayName).c_str(), e.deviceNumber,
                e.inputs, e.outputs);
    for (auto r : e.rates) std::printf(" %d", r);
    std::printf(")\n");
  }
  if (list.InputCount() == 0) {
    std::printf("no MME input device\n");
    return 1;
  }
  auto device = CreateMmeDevice(list, list.Entry(0).displayName);
  device->SetBufferSize(1024);
  if (!device->SelectChannels(ChannelMask::FirstChannels(2), ChannelMask{})) return 1;
  if (!device->Open(AudioCycle{48000.0}) || !device->Start()) {
    std::printf("the input device did not open\n");
    return 1;
  }
  tarvik_test::PlanarFloatBlock read(1024, 2);
  int blocks = 0;
  for (int waited = 0; waited < 3000 && blocks < 8; ++waited) {
    if (device->ReadInput(read.block)) {
      ++blocks;
    } else {
      SleepMilliseconds(1);
    }
  }
  device->Close();
  std::printf("input blocks read: %d\n", blocks);
  return blocks >= 8 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "analyse" && argc == 6)
    return tone_check::ReportCapture(argv[2], std::atoi(argv[3]), std::atof(argv[4]), std::size_t(std::atoi(argv[5])));
  MmeDeviceList list(SystemWaveDriver(), AudioManager::StandardRates());
  if (mode == "list") return List(list);
  if (mode == "play" && argc >= 5) {
    const double seconds = std::atof(argv[2]);
    const std::int32_t frames = std::atoi(argv[3]);
    for (int i = 4; i < argc; ++i) {
      if (PlayThroughDevice(list, std::atoi(argv[i]), frames, seconds) != 0) return 1;
      SleepMilliseconds(1000);
    }
    if (PlayThroughEngine(list, std::atoi(argv[argc - 1]), frames, seconds) != 0) return 1;
    SleepMilliseconds(1000);
    return PlayThroughControl(std::atoi(argv[argc - 1]), seconds);
  }
  std::fprintf(stderr, "usage: mme_tone_check list | play SECONDS FRAMES RATE... | analyse FILE RATE SECONDS SEGMENTS\n");
  return 2;
}
