// Sound files through Sound::LoadFile and SaveFile (host tree, Linux):
//
// - Reading and writing a 1 GiB stereo 16-bit WAVE file against sox and
//   sndfile-convert on the same file in the same run. "Read": the file's
//   samples out to a raw file (LoadFile, then every channel through a read
//   cursor into interleaved 16-bit frames), against `sox IN -t raw OUT` and
//   `sndfile-convert IN OUT.raw`. "Write": the file saved again as WAVE
//   (LoadFile, then SaveFile), against `sox IN OUT.wav` and
//   `sndfile-convert IN OUT.wav`; "WriteWithoutSafeSave" the same through
//   the WAVE writer straight into the target, without the safe save's
//   temporary file, flush and rename. The counters vs_* are the tool's time
//   over ours (goal: 1 or more against both), on wall time and on processor
//   time, which a loaded machine distorts less. TARVIK_BENCH_SOUND_MIB sets
//   another size.
// - The time LoadFile takes to open a file, by size (sparse files): it
//   binds blocks to the file and reads no samples, so it grows only with
//   the number of blocks (one per 65,536 frames and channel).
// - Resident memory while saving a 4 GiB sound (read from a sparse file,
//   written as RF64): it must stay flat.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/peer_timing.h"
#include "bench/storage/bench_files.h"
#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "storage/soundfiles/wave_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kChannels = 2;
constexpr std::int32_t kPieceFrames = 65536;

std::uint32_t SoundBytes() {
  return std::uint32_t(BenchSizeFromEnvironment("TARVIK_BENCH_SOUND_MIB", 1024, 1, 4000) << 20);
}

// A sound loaded from a file, with the cache and the lock it needs.
struct LoadedSound {
  explicit LoadedSound(const fs::path& path) {
    cache.StartUp(L"", false);
    InstallStandardSoundFormats();
    sound = new Sound(token);
    sound->SetFilePath(token, path.wstring());
    status = sound->LoadFile(token);
  }
  ~LoadedSound() { sound->Delete(token); }

  SampleBlockCache cache;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Sound* sound = nullptr;
  FileStatus status = kFileOk;
};

