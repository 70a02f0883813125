// The chunk structure of Standard MIDI Files: the header checks, every
// chunk header after it, and each chunk's data walked through the bounded
// chunk reader, which must never read outside the chunk nor move its
// position on a read that fails.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/fuzz_input_file.h"
#include "storage/midifiles/midi_chunk_reader.h"
#include "storage/midifiles/midi_file_header.h"

namespace {

constexpr int kMostChunks = 64;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Walks the chunk's data with reads chosen by the data itself.
void WalkChunk(const std::vector<std::uint8_t>& data) {
  MidiChunkReader in(data.data(), data.size());
  const std::uint8_t* const begin = data.data();
  const std::uint8_t* const end = begin + data.size();
  while (!in.AtEnd()) {
    const std::size_t before = in.Remaining();
    std::uint8_t peeked = 0;
    Require(in.PeekByte(peeked) && in.Remaining() == before);
    std::uint32_t number = 0;
    if (peeked % 3 == 0) {
      std::uint8_t byte = 0;
      Require(in.ReadByte(byte) && byte == peeked && in.Remaining() == before - 1);
    } else if (in.ReadNumber(number)) {
      Require(in.Remaining() < before && before - in.Remaining() <= 4);
      const std::uint8_t* block = nullptr;
      const std::uint32_t length = number % 512;
      if (in.ReadBlock(length, block)) {
        Require(block >= begin && block + length <= end);
      } else {
        Require(length > in.Remaining());
        in.SkipToEnd();
      }
    } else {
      // A number that does not end within 4 bytes, or within the chunk.
      Require(in.Remaining() == before);
      in.SkipToEnd();
    }
  }
  std::uint8_t byte = 0;
  std::uint32_t number = 0;
  const std::uint8_t* block = nullptr;
  Require(!in.ReadByte(byte) && !in.PeekByte(byte) && !in.ReadNumber(number) && in.ReadBlock(0, block) &&
          !in.ReadBlock(1, block) && in.Remaining() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".mid");
  MidiFile file(input.Write(data, size));
  const bool looksStandard = IsStandardMidiFile(file);
  MidiFileHeader header;
  const FileStatus status = ReadMidiFileHeader(file, header);
  if (status < 0) return 0;
  Require(looksStandard && header.division != 0 && (header.division & 0x8000) == 0 && header.firstChunk >= 14);
  std::uint64_t offset = header.firstChunk;
  for (int i = 0; i < kMostChunks && offset < size; ++i) {
    MidiChunkHeader chunk;
    if (ReadMidiChunkHeader(file, offset, chunk) < 0) {
      Require(offset + 8 > size);
      break;
    }
    const std::uint64_t available = size - (offset + 8);
    if (chunk.length > available) break;  // the import refuses such a chunk
    std::vector<std::uint8_t> bytes(chunk.length);
    if (chunk.length > 0) Require(file.Read(bytes.data(), chunk.length) == kFileOk);
    Require(std::equal(bytes.begin(), bytes.end(), data + offset + 8));
    WalkChunk(bytes);
    offset += 8 + std::uint64_t(chunk.length);
  }
  return 0;
}
