// Reading WAVE and RF64 files.

#include <string>

#include "core/text/utf8.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "storage/soundfiles/byte_fields.h"
#include "storage/soundfiles/sample_data_binding.h"
#include "storage/soundfiles/wave_file.h"
#include "storage/soundfiles/wave_format_chunk.h"

namespace {

constexpr std::uint32_t kOpenSize = 0xFFFFFFFF;
constexpr std::uint32_t kCueEntryBytes = 24;

}  // namespace

WaveFile::DataHandler::DataHandler(WaveFile& file)
    : ChunkHandler(file, FourCc("data"), ChunkHandler::ReadsItself), wave_(file) {}

FileStatus WaveFile::DataHandler::Read() { return wave_.ReadData(*this); }

WaveFile::WaveFile(std::wstring path) : RiffFile(std::move(path)), dataHandler_(*this) {
  SetToleratesRaggedEnd(true);
}

FileStatus WaveFile::Read(LockToken& token, Sound& sound) {
  token_ = &token;
  sound_ = &sound;
  ds64Seen_ = fmtSeen_ = cueSeen_ = dataSeen_ = false;
  sound.ClearForeignChunks();
  FileStatus status = ReadForm(FourCc("WAVE"));
  cachedOverview_.clear();
  markers_.MoveInto(token, sound);
  if (status == kFileOk && (!fmtSeen_ || !dataSeen_)) status = kFileCorrupt;
  return status;
}

FileStatus WaveFile::OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                                    std::uint32_t size) {
  if (parentType == FourCc("wavl")) return kFileUnsupported;
  if (parentType == FourCc("INFO") && id == FourCc("INAM")) {
    if (size != 0 && sound_->GetFilePath().empty()) {
      sound_->SetName(*token_, FromUtf8(std::string_view(reinterpret_cast<const char*>(data), TextLength(data, size))));
    }
    return kFileOk;
  }
  if (parentType == FourCc("WAVE")) {
    if (id == FourCc("cue ")) return ReadCuePoints(data, size);
    if (id == FourCc("fmt ")) return ReadFormat(data, size);
    // A placeholder (one that a growing file keeps for its RF64 sizes) is
    // not kept with the sound.
    if (id == FourCc("JUNK")) return kFileOk;
    if (id == FourCc("ds64")) {
      ReadDataSizes(data, size);
      return kFileOk;
    }
  }
  if (parentType == FourCc("adtl") && (id == FourCc("labl") || id == FourCc("note") || id == FourCc("ltxt"))) {
    ReadLabel(id, data, size);
    return kFileOk;
  }
  sound_->AddForeignChunk(ForeignChunk{id, parentType, std::vector<std::uint8_t>(data, data + size)});
  return kFileOk;
}

void WaveFile::ReadDataSizes(const std::uint8_t* data, std::uint32_t size) {
  if (size < 28) return;
  ds64Seen_ = true;
  // The form's own size field is left open in RF64: its extent is here.
  SetFormExtent(byte_fields::Le64(data));
  rf64DataSize_ = byte_fields::Le64(data + 8);
}

FileStatus WaveFile::ReadCuePoints(const std::uint8_t* data, std::uint32_t size) {
  if (cueSeen_) return kFileCorrupt;
  cueSeen_ = true;
  if (size < 4) return kFileCorrupt;
  const std::uint32_t count = byte_fields::Le32(data);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = 4 + std::uint64_t(i) * kCueEntryBytes;
    if (at + kCueEntryBytes > size) return kFileCorrupt;
    markers_.Add(byte_fields::Le32(data + at), byte_fields::Le32(data + at + 20));
  }
  return kFileOk;
}

void WaveFile::ReadLabel(std::uint32_t id, const std::uint8_t* data, std::uint32_t size) {
  const bool isText = id == FourCc("ltxt");
  const std::uint32_t textAt = isText ? 20 : 4;
  if (size < textAt + 1) return;
  MarkerEvent* marker = markers_.Find(byte_fields::Le32(data));
  if (marker == nullptr) return;
  if (id == FourCc("note") && marker->text != nullptr && marker->text[0] != 0) return;
  SetMarkerText(*marker, data + textAt, size - textAt);
}

FileStatus WaveFile::ReadFormat(const std::uint8_t* data, std::uint32_t size) {
  if (fmtSeen_) return kFileCorrupt;
  fmtSeen_ = true;
  SoundFileFormat format;
  if (FileStatus status = ReadWaveFormatChunk(data, size, &format); !Succeeded(status)) return status;
  format_ = format;
  bytesPerFrame_ = format.FrameBytes();
  ApplyFileFormat(*token_, *sound_, *this, format, cachedOverview_, cachedFrames_);
  return kFileOk;
}

FileStatus WaveFile::ReadData(DataHandler& handler) {
  if (handler.ParentType() == FourCc("wavl")) return kFileUnsupported;
  if (dataSeen_ || !fmtSeen_) return kFileCorrupt;
  dataSeen_ = true;
  std::uint64_t size = handler.Size();
  const bool open = size == kOpenSize;
  if (open && ds64Seen_) {
    size = rf64DataSize_;
    handler.SetExtent(size);
  }
  if (size == 0) return kFileOk;
  // A streaming header leaves the size open: the data runs to the file's end.
  if (!(open && !ds64Seen_) && size % std::uint64_t(bytesPerFrame_) != 0) return kFileCorrupt;
  std::uint64_t position = 0;
  if (!IsOpen()) return kFileFailed;
  if (FileStatus status = GetPosition(&position); !Succeeded(status)) return status;
  SampleRegion region;
  region.path = Path();
  region.dataOffset = std::int64_t(position);
  region.frames = FramesPresent(size / std::uint64_t(bytesPerFrame_), position, FileSize(), bytesPerFrame_);
  region.channels = format_.channels;
  region.bytesPerSample = format_.bytesPerSample;
  region.unsigned8 = true;
  if (cachedFrames_ != region.frames) cachedOverview_.clear();
  BindSampleData(*token_, *sound_, region, cachedOverview_.empty() ? nullptr : &cachedOverview_);
  return kFileOk;
}