// Every sample of the sound through read cursors into interleaved 16-bit
// frames, written to `out`.
bool ReadToRaw(LoadedSound& loaded, const fs::path& out) {
  Sound& s = *loaded.sound;
  const std::int32_t channels = s.GetChannelCount();
  std::vector<SampleReadCursor> cursors(static_cast<std::size_t>(channels));
  for (std::int32_t c = 0; c < channels; ++c) cursors[std::size_t(c)].Reset(s.GetChannel(c), true);
  std::vector<std::int16_t> frames(std::size_t(kPieceFrames) * std::size_t(channels));
  std::FILE* file = std::fopen(out.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = true;
  for (std::int64_t done = 0; done < s.GetLength() && ok;) {
    const auto count = std::int32_t(std::min<std::int64_t>(kPieceFrames, s.GetLength() - done));
    {
      SampleCacheLock hold(loaded.cache.Mutex());
      for (std::int32_t c = 0; c < channels; ++c) {
        ok = ok && cursors[std::size_t(c)].Read(loaded.token, SampleTransfer{count, frames.data() + c, kInt16, channels}) == count;
      }
    }
    ok = ok && std::fwrite(frames.data(), 2, std::size_t(count) * std::size_t(channels), file) ==
                   std::size_t(count) * std::size_t(channels);
    done += count;
  }
  return std::fclose(file) == 0 && ok;
}

// The sound written to `out` as a WAVE file straight, without the safe
// save's temporary file, flush and rename around it.
bool WriteWithoutSafeSave(LoadedSound& loaded, const fs::path& out) {
  WaveFile file(out.wstring());
  FileStatus status = file.Create(0);
  if (!Succeeded(status)) return false;
  SoundDataLayout written;
  status = file.Write(loaded.token, *loaded.sound, SoundWriteOptions{}, &written);
  return Succeeded(file.Close(status));
}

void ReportAgainstTools(benchmark::State& state, const PeerTiming& ours, const PeerTiming& sox,
                        const PeerTiming& sndfile, std::uint64_t bytes) {
  const double mib = double(state.iterations()) * double(bytes) / 1048576.0;
  ReportAgainstPeers(state, "MiB_per_s", mib, ours, {{"sox", sox}, {"sndfile", sndfile}});
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

enum class SoundJob {
  kRead,       // the samples out to a raw file
  kSafeWrite,  // saved again as WAVE through SaveFile
  kPlainWrite  // saved again as WAVE without the safe save's flush and rename
};

void AgainstTools(benchmark::State& state, SoundJob job) {
  BenchFolder folder("tarvik_sound_bench");
  const fs::path in = folder.Path() / "in.wav";
  const std::uint32_t bytes = SoundBytes();
  if (!WriteWaveFile(in, kChannels, bytes)) {
    state.SkipWithError("could not write the file");
    return;
  }
  const bool raw = job == SoundJob::kRead;
  const fs::path out = folder.Path() / (raw ? "out.raw" : "out.wav");
  const std::string sox = "sox '" + in.string() + "' " + (raw ? "-t raw " : "") + "'" + out.string() + "'";
  const std::string sndfile = "sndfile-convert '" + in.string() + "' '" + out.string() + "' > /dev/null";
  PeerTiming ours, soxTime, sndfileTime;
  for (auto _ : state) {
    TimePeerWriting(state, soxTime, sox, out);
    TimePeerWriting(state, sndfileTime, sndfile, out);
    const double wall = TimeSide(ours, RUSAGE_SELF, [&] {
      LoadedSound loaded(in);
      if (!Succeeded(loaded.status)) state.SkipWithError("the file did not load");
      bool done = false;
      switch (job) {
        case SoundJob::kRead: done = ReadToRaw(loaded, out); break;
        case SoundJob::kSafeWrite:
          done = Succeeded(loaded.sound->SaveFile(loaded.token, out.wstring(), SoundWriteOptions{}));
          break;
        case SoundJob::kPlainWrite: done = WriteWithoutSafeSave(loaded, out); break;
      }
      if (!done) state.SkipWithError("our read or write failed");
    });
    state.SetIterationTime(wall);
    fs::remove(out);
  }
  ReportAgainstTools(state, ours, soxTime, sndfileTime, bytes);
}

void ReadAgainstTools(benchmark::State& state) { AgainstTools(state, SoundJob::kRead); }
void WriteAgainstTools(benchmark::State& state) { AgainstTools(state, SoundJob::kSafeWrite); }
void WriteWithoutSafeSaveAgainstTools(benchmark::State& state) { AgainstTools(state, SoundJob::kPlainWrite); }
BENCHMARK(ReadAgainstTools)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAgainstTools)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WriteWithoutSafeSaveAgainstTools)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// LoadFile of a sparse stereo file of range(0) MiB.
void OpenTime(benchmark::State& state) {
  BenchFolder folder("tarvik_open_bench");
  const fs::path path = folder.Path() / "big.wav";
  const auto bytes = std::uint32_t(std::min<std::int64_t>(state.range(0), 4000) << 20);
  if (!WriteSparseWaveFile(path, kChannels, bytes)) {
    state.SkipWithError("could not write the file");
    return;
  }
  // The first open also takes fresh memory from the system for the
  // blocks; the ones after it reuse what the one before freed.
  double first = 0;
  {
    const auto start = std::chrono::steady_clock::now();
    LoadedSound loaded(path);
    first = SecondsSince(start);
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    LoadedSound loaded(path);
    state.SetIterationTime(SecondsSince(start));
    if (!Succeeded(loaded.status)) state.SkipWithError("the file did not load");
  }
  state.counters["MiB"] = double(state.range(0));
  state.counters["first_open_ms"] = first * 1e3;
}
BENCHMARK(OpenTime)->Arg(16)->Arg(256)->Arg(1024)->Arg(4000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Saves a sound of 4000 MiB read from a sparse file, sampling the resident
// memory and the cache's memory in use every 20 ms meanwhile.
void FourGiBWrite(benchmark::State& state) {
  BenchFolder folder("tarvik_big_write_bench");
  const fs::path in = folder.Path() / "in.wav";
  const fs::path out = folder.Path() / "out.wav";
  if (!WriteSparseWaveFile(in, kChannels, 4000u << 20)) {
    state.SkipWithError("could not write the file");
    return;
  }
  double residentStart = 0, residentPeak = 0, residentEnd = 0, cachePeak = 0, outputBytes = 0;
  for (auto _ : state) {
    LoadedSound loaded(in);
    if (!Succeeded(loaded.status)) state.SkipWithError("the file did not load");
    residentStart = ResidentMiB();
    std::atomic<bool> done{false};
    std::thread sampler([&] {
      while (!done.load()) {
        residentPeak = std::max(residentPeak, ResidentMiB());
        cachePeak = std::max(cachePeak, double(loaded.cache.MemoryInUse()) / 1048576.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const auto start = std::chrono::steady_clock::now();
    const FileStatus status = loaded.sound->SaveFile(loaded.token, out.wstring(), SoundWriteOptions{});
    state.SetIterationTime(SecondsSince(start));
    done = true;
    sampler.join();
    residentEnd = ResidentMiB();
    if (!Succeeded(status)) state.SkipWithError("the save failed");
    std::error_code ignored;
    outputBytes = double(fs::file_size(out, ignored));
    fs::remove(out, ignored);
  }
  state.counters["output_MiB"] = outputBytes / 1048576.0;
  state.counters["resident_MiB_start"] = residentStart;
  state.counters["resident_MiB_peak"] = residentPeak;
  state.counters["resident_MiB_end"] = residentEnd;
  state.counters["cache_MiB_peak"] = cachePeak;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(outputBytes));
}
BENCHMARK(FourGiBWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
