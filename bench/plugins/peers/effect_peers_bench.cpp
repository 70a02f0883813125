// The three effects against the tools a user would pick instead, on the same
// input in the same run: 20 s of stereo 44.1 kHz (tones and noise, a 32-bit
// float WAVE file for the tools), each round our effect through the test
// host in 512-frame blocks, then the tool, then `sox IN OUT` (the tool's
// file reading and writing alone, roughly):
//
// - Fenwa, six parametric bands and one, against sox `equalizer` with the
//   same centres, gains and octave widths; ns_per_band_sample is the time
//   per band and channel-sample (goal: 1 or less);
// - Ambrel's default program against sox `reverb` with its defaults (goal:
//   vs_peer 2 or more);
// - Tolvo at +3 semitones against SoundTouch's soundstretch -pitch=3 (goal:
//   vs_peer 1.5 or more) and Rubber Band's CLI.
//
// vs_peer is the tool's processor time over ours, vs_peer_wall the same on
// wall time, vs_peer_effect the tool's time less the copy's over ours (what
// the tool's processing alone costs, as far as a copy measures its I/O).
// Processor time is what a loaded machine distorts least; run pinned to one
// core (taskset -c N) so that the tools' threads share it as ours do.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/ambrel/effect/reverb_effect.h"
#include "plugins/base/effect_entry.h"
#include "plugins/fenwa/eq_effect.h"
#include "plugins/tolvo/effect/pitch_effect.h"
#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/wav_file.h"

