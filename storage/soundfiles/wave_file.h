#pragma once
// WAVE sound files ("RIFF" form "WAVE", or its 64-bit form "RF64"): reading
// binds the "data" chunk to the sound's sample blocks and keeps the chunks
// it does not interpret with the sound; writing puts the sound, or its
// selected part, back with those chunks, its markers and its name.

#include <cstdint>
#include <vector>

#include "core/riff/riff_file.h"
#include "model/sounds/sound_file_formats.h"
#include "storage/soundfiles/marker_list.h"
#include "storage/soundfiles/sound_file_format.h"

class Sound;

class WaveFile : public RiffFile {
 public:
  // A data chunk at least this big (with the header's margin) makes an
  // RF64 file.
  static constexpr std::uint64_t kRf64Threshold = 0xFFFFFFFF;
  static constexpr std::uint64_t kHeaderMargin = 0x100000;

  explicit WaveFile(std::wstring path);

  // The file is open for reading. -985 when it ends inside its sample data:
  // the frames that are there were bound.
  FileStatus Read(LockToken& token, Sound& sound);
  // The file was created for writing, with no chunk open.
  FileStatus Write(LockToken& token, Sound& sound, const SoundWriteOptions& options, SoundDataLayout* written);

  FileStatus OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                            std::uint32_t size) override;

 private:
  class DataHandler : public ChunkHandler {
   public:
    explicit DataHandler(WaveFile& file);
    FileStatus Read() override;

   private:
    WaveFile& wave_;
  };

  FileStatus ReadFormat(const std::uint8_t* data, std::uint32_t size);
  FileStatus ReadCuePoints(const std::uint8_t* data, std::uint32_t size);
  void ReadLabel(std::uint32_t id, const std::uint8_t* data, std::uint32_t size);
  void ReadDataSizes(const std::uint8_t* data, std::uint32_t size);
  FileStatus ReadData(DataHandler& handler);
  FileStatus WriteMarkers(const std::vector<const struct MarkerEvent*>& markers, std::int64_t from);
  FileStatus WriteInfo(const std::wstring& title);

  DataHandler dataHandler_;
  LockToken* token_ = nullptr;
  Sound* sound_ = nullptr;
  bool ds64Seen_ = false, fmtSeen_ = false, cueSeen_ = false, dataSeen_ = false;
  std::uint64_t rf64DataSize_ = 0;
  SoundFileFormat format_;
  std::int64_t bytesPerFrame_ = 0;
  MarkerList markers_;
  std::vector<std::int16_t> cachedOverview_;
  std::int64_t cachedFrames_ = -1;
};
