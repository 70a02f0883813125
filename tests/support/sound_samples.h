#pragma once
// Sounds with known samples for the tests of readers and writers, and what
// sox makes of a file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "engine/kernels/sample_format.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

// A stereo 16-bit sound of `frames` frames, channel c holding c * 1000 + i % 997.
inline Owned<Sound> CountingStereoSound(LockToken& token, SampleBlockCache& cache, std::int64_t frames) {
  Owned<Sound> sound(new Sound(token));
  sound->SetFormat(token, channel_layout::kStereo, 16, frames);
  for (std::int32_t c = 0; c < 2; ++c) {
    std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t(c * 1000 + std::int64_t(i) % 997);
    SampleCacheLock hold(cache.Mutex());
    SampleWriteCursor writer;
    writer.Reset(sound->GetChannel(c), false);
    writer.Write(token, SampleTransfer{std::int32_t(frames), values.data(), kInt16, 1});
  }
  return sound;
}

#ifndef _WIN32
// soxi's answer to an option for the file, empty when it fails.
inline std::string SoxiAnswer(const std::wstring& path, const char* option) {
  const std::string command = std::string("soxi ") + option + " '" + ToUtf8(path) + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    if (pclose(pipe) != 0) out.clear();
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}
#endif

}  // namespace tarvik_test
