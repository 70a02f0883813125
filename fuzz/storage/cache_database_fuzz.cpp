// Opens the bytes as a waveform cache database file and runs the schema
// upkeep and a load on it: whatever the file holds, the cache either opens
// or stays silent.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/files/file_handle.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "storage/databases/waveform_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("tarvik-cache-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  const std::filesystem::path database = folder / "WaveformImageCache.db";
  const std::filesystem::path sound = folder / "sound.wav";
  // What a run left beside the file belongs to other bytes.
  for (const char* beside : {"-journal", "-wal", "-shm"}) std::filesystem::remove(database.string() + beside);
  {
    std::ofstream out(database, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::ofstream(sound, std::ios::binary | std::ios::trunc) << "x";
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  WaveformCache cache;
  if (cache.Open(database.string())) {
    FileHandle file(FromUtf8(sound.string()));
    if (Succeeded(file.Open(kFileReadOnly))) {
      for (std::int32_t channels = 1; channels <= 2; ++channels) cache.Load(token, file, channels);
    }
  }
  return 0;
}
