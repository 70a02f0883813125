#pragma once
// Standard MIDI File bytes built in tests: a header and track chunks from
// events written as delta time plus raw bytes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tarvik_test {

inline std::string VarLen(std::uint32_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return bytes;
}

inline std::string BigEndian(std::uint32_t value, int count) {
  std::string bytes;
  for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// One event: the delta time, then the bytes as they stand.
inline std::string At(std::uint32_t delta, std::initializer_list<int> values) { return VarLen(delta) + Bytes(values); }

inline std::string MetaText(std::uint32_t delta, int type, const std::string& text) {
  return VarLen(delta) + Bytes({0xFF, type}) + VarLen(static_cast<std::uint32_t>(text.size())) + text;
}

inline std::string Chunk(const char* id, const std::string& body) {
  return std::string(id, 4) + BigEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

inline std::string MidiFileBytes(int format, int division, const std::vector<std::string>& tracks) {
  std::string bytes = Chunk("MThd", BigEndian(static_cast<std::uint32_t>(format), 2) +
                                        BigEndian(static_cast<std::uint32_t>(tracks.size()), 2) +
                                        BigEndian(static_cast<std::uint32_t>(division), 2));
  for (const std::string& track : tracks) bytes += Chunk("MTrk", track);
  return bytes;
}

}  // namespace tarvik_test
