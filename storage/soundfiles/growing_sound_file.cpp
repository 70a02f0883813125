/*
 * Creates a WAVE or AIFC file and lets its sample data grow append by append. Create builds the
 * header in memory, notes in dataStart_ where the samples begin and writes it out. Append reopens
 * the file, checks its length, puts the new frames behind the old ones and has WriteSizes patch
 * the size fields in place. dataStart_ and dataBytes_ carry the state from one call to the next,
 * so Create must succeed before the first Append.
 */
#include "storage/soundfiles/growing_sound_file.h"

#include <cstring>

#include "storage/soundfiles/aifc_common_chunk.h"
#include "storage/soundfiles/aiff_file.h"
#include "storage/soundfiles/byte_fields.h"
#include "storage/soundfiles/sample_data_writer.h"
#include "storage/soundfiles/sound_write_range.h"
#include "storage/soundfiles/wave_format_chunk.h"

namespace {

// A WAVE file keeps a placeholder chunk of the size of the RF64 "ds64"
// chunk right after its form header, to become that chunk once the data
// outgrows 32-bit sizes.
constexpr std::uint32_t kDs64Bytes = 28;
// The form header before it is the form id, its size and the form type, four bytes each.
constexpr std::uint64_t kDs64At = 12;

// The AIFC header: the form, the version chunk, the common chunk and the
// sound data chunk's header with its offset and block size.
constexpr std::uint64_t kAifcFramesAt = 12 + 12 + 8 + kAifcCommonFramesAt;
// The sum of 12 bytes of form header, 12 of FVER and 8 of COMM header, plus the COMM body. It must
// follow any change to the layout in CreateAifc, because the sizes are patched at these offsets
// without parsing the file.
constexpr std::uint64_t kAifcSoundDataAt = 12 + 12 + 8 + kAifcCommonBytes;

void PutFourCc(std::vector<std::uint8_t>& header, const char* code) {
  header.insert(header.end(), code, code + 4);
}

void PutField(std::vector<std::uint8_t>& header, std::uint64_t value, int bytes, bool bigEndian) {
  const std::size_t at = header.size();
  header.resize(at + std::size_t(bytes));
  byte_fields::Store(value, header.data() + at, bytes, bigEndian);
}

}  // namespace

FileStatus GrowingSoundFile::Create(std::uint32_t layout, std::int32_t channels, std::int32_t bits, std::int32_t rate) {
  format_.layout = layout;
  format_.channels = channels;
  format_.bits = bits;
  format_.bytesPerSample = FileBytesPerSample(bits);
  format_.rate = rate;
  dataBytes_ = 0;
  rf64_ = false;
  // Checked before the file is created, so a format that is refused leaves a file already at the
  // path untouched.
  if (FileStatus status = CheckSoundFileFormat(format_); status != kFileOk) return status;
  if (FileStatus status = file_.Create(0); status != kFileOk) return status;
  FileStatus status = container_ == Container::kWave ? CreateWave() : CreateAifc();
  if (status == kFileOk) status = WriteSizes();
  return file_.Close(status);
}

FileStatus GrowingSoundFile::CreateWave() {
  std::vector<std::uint8_t> header;
  PutFourCc(header, "RIFF");
  PutField(header, 0, 4, false);
  PutFourCc(header, "WAVE");
  PutFourCc(header, "JUNK");
  PutField(header, kDs64Bytes, 4, false);
  // The added bytes are zero and reserve the room that the 64-bit sizes take later. Without them
  // the samples would have to be moved when the file becomes RF64.
  header.resize(header.size() + kDs64Bytes);
  const std::vector<std::uint8_t> fmt = MakeWaveFormatChunk(format_);
  PutFourCc(header, "fmt ");
  PutField(header, fmt.size(), 4, false);
  header.insert(header.end(), fmt.begin(), fmt.end());
  PutFourCc(header, "data");
  PutField(header, 0, 4, false);
  // With a 16-byte format chunk this is 12 + 36 + 8 + 16 + 8 = 80.
  dataStart_ = header.size();
  return file_.Write(header.data(), std::uint32_t(header.size()));
}

FileStatus GrowingSoundFile::CreateAifc() {
  std::vector<std::uint8_t> header;
  PutFourCc(header, "FORM");
  PutField(header, 0, 4, true);
  PutFourCc(header, "AIFC");
  PutFourCc(header, "FVER");
  PutField(header, 4, 4, true);
  PutField(header, AiffFile::kAifcVersion1, 4, true);
  const auto common = MakeAifcCommonChunk(format_, 0);
  PutFourCc(header, "COMM");
  PutField(header, kAifcCommonBytes, 4, true);
  header.insert(header.end(), common.begin(), common.end());
  PutFourCc(header, "SSND");
  // Counts just the offset and block size fields that follow; WriteAifcSizes adds the sample bytes
  // to it.
  PutField(header, 8, 4, true);
  PutField(header, 0, 8, true);  // offset and block size
  dataStart_ = header.size();
  return file_.Write(header.data(), std::uint32_t(header.size()));
}

