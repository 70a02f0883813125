// Reading AIFF and AIFC files.

#include <cmath>
#include <cstring>
#include <string>

#include "core/text/utf8.h"
#include "model/sounds/sound.h"
#include "storage/soundfiles/aiff_file.h"
#include "storage/soundfiles/byte_fields.h"
#include "storage/soundfiles/extended_rate.h"
#include "storage/soundfiles/sample_data_binding.h"

namespace {

// The type has room for four characters and the terminator of its literal; comparisons use the
// four.
struct Compression {
  char type[5];
  bool bigEndian;
  std::int32_t floatBits;  // 0 for integer samples
};

constexpr Compression kCompressions[] = {
    {"NONE", true, 0},  {"twos", true, 0},  {"in32", true, 0},   {"sowt", false, 0}, {"23ni", false, 0},
    {"fl32", true, 32}, {"FL32", true, 32}, {"23lf", false, 32}, {"23LF", false, 32}, {"fl64", true, 64},
    {"FL64", true, 64}, {"46lf", false, 64}, {"46LF", false, 64},
};

}  // namespace

AiffFile::SoundDataHandler::SoundDataHandler(AiffFile& file)
    : ChunkHandler(file, FourCc("SSND"), ChunkHandler::ReadsItself), aiff_(file) {}

// The samples are not loaded here: ReadSoundData reads the 8-byte header and binds the rest by its
// position in the file.
FileStatus AiffFile::SoundDataHandler::Read() { return aiff_.ReadSoundData(*this); }

AiffFile::AiffFile(std::wstring path) : RiffFile(std::move(path)), dataHandler_(*this) {
  SetToleratesRaggedEnd(true);
}

// Keeps the token and the sound in members, because the chunk callbacks run by ReadForm need them
// and do not receive them as arguments.
FileStatus AiffFile::Read(LockToken& token, Sound& sound, std::uint32_t formType) {
  token_ = &token;
  sound_ = &sound;
  commSeen_ = markSeen_ = ssndSeen_ = false;
  sound.ClearForeignChunks();
  FileStatus status = ReadForm(formType);
  cachedOverview_.clear();
  // Markers are collected while reading and handed over afterwards, so MARK may come before or
  // after COMM. This happens even when reading failed part way.
  markers_.MoveInto(token, sound);
  // An earlier error is kept; a form read without trouble but lacking COMM counts as corrupt.
  if (status == kFileOk && !commSeen_) status = kFileCorrupt;
  return status;
}

FileStatus AiffFile::OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                                    std::uint32_t size) {
  if (parentType != FourCc("AIFF") && parentType != FourCc("AIFC")) return kFileOk;
  if (id == FourCc("(c) ") || id == FourCc("AUTH") || id == FourCc("ANNO")) {
    sound_->AddForeignChunk(ForeignChunk{id, parentType, std::vector<std::uint8_t>(data, data + size)});
  } else if (id == FourCc("NAME")) {
    // The name stored in the file is used just for a sound that has no file path.
    if (sound_->GetFilePath().empty())
      sound_->SetName(*token_, FromUtf8(std::string_view(reinterpret_cast<const char*>(data), TextLength(data, size))));
  } else if (id == FourCc("MARK")) {
    ReadMarkers(data, size);
  } else if (id == FourCc("COMM")) {
    return ReadCommon(data, size);
  } else if (id == FourCc("FVER")) {
    if (size < 4) return kFileCorrupt;
    if (byte_fields::Be32(data) != kAifcVersion1) return kFileUnsupported;
  }
  return kFileOk;
}

