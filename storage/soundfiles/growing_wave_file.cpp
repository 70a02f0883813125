/*
 * Writes a plain RIFF file whose data chunk grows with each append. Create writes the header and
 * Append puts frames at the end of the data; both finish in WriteSizes, which pads the data and
 * patches the two size fields. The file stays open between these calls until Close. dataStart_ and
 * dataBytes_ tell where the next frames go, so Create has to succeed before Append.
 */
#include "storage/soundfiles/growing_wave_file.h"

#include <cstring>

#include "storage/soundfiles/sample_data_writer.h"
#include "storage/soundfiles/sound_write_range.h"
#include "storage/soundfiles/wave_format_chunk.h"

namespace {

void PutU32(std::uint8_t* at, std::uint32_t value) noexcept {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(value >> (8 * i));
}

}  // namespace

FileStatus GrowingWaveFile::Create(std::uint32_t layout, std::int32_t channels, std::int32_t bits, std::int32_t rate) {
  format_.layout = layout;
  format_.channels = channels;
  format_.bits = bits;
  format_.bytesPerSample = FileBytesPerSample(bits);
  format_.rate = rate;
  // A format that is refused returns before the file is created or emptied.
  if (FileStatus status = CheckSoundFileFormat(format_); status != kFileOk) return status;
  if (FileStatus status = file_.Create(0); status != kFileOk) return status;
  const std::vector<std::uint8_t> fmt = MakeWaveFormatChunk(format_);
  // Form header, format chunk with its header, then the data chunk's header: 44 bytes for a
  // 16-byte format chunk. The vector starts zeroed, so both size fields are 0 until WriteSizes
  // sets them.
  std::vector<std::uint8_t> header(12 + 8 + fmt.size() + 8);
  std::memcpy(header.data(), "RIFF", 4);
  std::memcpy(header.data() + 8, "WAVE", 4);
  std::memcpy(header.data() + 12, "fmt ", 4);
  PutU32(header.data() + 16, std::uint32_t(fmt.size()));
  std::memcpy(header.data() + 20, fmt.data(), fmt.size());
  std::memcpy(header.data() + 20 + fmt.size(), "data", 4);
  dataStart_ = header.size();
  dataBytes_ = 0;
  if (FileStatus status = file_.Write(header.data(), std::uint32_t(header.size())); status != kFileOk) return status;
  return WriteSizes();
}

FileStatus GrowingWaveFile::Append(const LockToken& token, const std::vector<SoundChannel*>& channels,
                                   std::int64_t from, std::int64_t frames) {
  if (frames <= 0) return kFileOk;
  // Starts right behind the last sample, so a pad byte written after an odd amount of data is
  // replaced by real samples.
  if (FileStatus status = file_.Seek(dataStart_ + dataBytes_); status != kFileOk) return status;
  SoundWriteRange range;
  range.channels = channels;
  range.from = from;
  range.frames = frames;
  SampleWriteRequest request;
  request.range = &range;
  request.bits = format_.bits;
  request.unsigned8 = format_.bits == 8;
  if (FileStatus status = WriteInterleavedSamples(token, file_, request); status != kFileOk) return status;
  // Counted only once the samples are written; after a failure the next append starts again at the
  // same place.
  dataBytes_ += range.DataBytes(format_.bytesPerSample);
  return WriteSizes();
}

FileStatus GrowingWaveFile::WriteSizes() {
  // An odd data chunk is followed by a pad byte.
  const std::uint64_t pad = dataBytes_ & 1;
  if (pad != 0) {
    const std::uint8_t zero = 0;
    if (FileStatus status = file_.Seek(dataStart_ + dataBytes_); status != kFileOk) return status;
    if (FileStatus status = file_.Write(&zero, 1); status != kFileOk) return status;
  }
  std::uint8_t size[4];
  // With a 44-byte header and 5 data bytes the form size is 44 - 8 + 5 + 1 = 42, while the data
  // size below stays 5 without the pad.
  PutU32(size, std::uint32_t(dataStart_ - 8 + dataBytes_ + pad));
  if (FileStatus status = file_.Seek(4); status != kFileOk) return status;
  if (FileStatus status = file_.Write(size, 4); status != kFileOk) return status;
  PutU32(size, std::uint32_t(dataBytes_));
  if (FileStatus status = file_.Seek(dataStart_ - 4); status != kFileOk) return status;
  if (FileStatus status = file_.Write(size, 4); status != kFileOk) return status;
  // Flushed last, after the samples and both sizes have been written.
  return file_.Flush();
}