FileStatus GrowingSoundFile::Append(const LockToken& token, const std::vector<SoundChannel*>& channels,
                                    std::int64_t from, std::int64_t frames) {
  if (frames <= 0) return kFileOk;
  SoundWriteRange range;
  range.channels = channels;
  range.from = from;
  range.frames = frames;
  const std::uint64_t added = range.DataBytes(format_.bytesPerSample);
  const std::uint64_t total = dataBytes_ + added;
  // The left side is the form size the file would have after the append, pad byte included. It is
  // tested before the file is opened, so a refused append changes nothing. A WAVE file has no such
  // limit here, as it can turn into RF64.
  if (container_ == Container::kAifc && dataStart_ - 8 + total + (total & 1) > largestForm_) return kFileCannotWrite;
  if (FileStatus status = Reopen(); status != kFileOk) return status;
  // This is the end of the samples, not of the file, so a pad byte from the last append is
  // overwritten. With data from 80 and 5 bytes so far, the pad sits at 85 and the new frames start
  // there.
  FileStatus status = file_.Seek(dataStart_ + dataBytes_);
  SampleWriteRequest request;
  request.range = &range;
  request.bits = format_.bits;
  // WAVE keeps 8-bit samples unsigned; AIFC keeps them signed like the other widths.
  request.unsigned8 = container_ == Container::kWave && format_.bits == 8;
  if (status == kFileOk) status = WriteInterleavedSamples(token, file_, request);
  if (status == kFileOk) {
    // Advanced only after all samples are written, since WriteSizes works from it. After a failed
    // write it keeps the old value, and if the file did grow, the next Reopen refuses it.
    dataBytes_ = total;
    status = WriteSizes();
  }
  return file_.Close(status);
}

FileStatus GrowingSoundFile::Reopen() {
  if (FileStatus status = file_.Open(0); status != kFileOk) return status;
  // Anything but the file as the last append left it (a save of the take
  // put another in its place) is not appended to.
  std::uint64_t size = 0;
  FileStatus status = file_.GetSize(&size);
  // The pad byte counts as well: with data from 80 and 5 bytes of samples the file must be 86
  // bytes long.
  if (status == kFileOk && size != dataStart_ + dataBytes_ + (dataBytes_ & 1)) status = kFileCannotWrite;
  // On success the file stays open for Append; on a mismatch it is closed here.
  return status == kFileOk ? kFileOk : file_.Close(status);
}

FileStatus GrowingSoundFile::WriteSizes() {
  // An odd data chunk is followed by a pad byte.
  const std::uint64_t pad = dataBytes_ & 1;
  if (pad != 0) {
    const std::uint8_t zero = 0;
    if (FileStatus status = file_.Seek(dataStart_ + dataBytes_); status != kFileOk) return status;
    if (FileStatus status = file_.Write(&zero, 1); status != kFileOk) return status;
  }
  // The form size leaves out the form id and the size field itself, which are the first 8 bytes.
  // The pad byte is part of it, though not of the data chunk's own size.
  const std::uint64_t formSize = dataStart_ - 8 + dataBytes_ + pad;
  const FileStatus status = container_ == Container::kWave ? WriteWaveSizes(formSize) : WriteAifcSizes(formSize);
  return status != kFileOk ? status : file_.Flush();
}

FileStatus GrowingSoundFile::WriteWaveSizes(std::uint64_t formSize) {
  // The change happens once, at the first size above the limit, and only Create resets it. Just
  // the two ids are replaced here; the code below fills in the sizes in the same call.
  if (!rf64_ && formSize > largestForm_) {
    // The file becomes RF64: the placeholder turns into the "ds64" chunk
    // that holds the sizes from now on.
    if (FileStatus status = file_.Seek(0); status != kFileOk) return status;
    if (FileStatus status = file_.Write("RF64", 4); status != kFileOk) return status;
    if (FileStatus status = file_.Seek(kDs64At); status != kFileOk) return status;
    if (FileStatus status = file_.Write("ds64", 4); status != kFileOk) return status;
    rf64_ = true;
  }
  if (!rf64_) {
    if (FileStatus status = WriteU32At(4, formSize, false); status != kFileOk) return status;
    // The data size field is the last four bytes of the header, directly before the samples.
    return WriteU32At(dataStart_ - 4, dataBytes_, false);
  }
  std::uint8_t sizes[kDs64Bytes] = {};
  // The chunk holds the form size, the data size and the frame count, 8 bytes each. Its last four
  // bytes, the length of an optional table, stay zero.
  byte_fields::Store(formSize, sizes, 8, false);
  byte_fields::Store(dataBytes_, sizes + 8, 8, false);
  byte_fields::Store(std::uint64_t(Frames()), sizes + 16, 8, false);
  // Skips the chunk's id and size; the size of 28 written for the placeholder still holds.
  if (FileStatus status = file_.Seek(kDs64At + 8); status != kFileOk) return status;
  if (FileStatus status = file_.Write(sizes, kDs64Bytes); status != kFileOk) return status;
  // In RF64 a 32-bit size of all ones sends the reader to the "ds64" chunk for the real value.
  if (FileStatus status = WriteU32At(4, 0xFFFFFFFF, false); status != kFileOk) return status;
  return WriteU32At(dataStart_ - 4, 0xFFFFFFFF, false);
}

FileStatus GrowingSoundFile::WriteAifcSizes(std::uint64_t formSize) {
  if (FileStatus status = WriteU32At(4, formSize, true); status != kFileOk) return status;
  if (FileStatus status = WriteU32At(kAifcFramesAt, std::uint64_t(Frames()), true); status != kFileOk) return status;
  // The chunk size includes the 8 bytes of offset and block size in front of the samples: 1000
  // data bytes are stored as 1008.
  return WriteU32At(kAifcSoundDataAt + 4, 8 + dataBytes_, true);
}

FileStatus GrowingSoundFile::WriteU32At(std::uint64_t at, std::uint64_t value, bool bigEndian) {
  std::uint8_t field[4];
  byte_fields::Store(value, field, 4, bigEndian);
  if (FileStatus status = file_.Seek(at); status != kFileOk) return status;
  return file_.Write(field, 4);
}
