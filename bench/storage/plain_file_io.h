#pragma once
// Plain file calls moving a given number of bytes, timed: what the storage
// benchmarks compare their readers and writers against in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/text/utf8.h"

// A path as the file layer takes it.
inline std::wstring WidePath(const std::filesystem::path& path) { return FromUtf8(path.string()); }

// Seconds to create the file and write `bytes` in pieces of `piece` bytes.
inline double PlainWrite(const std::wstring& path, std::uint64_t bytes, std::size_t piece = 5000) {
  std::vector<std::uint8_t> buffer(piece, 0x5A);
  const auto start = std::chrono::steady_clock::now();
  FileHandle file(path);
  file.Create(0);
  for (std::uint64_t done = 0; done < bytes; done += buffer.size())
    file.Write(buffer.data(), std::uint32_t(std::min<std::uint64_t>(buffer.size(), bytes - done)));
  file.Flush();
  file.Close();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void ReadWhole(const std::wstring& path, std::uint8_t* buffer, std::uint64_t bytes) {
  FileHandle file(path);
  file.Open(kFileReadOnly);
  file.Read(buffer, std::uint32_t(bytes));
  file.Close();
}

// Seconds to open the file and read its first `bytes` in one call, into a
// buffer allocated and filled before the clock starts.
inline double PlainRead(const std::wstring& path, std::uint64_t bytes) {
  std::vector<std::uint8_t> buffer(bytes);
  const auto start = std::chrono::steady_clock::now();
  ReadWhole(path, buffer.data(), bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same into a buffer allocated inside the clock (its pages touched for
// the first time by the read); freeing it is not timed, as a benchmark's
// tidy-up is not.
inline double PlainReadIntoFreshBuffer(const std::wstring& path, std::uint64_t bytes) {
  const auto start = std::chrono::steady_clock::now();
  auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
  ReadWhole(path, buffer.get(), bytes);
  benchmark::DoNotOptimize(buffer.get());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The loop of a benchmark that compares a reader or writer of `file` with
// plain file calls moving the file's bytes in the same run: each iteration
// times work(), runs tidy() untimed, then adds plain(bytes) (its seconds).
// Counters: bytes of the file and ratio = plain time / work time. Returns
// the seconds work() took in all.
template <class Work, class Tidy, class Plain>
double CompareWithPlainCalls(benchmark::State& state, const std::filesystem::path& file, Work work, Tidy tidy,
                           Plain plain) {
  double workTime = 0, plainTime = 0;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work();
    workTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tidy();
    bytes = std::filesystem::file_size(file);
    plainTime += plain(bytes);
  }
  state.counters["bytes"] = double(bytes);
  state.counters["ratio"] = plainTime / workTime;
  return workTime;
}
