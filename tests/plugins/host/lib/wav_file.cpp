/*
 * Converts between WAV bytes and one vector of doubles per channel, assembling numbers byte by
 * byte so that the machine's byte order does not matter. Reading loads the whole file and walks
 * its chunks; the format chunk has to come before the data chunk, which ends the walk. Writing
 * lays down a 44-byte header and interleaved samples. Both return false with a reason in error on
 * failure.
 */
#include "tests/plugins/host/lib/wav_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Starts at the last byte so that the first ends up lowest: 44 AC 00 00 gives 0xAC44, or 44100. At
// most four bytes fit the result.
std::uint32_t Le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

double Sample(const unsigned char* p, int bits, bool isFloat) {
  if (isFloat && bits == 32) {
    const std::uint32_t u = Le(p, 4);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  if (isFloat && bits == 64) {
    std::uint64_t u = Le(p, 4) | (static_cast<std::uint64_t>(Le(p + 4, 4)) << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  const int bytes = bits / 8;
  // Integer samples are read as unsigned, then moved below zero when the top bit is set. In 16
  // bits, 0x8000 reads as 32768, becomes -32768 and yields -1.0, while 0x7FFF yields just under 1.
  // The 64-bit type leaves room for the shift by 32.
  std::int64_t v = Le(p, bytes);
  if (v & (std::int64_t{1} << (bits - 1))) v -= std::int64_t{1} << bits;
  return static_cast<double>(v) / static_cast<double>(std::int64_t{1} << (bits - 1));
}

}  // namespace

bool ReadWavFile(const std::string& path, AudioClip& clip, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that could not be opened gives no bytes and ends here too. The size is tested first so
  // that the comparisons stay inside the data.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = path + " is not a WAV file";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Le(&bytes[at + 4], 4);
    const std::size_t body = at + 8;
    // A chunk claiming more bytes than remain ends the search. Subtracting, rather than adding
    // size to body, cannot overflow.
    if (size > bytes.size() - body) break;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
      format = static_cast<int>(Le(&bytes[body], 2));
      channels = static_cast<int>(Le(&bytes[body + 2], 2));
      rate = Le(&bytes[body + 4], 4);
      bits = static_cast<int>(Le(&bytes[body + 14], 2));
      // 0xFFFE marks the extensible format, whose actual code is in the first two bytes of the
      // sub-format at offset 24.
      if (format == 0xFFFE && size >= 26) format = static_cast<int>(Le(&bytes[body + 24], 2));
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const bool isFloat = format == 3;
      const bool known = (format == 1 && (bits == 16 || bits == 24 || bits == 32)) ||
                         (isFloat && (bits == 32 || bits == 64));
      // Also catches a data chunk that comes before any format chunk, as format is then still 0.
      // Past this point frameBytes cannot be zero.
      if (!known || channels <= 0 || rate == 0) {
        error = path + ": unsupported sample format";
        return false;
      }
      const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
      // Rounds down, so an incomplete last frame is left out.
      const std::size_t frames = size / frameBytes;
      clip.sampleRate = static_cast<float>(rate);
      clip.channels.assign(channels, std::vector<double>(frames));
      for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
          clip.channels[c][f] = Sample(&bytes[body + f * frameBytes + c * (bits / 8)], bits, isFloat);
      return true;
    }
    // Chunks are padded to an even length: one of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  error = path + " has no audio data";
  return false;
}

bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error) {
  const int channels = static_cast<int>(clip.channels.size());
  const std::uint32_t frames = static_cast<std::uint32_t>(clip.Frames());
  const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 4;
  std::string out = "RIFF";
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data header and then the samples.
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  // Format code 3 stands for floating-point samples.
  PutLe(out, 3, 2);
  PutLe(out, static_cast<std::uint32_t>(channels), 2);
  PutLe(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
  PutLe(out, static_cast<std::uint32_t>(clip.sampleRate) * channels * 4, 4);
  PutLe(out, static_cast<std::uint32_t>(channels * 4), 2);
  PutLe(out, 32, 2);
  out += "data";
  PutLe(out, dataBytes, 4);
  for (std::uint32_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      const float v = static_cast<float>(clip.channels[c][f]);
      std::uint32_t u;
      std::memcpy(&u, &v, 4);
      PutLe(out, u, 4);
    }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // A failed open shows up here as well, since the write then leaves the stream in a failed state.
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
