// Writing AIFC files with little-endian samples.

#include <algorithm>
#include <cstring>
#include <string>

#include "core/text/utf8.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "storage/soundfiles/aifc_common_chunk.h"
#include "storage/soundfiles/aiff_file.h"
#include "storage/soundfiles/byte_fields.h"
#include "storage/soundfiles/sample_data_writer.h"
#include "storage/soundfiles/sound_write_range.h"

namespace {

// The most a 32-bit form size can state, and the bound Write tests before it begins the sample
// data.
constexpr std::uint64_t kLargestForm = 0xFFFFFFFF;
// The SSND header and the form's own header that the data shares 32 bits with.
constexpr std::uint64_t kSoundDataOverhead = 17;

}  // namespace

// Writes the form front to back, with COMM first and the samples last. Each step runs only while
// the status so far is a success, so the first failure skips the remaining chunks and is what the
// caller gets. A chunk still open from earlier work is refused at once.
FileStatus AiffFile::Write(LockToken& token, Sound& sound, const SoundWriteOptions& options,
                           SoundDataLayout* written) {
  token_ = &token;
  sound_ = &sound;
  if (Depth() != 0) return kFileFailed;
  // The range is chosen once, so that the frame count in COMM, the marker positions and the
  // samples all describe the same stretch of the sound.
  const SoundWriteRange range = ChooseWriteRange(sound, options.selectionOnly);
  SoundFileFormat format;
  format.channels = std::int32_t(range.channels.size());
  format.bits = sound.GetBits();
  format.bytesPerSample = FileBytesPerSample(format.bits);
  format.rate = sound.GetSampleRate();

  FileStatus status = BeginForm(FourCc("FORM"), FourCc("AIFC"));
  if (Succeeded(status)) status = WriteCommon(format, range.frames);
  if (Succeeded(status)) {
    std::uint8_t version[4];
    byte_fields::Store(kAifcVersion1, version, 4, true);
    status = WriteChunk(FourCc("FVER"), version, 4);
  }
  if (Succeeded(status)) status = WriteMarkers(MarkersInRange(sound, range), range.from);
  // Chunks kept from another kind of container are left out; those whose parent was an AIFF or
  // AIFC form are written back with their bytes unchanged.
  for (const ForeignChunk& chunk : sound.ForeignChunks()) {
    if (!Succeeded(status)) break;
    if (chunk.parentType == FourCc("AIFF") || chunk.parentType == FourCc("AIFC"))
      status = WriteChunk(chunk.id, chunk.bytes.data(), std::uint32_t(chunk.bytes.size()));
  }
  // A title in the options takes precedence over the sound's own name. The size passed below is
  // one more than the text, so the terminating zero is stored too.
  const std::string name = ToUtf8(options.title.empty() ? sound.GetName() : options.title);
  if (Succeeded(status) && !name.empty())
    status = WriteChunk(FourCc("NAME"), name.c_str(), std::uint32_t(name.size() + 1));

  std::uint64_t position = 0;
  if (Succeeded(status)) status = GetPosition(&position);
  const std::uint64_t dataBytes = range.DataBytes(format.bytesPerSample);
  // Tested before SSND begins, so a sound that is too long fails without a sample written. At
  // position 100, 4294967100 data bytes give 4294967217 and pass, while 4294967200 give 4294967317
  // and fail.
  if (Succeeded(status) && position + dataBytes + kSoundDataOverhead > kLargestForm) status = kFileCannotWrite;
  std::uint64_t dataAt = 0;
  // Without frames there is no SSND chunk, and the reported data offset stays 0.
  if (Succeeded(status) && range.frames > 0) {
    const std::uint8_t offsets[8] = {};
    status = BeginChunk(FourCc("SSND"));
    if (Succeeded(status)) status = FileHandle::Write(offsets, 8);
    // Taken after the eight zero bytes of offset and block size, so it is the place of the first
    // sample.
    if (Succeeded(status)) status = GetPosition(&dataAt);
    if (Succeeded(status)) {
      SampleWriteRequest request{&range, format.bits, false, options.progress, options.cancel, options.samples};
      status = WriteInterleavedSamples(token, *this, request);
    }
    status = EndChunk(status);
  }
  if (Succeeded(status)) status = EndChunk();
  // The layout is filled in only on success. Its last flag is true only when the whole sound was
  // written from its own blocks, not from a separate sample source.
  if (Succeeded(status) && written != nullptr) {
    *written = SoundDataLayout{std::int64_t(dataAt), format.channels, format.bytesPerSample, false, false,
                               range.wholeSound && options.samples == nullptr};
  }
  return status;
}

FileStatus AiffFile::WriteCommon(const SoundFileFormat& format, std::int64_t frames) {
  const auto common = MakeAifcCommonChunk(format, frames);
  return WriteChunk(FourCc("COMM"), common.data(), kAifcCommonBytes);
}

FileStatus AiffFile::WriteMarkers(const std::vector<const MarkerEvent*>& markers, std::int64_t from) {
  if (markers.empty()) return kFileOk;
  // The count field has 16 bits, so markers past the first 65535 are dropped.
  const std::size_t count = std::min<std::size_t>(markers.size(), 0xFFFF);
  std::vector<std::uint8_t> mark(2, 0);
  byte_fields::Store(count, mark.data(), 2, true);
  for (std::size_t i = 0; i < count; ++i) {
    std::string text = markers[i]->text != nullptr ? ToUtf8(markers[i]->text) : std::string();
    if (text.size() > 255) text.resize(255);
    std::uint8_t record[7];
    byte_fields::Store(i + 1, record, 2, true);
    // Positions count from the first written frame: a marker at 48000 in a range from 44100 is
    // stored as 3900.
    byte_fields::Store(std::uint32_t(std::min<std::int64_t>(markers[i]->position - from, 0xFFFFFFFF)), record + 2, 4,
                       true);
    record[6] = std::uint8_t(text.size());
    mark.insert(mark.end(), record, record + 7);
    mark.insert(mark.end(), text.begin(), text.end());
    // The length byte and the text together must fill an even number of bytes. "abc" takes 1 + 3 =
    // 4 and needs no pad, "ab" takes 3 and gets one, and an empty text becomes two zero bytes.
    if (text.size() % 2 == 0) mark.push_back(0);
  }
  return WriteChunk(FourCc("MARK"), mark.data(), std::uint32_t(mark.size()));
}
