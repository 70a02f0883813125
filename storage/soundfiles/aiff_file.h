#pragma once
// AIFF and AIFC sound files (big-endian "FORM" of type "AIFF" or "AIFC"):
// reading binds the "SSND" samples to the sound's blocks and keeps the
// descriptive chunks with the sound; writing always makes an AIFC file with
// little-endian samples.

#include <cstdint>
#include <vector>

#include "core/riff/riff_file.h"
#include "model/sounds/sound_file_formats.h"
#include "storage/soundfiles/marker_list.h"
#include "storage/soundfiles/sound_file_format.h"

class Sound;

class AiffFile : public RiffFile {
 public:
  static constexpr std::uint32_t kAifcVersion1 = 0xA2805140;

  explicit AiffFile(std::wstring path);

  // The file is open for reading; formType is "AIFF" or "AIFC" as peeked.
  FileStatus Read(LockToken& token, Sound& sound, std::uint32_t formType);
  // The file was created for writing, with no chunk open.
  FileStatus Write(LockToken& token, Sound& sound, const SoundWriteOptions& options, SoundDataLayout* written);

  FileStatus OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                            std::uint32_t size) override;

 private:
  class SoundDataHandler : public ChunkHandler {
   public:
    explicit SoundDataHandler(AiffFile& file);
    FileStatus Read() override;

   private:
    AiffFile& aiff_;
  };

  FileStatus ReadCommon(const std::uint8_t* data, std::uint32_t size);
  void ReadMarkers(const std::uint8_t* data, std::uint32_t size);
  FileStatus ReadSoundData(SoundDataHandler& handler);
  FileStatus WriteCommon(const SoundFileFormat& format, std::int64_t frames);
  FileStatus WriteMarkers(const std::vector<const struct MarkerEvent*>& markers, std::int64_t from);

  SoundDataHandler dataHandler_;
  LockToken* token_ = nullptr;
  Sound* sound_ = nullptr;
  bool commSeen_ = false, markSeen_ = false, ssndSeen_ = false;
  bool bigEndianSamples_ = true;
  std::uint32_t frames_ = 0;
  SoundFileFormat format_;
  MarkerList markers_;
  std::vector<std::int16_t> cachedOverview_;
  std::int64_t cachedFrames_ = -1;
};
