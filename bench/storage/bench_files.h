#pragma once
// A temporary folder for the storage benchmarks' big files, deleted with
// everything in it at the end, and the operating-system views the
// benchmarks report (host tree only: Linux).

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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

// Writes `bytes` of 16-bit samples that change from sample to sample.
inline bool WriteSampleFile(const std::filesystem::path& path, std::uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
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
