// A mixdown from files to a file: 64 stereo 16-bit WAVE files of 60 s, one
// on each track of an arrangement, rendered offline through the render
// core's players and track routes into the master and written as a 16-bit
// WAVE file, against `sox -m` and ecasound mixing the same files into a
// file of the same format in the same run (sox -m scales each input by
// 1/n; ecasound and the render add them at their own gains).
//
// Our side loads the files as sounds (their blocks bound to the files, read
// as the players are fed), renders, and writes the master block by block.
// "vs_sox" and "vs_ecasound" are the tool's wall time over ours (goal:
// at least 2 against ecasound), *_cpu the same on processor time. Besides
// the page faults of each side a run, "sample_MiB_peak" is the most sample
// memory the cache held meanwhile (goal: at most 64) and "resident_MiB_peak"
// the process's resident memory at its highest.
//
// TARVIK_BENCH_MIX_TRACKS and TARVIK_BENCH_MIX_SECONDS set other sizes for a
// quick run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/engine/render/bench_arrangement.h"
#include "bench/peer_timing.h"
#include "bench/storage/bench_files.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kBlock = 512;

struct MixSizes {
  std::int64_t tracks = BenchSizeFromEnvironment("TARVIK_BENCH_MIX_TRACKS", 64, 1, 256);
  std::int64_t seconds = BenchSizeFromEnvironment("TARVIK_BENCH_MIX_SECONDS", 60, 1, 600);
  std::int64_t Frames() const noexcept { return seconds * kRate; }
};

// Interleaved 16-bit frames to a WAVE file whose header is put right when
// it closes.
class WaveWriter {
 public:
  explicit WaveWriter(const fs::path& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ != nullptr) Header(0);
  }
  ~WaveWriter() { Close(); }

  // The master's first two channels (32-bit float), rounded and clipped as
  // the tools do.
  void Append(const AudioBlock& master, std::int32_t frames) {
    frames_.resize(std::size_t(frames) * 2);
    for (std::int32_t c = 0; c < 2; ++c) {
      const auto* samples = reinterpret_cast<const float*>(master.Channel(c));
      for (std::int32_t i = 0; i < frames; ++i) {
        const float v = master.silent != 0 ? 0.0f : samples[i] * 32768.0f;
        frames_[std::size_t(2 * i + c)] = std::int16_t(std::lrint(std::clamp(v, -32768.0f, 32767.0f)));
      }
    }
    if (file_ != nullptr && std::fwrite(frames_.data(), 4, std::size_t(frames), file_) != std::size_t(frames))
      failed_ = true;
    dataBytes_ += std::uint32_t(frames) * 4;
  }
  bool Close() {
    if (file_ == nullptr) return !failed_;
    if (std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
    Header(dataBytes_);
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
  }

 private:
  void Header(std::uint32_t dataBytes) {
    const std::vector<char> header = WaveHeader(2, kRate, dataBytes);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) failed_ = true;
  }

  std::FILE* file_;
  std::vector<std::int16_t> frames_;
  std::uint32_t dataBytes_ = 0;
  bool failed_ = false;
};

// The arrangement of one track a file, each sound read from its file.
struct FileArrangement {
  FileArrangement(const std::vector<fs::path>& files, std::int64_t frames) {
    cache.StartUp(L"", false);
    InstallStandardSoundFormats();
    for (const fs::path& path : files) {
      auto* sound = new Sound(token);
      sound->SetFilePath(token, path.wstring());
      if (!Succeeded(sound->LoadFile(token))) loaded = false;
      sound->AttachChild(token, *arrangement, nullptr);
      Track* track = bench.AddTrack(1, nullptr);
      bench.PlaceSound(track, sound, 0, frames);
    }
    arrangement->RebuildTrackStructure(token);
  }

