// Writing WAVE files, RF64 when the data could pass 4 GiB.

#include <cstring>
#include <string>

#include "core/text/utf8.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "storage/soundfiles/byte_fields.h"
#include "storage/soundfiles/sample_data_writer.h"
#include "storage/soundfiles/sound_write_range.h"
#include "storage/soundfiles/wave_file.h"
#include "storage/soundfiles/wave_format_chunk.h"

namespace {

constexpr std::uint32_t kDs64Bytes = 28;

// The layout of the written channels: the sound's own for all of them.
std::uint32_t WrittenLayout(const Sound& sound, const SoundWriteRange& range) {
  const auto count = std::int32_t(range.channels.size());
  return count == sound.GetChannelCount() ? sound.GetLayout() : channel_layout::LayoutForChannels(count);
}

std::uint32_t ClampedU32(std::uint64_t value) { return value > 0xFFFFFFFF ? 0xFFFFFFFF : std::uint32_t(value); }

}  // namespace

FileStatus WaveFile::Write(LockToken& token, Sound& sound, const SoundWriteOptions& options,
                           SoundDataLayout* written) {
  token_ = &token;
  sound_ = &sound;
  const SoundWriteRange range = ChooseWriteRange(sound, options.selectionOnly);
  SoundFileFormat format;
  format.channels = std::int32_t(range.channels.size());
  format.layout = WrittenLayout(sound, range);
  format.bits = sound.GetBits();
  format.bytesPerSample = FileBytesPerSample(format.bits);
  format.rate = sound.GetSampleRate();
  const std::uint64_t dataBytes = range.DataBytes(format.bytesPerSample);
  std::uint64_t estimate = dataBytes + kHeaderMargin;
  for (const ForeignChunk& chunk : sound.ForeignChunks()) estimate += chunk.bytes.size() + 8;
  if (Depth() != 0) return kFileFailed;

  const bool rf64 = estimate >= kRf64Threshold;
  FileStatus status = BeginForm(rf64 ? FourCc("RF64") : FourCc("RIFF"), FourCc("WAVE"));
  std::uint64_t ds64At = 0;
  if (Succeeded(status) && rf64) {
    const std::uint8_t zeros[kDs64Bytes] = {};
    status = WriteChunk(FourCc("ds64"), zeros, kDs64Bytes);
    ds64At = LastEndedChunk().dataStart;
  }
  if (Succeeded(status)) {
    const std::vector<std::uint8_t> fmt = MakeWaveFormatChunk(format);
    status = WriteChunk(FourCc("fmt "), fmt.data(), std::uint32_t(fmt.size()));
  }
  if (Succeeded(status)) status = WriteMarkers(MarkersInRange(sound, range), range.from);
  for (const ForeignChunk& chunk : sound.ForeignChunks()) {
    if (!Succeeded(status)) break;
    if (chunk.parentType != FourCc("WAVE")) continue;
    std::vector<std::uint8_t> bytes = chunk.bytes;
    if (chunk.id == FourCc("fact") && bytes.size() >= 4)
      byte_fields::Store(ClampedU32(std::uint64_t(range.frames)), bytes.data(), 4, false);
    status = WriteChunk(chunk.id, bytes.data(), std::uint32_t(bytes.size()));
  }
  if (Succeeded(status)) status = BeginChunk(FourCc("data"));
  std::uint64_t dataAt = 0;
  if (Succeeded(status)) status = GetPosition(&dataAt);
  if (Succeeded(status)) {
    SampleWriteRequest request{&range, format.bits, true, options.progress, options.cancel, options.samples};
    status = EndChunk(WriteInterleavedSamples(token, *this, request));
  }
  if (Succeeded(status)) status = WriteInfo(options.title.empty() ? sound.GetName() : options.title);
  if (Succeeded(status)) status = EndChunk();
  if (Succeeded(status) && rf64) {
    std::uint64_t fileSize = 0;
    std::uint8_t sizes[kDs64Bytes] = {};
    status = GetSize(&fileSize);
    byte_fields::Store(fileSize - 8, sizes, 8, false);
    byte_fields::Store(dataBytes, sizes + 8, 8, false);
    byte_fields::Store(std::uint64_t(range.frames), sizes + 16, 8, false);
    if (Succeeded(status)) status = Seek(ds64At);
    if (Succeeded(status)) status = FileHandle::Write(sizes, kDs64Bytes);
  }
  if (Succeeded(status) && written != nullptr) {
    *written = SoundDataLayout{std::int64_t(dataAt), format.channels, format.bytesPerSample, true, false,
                               range.wholeSound && options.samples == nullptr};
  }
  return status;
}

FileStatus WaveFile::WriteMarkers(const std::vector<const MarkerEvent*>& markers, std::int64_t from) {
  if (markers.empty()) return kFileOk;
  std::vector<std::uint8_t> cue(4 + 24 * markers.size(), 0);
  byte_fields::Store(markers.size(), cue.data(), 4, false);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    std::uint8_t* entry = cue.data() + 4 + 24 * i;
    const std::uint32_t offset = ClampedU32(std::uint64_t(markers[i]->position - from));
    byte_fields::Store(i + 1, entry, 4, false);
    byte_fields::Store(offset, entry + 4, 4, false);
    std::memcpy(entry + 8, "data", 4);
    byte_fields::Store(offset, entry + 20, 4, false);
  }
  FileStatus status = WriteChunk(FourCc("cue "), cue.data(), std::uint32_t(cue.size()));
  if (Succeeded(status)) status = BeginList(FourCc("adtl"));
  if (!Succeeded(status)) return status;
  for (std::size_t i = 0; i < markers.size() && Succeeded(status); ++i) {
    const std::string text = markers[i]->text != nullptr ? ToUtf8(markers[i]->text) : std::string();
    std::vector<std::uint8_t> label(4 + text.size() + 1, 0);
    byte_fields::Store(i + 1, label.data(), 4, false);
    std::memcpy(label.data() + 4, text.data(), text.size());
    status = WriteChunk(FourCc("labl"), label.data(), std::uint32_t(label.size()));
  }
  for (const ForeignChunk& chunk : sound_->ForeignChunks()) {
    if (!Succeeded(status)) break;
    if (chunk.parentType == FourCc("adtl"))
      status = WriteChunk(chunk.id, chunk.bytes.data(), std::uint32_t(chunk.bytes.size()));
  }
  return EndChunk(status);
}

FileStatus WaveFile::WriteInfo(const std::wstring& title) {
  FileStatus status = BeginList(FourCc("INFO"));
  if (!Succeeded(status)) return status;
  const std::string name = ToUtf8(title);
  if (Succeeded(status) && !name.empty()) status = WriteChunk(FourCc("INAM"), name.c_str(), std::uint32_t(name.size() + 1));
  bool hasSoftware = false;
  for (const ForeignChunk& chunk : sound_->ForeignChunks()) {
    if (!Succeeded(status)) break;
    if (chunk.parentType != FourCc("INFO")) continue;
    hasSoftware |= chunk.id == FourCc("ISFT");
    status = WriteChunk(chunk.id, chunk.bytes.data(), std::uint32_t(chunk.bytes.size()));
  }
  if (Succeeded(status) && !hasSoftware) status = WriteChunk(FourCc("ISFT"), "Tarvik", 7);
  return EndChunk(status);
}