FileStatus AiffFile::ReadCommon(const std::uint8_t* data, std::uint32_t size) {
  if (commSeen_) return kFileCorrupt;
  // Set before the checks, so a second COMM is refused even if the first was faulty.
  commSeen_ = true;
  if (size < 18) return kFileCorrupt;
  SoundFileFormat format;
  format.channels = byte_fields::Be16(data);
  frames_ = byte_fields::Be32(data + 2);
  const std::int32_t sampleSize = byte_fields::Be16(data + 6);
  format.bits = sampleSize;
  // Rounds up to whole bytes: 12 bits take 2 bytes, 24 bits take 3.
  format.bytesPerSample = (sampleSize + 7) / 8;
  bigEndianSamples_ = true;
  // The compression type occupies bytes 18 to 21. A shorter chunk has none and keeps the
  // big-endian integer format set above.
  if (size >= 22) {
    const Compression* found = nullptr;
    for (const Compression& c : kCompressions)
      if (std::memcmp(data + 18, c.type, 4) == 0) found = &c;
    if (found == nullptr) return kFileUnsupported;
    bigEndianSamples_ = found->bigEndian;
    if (found->floatBits != 0) {
      // Negative bits mark float samples. For "23lf" this gives -32 bits and 4 bytes, whatever
      // sample size the chunk stated.
      format.bits = -found->floatBits;
      format.bytesPerSample = found->floatBits / 8;
    }
  }
  // Rates that are not finite, not positive or beyond 32 bits are refused.
  const double rate = ExtendedToDouble(data + 8);
  // An unusable rate becomes 0 for CheckSoundFileFormat to judge; a fraction is cut off, so
  // 44100.5 gives 44100.
  format.rate = std::isfinite(rate) && rate >= 1 && rate <= 2147483647.0 ? std::int32_t(rate) : 0;
  format.layout = channel_layout::LayoutForChannels(format.channels);
  if (FileStatus status = CheckSoundFileFormat(format); !Succeeded(status)) return status;
  // Stored after the check has passed, since ReadSoundData divides by this format's frame size.
  format_ = format;
  ApplyFileFormat(*token_, *sound_, *this, format, cachedOverview_, cachedFrames_);
  return kFileOk;
}

// Reads a 16-bit count, then for each marker a 16-bit number, a 32-bit position, a length byte and
// the text. A list that ends early keeps the markers read so far and is not an error; a second
// MARK chunk is ignored.
void AiffFile::ReadMarkers(const std::uint8_t* data, std::uint32_t size) {
  if (markSeen_) return;
  markSeen_ = true;
  if (size < 2) return;
  const std::uint32_t count = byte_fields::Be16(data);
  std::uint64_t at = 2;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 7 > size) return;
    const std::uint32_t length = data[at + 6];
    if (at + 7 + length > size) return;
    markers_.Add(byte_fields::Be16(data + at), byte_fields::Be32(data + at + 2));
    if (length > 0) SetMarkerText(*markers_.Find(byte_fields::Be16(data + at)), data + at + 7, length);
    // The length byte and text together are padded to an even size: a text of 4 advances by 12, a
    // text of 3 by 10.
    at += 7 + length + ((length & 1) == 0 ? 1 : 0);
  }
}

FileStatus AiffFile::ReadSoundData(SoundDataHandler& handler) {
  // COMM has to come first, because the frame size and byte order used below are taken from it.
  if (ssndSeen_ || !commSeen_ || format_.channels == 0) return kFileCorrupt;
  ssndSeen_ = true;
  const std::uint32_t size = handler.Size();
  if (size == 0) return kFileOk;
  if (size < 8) return kFileCorrupt;
  std::uint8_t header[8];
  if (!IsOpen()) return kFileFailed;
  if (FileStatus status = FileHandle::Read(header, 8); !Succeeded(status)) return status;
  const std::uint32_t offset = byte_fields::Be32(header);
  // An empty sound may have nothing after the offset.
  if (offset > size - 8 || (offset == size - 8 && frames_ != 0)) return kFileCorrupt;
  std::uint64_t position = 0;
  if (FileStatus status = GetPosition(&position); !Succeeded(status)) return status;
  // The position is now just past the 8-byte header, and the offset counts from there to the first
  // sample.
  position += offset;
  SampleRegion region;
  region.path = Path();
  region.dataOffset = std::int64_t(position);
  region.channels = format_.channels;
  region.bytesPerSample = format_.bytesPerSample;
  region.bigEndian = bigEndianSamples_;
  // COMM's count, but never more than the chunk or the file holds.
  const std::uint64_t inChunk = (std::uint64_t(size) - 8 - offset) / std::uint64_t(format_.FrameBytes());
  region.frames = FramesPresent(std::min<std::uint64_t>(frames_, inChunk), position, FileSize(), format_.FrameBytes());
  // An overview made for another number of frames does not match these samples, so it is dropped
  // and null is passed on.
  if (cachedFrames_ != region.frames) cachedOverview_.clear();
  BindSampleData(*token_, *sound_, region, cachedOverview_.empty() ? nullptr : &cachedOverview_);
  return kFileOk;
}
