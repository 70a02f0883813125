#pragma once
// Timing our side of a job and a command-line tool doing the same job on
// the same files in the same run (host tree only: Linux). Each side adds
// its wall time, its processor time (ours: the process's; the tool's: the
// children's) and its minor page faults into a Timing; the ratios are the
// tool's figure over ours, so that above 1 means we are faster.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <filesystem>
#include <string>

struct PeerTiming {
  double wall = 0;
  double cpu = 0;
  double faults = 0;  // minor page faults
};

inline double SecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct ProcessUsage {
  double cpu = 0;
  double faults = 0;
};

// RUSAGE_SELF for our side, RUSAGE_CHILDREN for the tools (those waited
// for).
inline ProcessUsage UsageOf(int who) {
  rusage u{};
  ::getrusage(who, &u);
  const auto seconds = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) * 1e-6; };
  return {seconds(u.ru_utime) + seconds(u.ru_stime), double(u.ru_minflt)};
}

// Runs `job` and adds what it took to `timing`; returns its wall time. Our
// side starts from a heap that has handed its free pages back, so that its
// page faults are those of the job run on its own, whatever cases of the
// same program ran before it and left their freed memory mapped.
template <class Job>
double TimeSide(PeerTiming& timing, int who, Job job) {
  if (who == RUSAGE_SELF) ::malloc_trim(0);
  const ProcessUsage before = UsageOf(who);
  const auto start = std::chrono::steady_clock::now();
  job();
  const double wall = SecondsSince(start);
  const ProcessUsage after = UsageOf(who);
  timing.wall += wall;
  timing.cpu += after.cpu - before.cpu;
  timing.faults += after.faults - before.faults;
  return wall;
}

// Runs a tool through the shell; a failure stops the benchmark with the
// command in the message.
inline void RunPeer(benchmark::State& state, const std::string& command) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

// Runs a tool and adds its figures to `timing`.
inline void TimePeer(benchmark::State& state, PeerTiming& timing, const std::string& command) {
  TimeSide(timing, RUSAGE_CHILDREN, [&] { RunPeer(state, command); });
}

// Runs a tool that writes `output`, adds its figures to `timing` and
// removes the file for the next side.
inline void TimePeerWriting(benchmark::State& state, PeerTiming& timing, const std::string& command,
                            const std::filesystem::path& output) {
  TimePeer(state, timing, command);
  std::error_code ignored;
  std::filesystem::remove(output, ignored);
}

// The counters of one tool against our side: its wall and processor time
// over ours, and its page faults a run.
inline void ReportPeer(benchmark::State& state, const std::string& name, const PeerTiming& ours,
                       const PeerTiming& peer) {
  state.counters["vs_" + name] = peer.wall / ours.wall;
  state.counters["vs_" + name + "_cpu"] = peer.cpu / ours.cpu;
  state.counters[name + "_faults"] = peer.faults / double(state.iterations());
}

struct NamedPeer {
  const char* name;
  const PeerTiming& timing;
};

// Every side's rate (`amount` over its wall time, as "UNIT" for ours and
// "NAME_UNIT" for each tool), each tool's counters against ours, and our
// own page faults a run.
inline void ReportAgainstPeers(benchmark::State& state, const std::string& unit, double amount,
                               const PeerTiming& ours, std::initializer_list<NamedPeer> peers) {
  state.counters[unit] = amount / ours.wall;
  for (const NamedPeer& peer : peers) {
    state.counters[std::string(peer.name) + "_" + unit] = amount / peer.timing.wall;
    ReportPeer(state, peer.name, ours, peer.timing);
  }
  state.counters["faults"] = ours.faults / double(state.iterations());
}

// A size from the environment, or `fallback`, kept within [low, high].
inline std::int64_t BenchSizeFromEnvironment(const char* name, std::int64_t fallback, std::int64_t low,
                                             std::int64_t high) {
  const char* text = std::getenv(name);
  std::int64_t value = text != nullptr ? std::strtoll(text, nullptr, 10) : fallback;
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}
