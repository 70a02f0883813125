#pragma once
// A temporary folder for the storage benchmarks' big files, deleted with
// everything in it at the end, and the operating-system views the
// benchmarks report (host tree only: Linux).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` of 16-bit samples that change from sample to sample (at
// the end of the file when appending).
inline bool WriteSampleFile(const std::filesystem::path& path, std::uint64_t bytes, bool append = false) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  std::vector<std::int16_t> chunk(std::size_t(1) << 21);
  std::uint64_t written = 0;
  std::uint32_t seed = 1;
  while (written < bytes && out) {
    for (auto& s : chunk) s = std::int16_t((seed = seed * 1664525u + 1013904223u) >> 16);
    const std::uint64_t n = std::min<std::uint64_t>(bytes - written, chunk.size() * sizeof(std::int16_t));
    out.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(n));
    written += n;
  }
  return bool(out);
}

// A canonical 16-bit PCM WAVE header (44 bytes) for `dataBytes` of
// samples, or with `floats` a 32-bit float one.
inline std::vector<char> WaveHeader(std::int32_t channels, std::int32_t rate, std::uint32_t dataBytes,
                                    bool floats = false) {
  const std::uint32_t bytesPerSample = floats ? 4 : 2;
  std::vector<char> h(44);
  const auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h[at + std::size_t(i)] = char(v >> (8 * i));
  };
  std::memcpy(&h[0], "RIFF", 4);
  put(4, 36 + dataBytes, 4);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put(16, 16, 4);
  put(20, floats ? 3 : 1, 2);
  put(22, std::uint32_t(channels), 2);
  put(24, std::uint32_t(rate), 4);
  put(28, std::uint32_t(rate * channels) * bytesPerSample, 4);
  put(32, std::uint32_t(channels) * bytesPerSample, 2);
  put(34, 8 * bytesPerSample, 2);
  std::memcpy(&h[36], "data", 4);
  put(40, dataBytes, 4);
  return h;
}

// A WAVE file of changing 16-bit samples.
inline bool WriteWaveFile(const std::filesystem::path& path, std::int32_t channels, std::uint32_t dataBytes) {
  {
    std::ofstream out(path, std::ios::binary);
    const std::vector<char> header = WaveHeader(channels, 44100, dataBytes);
    out.write(header.data(), std::streamsize(header.size()));
    if (!out) return false;
  }
  return WriteSampleFile(path, dataBytes, true);
}

// A WAVE file of changing 32-bit float samples within ±0.5.
inline bool WriteFloatWaveFile(const std::filesystem::path& path, std::int32_t channels, std::uint32_t dataBytes) {
  std::ofstream out(path, std::ios::binary);
  const std::vector<char> header = WaveHeader(channels, 44100, dataBytes, true);
  out.write(header.data(), std::streamsize(header.size()));
  std::vector<float> chunk(std::size_t(1) << 20);
  std::uint64_t written = 0;
  std::uint32_t seed = 1;
  while (written < dataBytes && out) {
    for (auto& s : chunk) s = float(std::int16_t((seed = seed * 1664525u + 1013904223u) >> 16)) / 65536.0f;
    const std::uint64_t n = std::min<std::uint64_t>(dataBytes - written, chunk.size() * sizeof(float));
    out.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(n));
    written += n;
  }
  return bool(out);
}

// A WAVE file whose samples are a hole (silence that takes no room).
inline bool WriteSparseWaveFile(const std::filesystem::path& path, std::int32_t channels, std::uint32_t dataBytes) {
  {
    std::ofstream out(path, std::ios::binary);
    const std::vector<char> header = WaveHeader(channels, 44100, dataBytes);
    out.write(header.data(), std::streamsize(header.size()));
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::resize_file(path, 44 + std::uint64_t(dataBytes), error);
  return !error;
}

// Drops a file's pages from the system's file cache, so that the next read
// goes to the drive.
inline void DropFromFileCache(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// The process's resident memory in MiB.
inline double ResidentMiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}
