#include "storage/midifiles/midi_file_header.h"

#include "storage/soundfiles/byte_fields.h"

namespace {

constexpr std::uint32_t kHeaderBytes = 14;
constexpr std::uint32_t kMinHeaderLength = 6;
constexpr std::uint16_t kSmpteDivision = 0x8000;

using byte_fields::Be16;
using byte_fields::Be32;

bool HasHeaderMark(const std::uint8_t* bytes) {
  return bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' && bytes[3] == 'd' &&
         Be32(bytes + 4) >= kMinHeaderLength;
}

FileStatus ReadHeaderBytes(MidiFile& file, std::uint8_t* bytes) {
  if (!file.IsOpen()) {
    const FileStatus opened = file.Open(kFileReadOnly);
    if (!Succeeded(opened)) return opened;
  }
  const FileStatus sought = file.Seek(0);
  if (!Succeeded(sought)) return sought;
  return file.Read(bytes, kHeaderBytes);
}

}  // namespace

bool IsStandardMidiFile(MidiFile& file) {
  std::uint8_t bytes[kHeaderBytes];
  return Succeeded(ReadHeaderBytes(file, bytes)) && HasHeaderMark(bytes);
}

FileStatus ReadMidiFileHeader(MidiFile& file, MidiFileHeader& header) {
  std::uint8_t bytes[kHeaderBytes];
  const FileStatus read = ReadHeaderBytes(file, bytes);
  if (!Succeeded(read)) return read;
  if (!HasHeaderMark(bytes)) return kFileFailed;
  header.format = Be16(bytes + 8);
  header.trackCount = Be16(bytes + 10);
  header.division = Be16(bytes + 12);
  header.firstChunk = 8 + static_cast<std::uint64_t>(Be32(bytes + 4));
  // Time-code divisions are not read; a division of 0 would divide by zero.
  if ((header.division & kSmpteDivision) != 0 || header.division == 0) return kFileFailed;
  return kFileOk;
}

FileStatus ReadMidiChunkHeader(MidiFile& file, std::uint64_t offset, MidiChunkHeader& chunk) {
  std::uint8_t bytes[8];
  FileStatus status = file.Seek(offset);
  if (Succeeded(status)) status = file.Read(bytes, sizeof bytes);
  if (!Succeeded(status)) return status;
  for (int i = 0; i < 4; ++i) chunk.type[i] = bytes[i];
  chunk.length = Be32(bytes + 4);
  return kFileOk;
}
