// A .syx file of 16 MiB less one byte dropped on an arrangement: the read,
// the scan and the SysEx events (goal: 1 s, and a peak memory growth of
// at most twice the file). One message of the whole file, and the same
// bytes as 4 KiB messages.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

#include "actions/compound_action.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"

namespace {

constexpr std::size_t kFileSize = (16u << 20) - 1;

std::wstring WriteSysExFile(std::size_t messageSize) {
  std::vector<unsigned char> bytes(kFileSize, 0x11);
  for (std::size_t at = 0; at < kFileSize; at += messageSize) {
    bytes[at] = 0xF0;
    bytes[std::min(at + messageSize, kFileSize) - 1] = 0xF7;
  }
  const std::string path = "/tmp/tarvik-sysex-drop-bench-" + std::to_string(messageSize) + ".syx";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return std::wstring(path.begin(), path.end());
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void DropSysEx(benchmark::State& state) {
  const std::wstring path = WriteSysExFile(static_cast<std::size_t>(state.range(0)));
  const long before = PeakKilobytes();
  std::size_t events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EditorView view(false);
    Arrangement* arrangement;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement = new Arrangement(token);
      view.SetObject(token, arrangement);
    }
    state.ResumeTiming();
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      CompoundAction compound;
      benchmark::DoNotOptimize(view.DropSysExFile(token, path, nullptr, 0, &compound));
      events = static_cast<std::size_t>(arrangement->GetEventCount());
    }
    state.PauseTiming();
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, nullptr);
    }
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->Delete(token);
    state.ResumeTiming();
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["peak_growth_per_file_byte"] =
      static_cast<double>(PeakKilobytes() - before) * 1024.0 / static_cast<double>(kFileSize);
  std::remove(std::string(path.begin(), path.end()).c_str());
}
BENCHMARK(DropSysEx)->Arg(kFileSize)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