namespace {

namespace fs = std::filesystem;

constexpr float kRate = 44100.0f;
constexpr int kSeconds = 20;
constexpr int kBlock = 512;

struct Timing {
  double wall = 0;
  double cpu = 0;
};

double CpuSeconds(int who) {
  rusage u{};
  ::getrusage(who, &u);
  const auto seconds = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

template <class Job>
void Time(Timing& timing, int who, Job job) {
  const double cpu = CpuSeconds(who);
  const auto start = std::chrono::steady_clock::now();
  job();
  timing.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.cpu += CpuSeconds(who) - cpu;
}

// The input, in the plug-ins' float blocks and as a file for the tools.
struct PeerInput {
  PeerInput() {
    directory = fs::temp_directory_path() / ("tarvik-effect-peers-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    AudioClip clip;
    clip.sampleRate = kRate;
    const std::size_t frames = std::size_t(kRate) * kSeconds;
    clip.channels.assign(2, std::vector<double>(frames));
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double t = double(i) / kRate;
      const double tone = 0.2 * std::sin(2 * M_PI * 220 * t) + 0.1 * std::sin(2 * M_PI * 1375 * t);
      const double hiss = 0.05 * ((noise >> 8) / 8388608.0 - 1.0);
      clip.channels[0][i] = tone + hiss;
      clip.channels[1][i] = 0.8 * tone - hiss;
    }
    for (int c = 0; c < 2; ++c) {
      samples[c].assign(clip.channels[c].begin(), clip.channels[c].end());
      output[c].assign(frames, 0.0f);
    }
    std::string error;
    if (!WriteWavFile(In(), clip, error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  ~PeerInput() {
    std::error_code ignored;
    fs::remove_all(directory, ignored);
  }

  std::string In() const { return (directory / "in.wav").string(); }
  std::string Out() const { return (directory / "out.wav").string(); }
  std::size_t Frames() const { return samples[0].size(); }

  fs::path directory;
  std::vector<float> samples[2];
  std::vector<float> output[2];
};

PeerInput& Input() {
  static PeerInput input;
  return input;
}

// The whole input through the plug-in, block by block.
void RunOurs(HostedPlugin& plugin, PeerInput& input) {
  for (std::size_t done = 0; done < input.Frames(); done += kBlock) {
    const int n = int(std::min<std::size_t>(kBlock, input.Frames() - done));
    float* in[] = {input.samples[0].data() + done, input.samples[1].data() + done};
    float* out[] = {input.output[0].data() + done, input.output[1].data() + done};
    plugin.Process(in, out, n);
  }
  benchmark::DoNotOptimize(input.output[0].data());
}

bool RunTool(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The command line of a tool: its name and options before the two files,
// its effect after them.
struct Tool {
  std::string before, after;
};

// Rounds of ours, the tool and the copy, interleaved; the counters above.
void AgainstTool(benchmark::State& state, HostedPlugin& plugin, const Tool& tool, double workPerFrame = 1) {
  PeerInput& input = Input();
  const std::string files = " '" + input.In() + "' '" + input.Out() + "'";
  const std::string command = tool.before + files + tool.after;
  RunOurs(plugin, input);  // warm: caches, and a room the worker computes
  Timing ours, peer, copy;
  for (auto _ : state) {
    Time(ours, RUSAGE_SELF, [&] { RunOurs(plugin, input); });
    Time(peer, RUSAGE_CHILDREN, [&] {
      if (!RunTool(command)) state.SkipWithError(("failed: " + command).c_str());
    });
    Time(copy, RUSAGE_CHILDREN, [&] { RunTool("sox" + files); });
  }
  const double frames = double(state.iterations()) * double(input.Frames());
  state.counters["ns_per_frame"] = ours.cpu / frames * 1e9;
  state.counters["peer_ns_per_frame"] = peer.cpu / frames * 1e9;
  if (workPerFrame != 1) state.counters["ns_per_band_sample"] = ours.cpu / frames / workPerFrame * 1e9;
  state.counters["vs_peer"] = peer.cpu / ours.cpu;
  state.counters["vs_peer_wall"] = peer.wall / ours.wall;
  state.counters["vs_peer_effect"] = (peer.cpu - copy.cpu) / ours.cpu;
}

// Fenwa with `bands` parametric bands, and the sox equalizer chain of the
// same bands.
void Fenwa(benchmark::State& state) {
  const int bands = int(state.range(0));
  auto eq = HostedPlugin::Create(&StartEffect<EqEffect>);
  std::string effect;
  for (int b = 0; b < bands; ++b) {
    const float freq = 0.15f + 0.13f * b, gain = 0.3f + 0.08f * b, q = 0.5f;
    eq->SetParameter(5 * b + kEqEnable, 1.0f);
    eq->SetParameter(5 * b + kEqType, 2.0f / 15.0f);
    eq->SetParameter(5 * b + kEqFreq, freq);
    eq->SetParameter(5 * b + kEqGain, gain);
    eq->SetParameter(5 * b + kEqQ, q);
    char band[96];
    std::snprintf(band, sizeof band, " equalizer %.2f %.4fo %.2f", EqFrequencyFromValue(freq),
                  EqBandwidthFromValue(q), EqGainFromValue(gain));
    effect += band;
  }
  eq->Start(kRate, kBlock, false);
  AgainstTool(state, *eq, {"sox", effect}, 2.0 * bands);
}

void Ambrel(benchmark::State& state) {
  auto reverb = HostedPlugin::Create(&StartEffect<ReverbEffect>);
  reverb->Start(kRate, kBlock, false);
  AgainstTool(state, *reverb, {"sox", " reverb"});
}

void Tolvo(benchmark::State& state, const Tool& tool) {
  auto pitch = HostedPlugin::Create(&StartEffect<PitchEffect>);
  pitch->SetParameter(0, 0.625f);  // 2^(2 x 0.625 - 1): +3 semitones
  pitch->Start(kRate, kBlock, false);
  AgainstTool(state, *pitch, tool);
}

}  // namespace

BENCHMARK(Fenwa)->Arg(6)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Ambrel)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tolvo, soundstretch, Tool{"soundstretch", " -pitch=3"})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tolvo, rubberband, Tool{"rubberband -p 3", ""})->Iterations(2)->Unit(benchmark::kMillisecond);