  // Renders the whole arrangement into `out`; false when the master is not
  // 32-bit float or the file could not be written.
  bool MixInto(const fs::path& out, std::int64_t frames) {
    RenderCore core;
    core.preferences.multiprocessing = false;
    core.SetFeedingEveryCycle(true);
    core.OpenOffline(token, kRate, kBlock);
    core.SetObject(token, arrangement);
    core.Rebuild(token);
    WaveWriter writer(out);
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, core.Now() + core.Lead());
    bool ok = true;
    // The first cycles play the lead before the arrangement's start.
    const std::int64_t leadFrames = std::int64_t(core.Lead()) * kRate / 1000000;
    for (std::int64_t done = -leadFrames; done < frames && ok; done += kBlock) {
      core.RenderBlock(token, core.Now() + 200000, nullptr);
      core.GetAudioEngine()->ProcessCycle(kBlock);
      const AudioBlock& master = *core.MasterNode()->OwnBlock();
      ok = master.bytesPerSample == 4;
      const std::int64_t from = std::max<std::int64_t>(done, 0);
      const std::int64_t to = std::min<std::int64_t>(done + kBlock, frames);
      if (to > from) writer.Append(master, std::int32_t(to - from));
      samplePeak = std::max(samplePeak, cache.MemoryInUse());
      if ((done / kBlock) % 128 == 0) residentPeak = std::max(residentPeak, ResidentMiB());
    }
    core.StopAllPlayers(token);
    core.Close(token);
    return writer.Close() && ok;
  }

  SampleBlockCache cache;
  BenchArrangement bench{kRate};
  ProjectLockGuard& token = bench.token;
  Arrangement* arrangement = bench.arrangement;
  bool loaded = true;
  std::uint64_t samplePeak = 0;
  double residentPeak = 0;
};

void FileMixdownAgainstTools(benchmark::State& state) {
  const MixSizes sizes;
  BenchFolder folder("tarvik_mixdown_bench");
  std::vector<fs::path> files;
  std::string inputs, chains;
  for (std::int64_t t = 0; t < sizes.tracks; ++t) {
    files.push_back(folder.Path() / ("track" + std::to_string(t) + ".wav"));
    if (!WriteWaveFile(files.back(), 2, std::uint32_t(sizes.Frames() * 4))) {
      state.SkipWithError("could not write the files");
      return;
    }
    inputs += " '" + files.back().string() + "'";
    chains += " -a:" + std::to_string(t + 1) + " -i '" + files.back().string() + "'";
  }
  const fs::path out = folder.Path() / "mix.wav";
  const std::string sox = "sox -V0 -m" + inputs + " '" + out.string() + "'";
  const std::string ecasound = "ecasound -q" + chains + " -a:all -o '" + out.string() + "' > /dev/null";
  PeerTiming ours, soxTime, ecasoundTime;
  double residentPeak = 0;
  std::uint64_t samplePeak = 0;
  for (auto _ : state) {
    TimePeerWriting(state, soxTime, sox, out);
    TimePeerWriting(state, ecasoundTime, ecasound, out);
    const double wall = TimeSide(ours, RUSAGE_SELF, [&] {
      FileArrangement mix(files, sizes.Frames());
      if (!mix.loaded) state.SkipWithError("a file did not load");
      if (!mix.MixInto(out, sizes.Frames())) state.SkipWithError("our mixdown failed");
      samplePeak = std::max(samplePeak, mix.samplePeak);
      residentPeak = std::max(residentPeak, mix.residentPeak);
    });
    state.SetIterationTime(wall);
    std::error_code error;
    if (fs::file_size(out, error) != 44 + std::uint64_t(sizes.Frames()) * 4)
      state.SkipWithError("the mix is not as long as the tracks");
    fs::remove(out);
  }
  const double seconds = double(state.iterations()) * double(sizes.seconds);
  state.counters["tracks"] = double(sizes.tracks);
  ReportAgainstPeers(state, "realtime_multiple", seconds, ours, {{"sox", soxTime}, {"ecasound", ecasoundTime}});
  state.counters["sample_MiB_peak"] = double(samplePeak) / 1048576.0;
  state.counters["resident_MiB_peak"] = residentPeak;
}
BENCHMARK(FileMixdownAgainstTools)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
