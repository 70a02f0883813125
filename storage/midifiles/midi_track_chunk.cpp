// The byte side of a MIDI file export: the buffer, variable-length numbers
// and the MTrk chunk with running status.

#include <algorithm>

#include "core/text/utf8.h"
#include "model/devices/parameter.h"
#include "storage/midifiles/midi_file_export.h"
#include "storage/midifiles/midi_time_scale.h"

namespace {

constexpr std::size_t kBufferSize = 65536;
constexpr std::size_t kFlushAbove = 65486;  // bytes kept before writing out
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint32_t kLongestDelta = 0x0FFFFFFF;  // four bytes of a variable-length number

struct RunningState {
  std::int32_t status = -1;     // -1: none
  std::int32_t rpnNumber = -1;  // the RPN number last selected; -1: none (or an NRPN since)
};

}  // namespace

void MidiFileExport::Put(std::uint8_t byte) {
  if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
  buffer_.push_back(byte);
}

void MidiFileExport::PutNumber(std::uint32_t value) {
  std::uint8_t bytes[5];
  int count = 0;
  bytes[count++] = value & 0x7F;
  while ((value >>= 7) != 0) bytes[count++] = 0x80 | (value & 0x7F);
  while (count > 0) Put(bytes[--count]);
}

void MidiFileExport::PutBytes(const std::uint8_t* bytes, std::size_t count) {
  if (buffer_.size() + count <= kFlushAbove) {
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    return;
  }
  // A block that would not fit goes out directly after the bytes before it.
  if (!Succeeded(Flush())) return;
  while (count > 0 && Succeeded(failure_)) {
    const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(count, 0x40000000));
    failure_ = file_.Write(bytes, piece);
    written_ += piece;
    bytes += piece;
    count -= piece;
  }
}

FileStatus MidiFileExport::Flush() {
  if (Succeeded(failure_) && !buffer_.empty()) {
    failure_ = file_.Write(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()));
    written_ += buffer_.size();
  }
  buffer_.clear();
  return failure_;
}

// Rounded to the nearest file tick: 384 a quarter note, or 1000 a second
// for a sample-based sequence. Times before the start are written at 0.
std::int64_t MidiFileExport::FileTime(std::int64_t time) const noexcept {
  time = std::max<std::int64_t>(time, 0);
  return sampleRate_ == 0 ? ScaleRounded(time, kExportTicksPerQuarter, kTicksPerQuarterNote)
                          : ScaleRounded(time, kExportTicksPerSecond, sampleRate_);
}

std::int64_t MidiFileExport::FirstTimeAtFileTick(std::int64_t fileTime) const noexcept {
  return sampleRate_ == 0 ? FirstValueScalingTo(fileTime, kExportTicksPerQuarter, kTicksPerQuarterNote)
                          : FirstValueScalingTo(fileTime, kExportTicksPerSecond, sampleRate_);
}

FileStatus MidiFileExport::FlushIfFull() { return buffer_.size() > kFlushAbove ? Flush() : failure_; }

FileStatus MidiFileExport::WriteTrackChunk(std::uint8_t channel) {
  const std::uint64_t chunkStart = written_ + buffer_.size();
  PutBytes(reinterpret_cast<const std::uint8_t*>("MTrk\0\0\0\0"), 8);
  if (!file_.trackName.empty()) {
    const std::string name = ToUtf8(file_.trackName);
    Put(0);
    Put(0xFF);
    Put(0x03);
    PutNumber(static_cast<std::uint32_t>(name.size() + 1));
    PutBytes(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
    Put(0);
  }

  RunningState running;
  std::int64_t previous = 0;  // file time of the last record
  auto putStatus = [&](std::uint8_t status) {
    if (running.status != status) Put(status);
    running.status = status;
  };
  auto putController = [&](std::uint8_t controller, std::uint8_t value, bool withDelta) {
    if (withDelta) PutNumber(0);
    putStatus(kControlChange | channel);
    Put(controller & 0x7F);
    Put(value & 0x7F);
  };

  for (MidiEventRecord* record : events_.Ordered()) {
    if (!Succeeded(failure_)) break;
    const std::int64_t midiTime = std::max(FileTime(record->time), previous);
    const auto delta = static_cast<std::uint32_t>(std::min<std::int64_t>(midiTime - previous, kLongestDelta));
    PutNumber(delta);
    previous += delta;

    if (record->IsBlock()) {
      const std::vector<std::uint8_t>& block = record->block;
      std::size_t head = 1;
      Put(block[0]);
      if (block[0] == 0xFF && block.size() > 1) Put(block[head++]);
      PutNumber(static_cast<std::uint32_t>(block.size() - head));
      PutBytes(block.data() + head, block.size() - head);
      running.status = -1;
    } else if (record->status >= 0x80) {
      putStatus(record->status | channel);
      if (record->data1 != kNoMidiData) Put(record->data1);
      if (record->data2 != kNoMidiData) Put(record->data2);
    } else {
      const std::int32_t number = record->number;
      bool first = true;  // the record's own delta is written
      if (record->status == parameter_kind::kController14Bit) {
        putController(static_cast<std::uint8_t>(number + 32), record->data1, false);
        putController(static_cast<std::uint8_t>(number), record->data2, true);
        continue;
      }
      // An RPN is selected when another number (or an NRPN) came last; an
      // NRPN every time, so that neither takes the other's selection.
      if (record->status == parameter_kind::kRpn && number != running.rpnNumber) {
        putController(100, number & 0x7F, !first);
        putController(101, (number >> 7) & 0x7F, true);
        running.rpnNumber = number;
        first = false;
      } else if (record->status == parameter_kind::kNrpn) {
        putController(98, number & 0x7F, !first);
        putController(99, (number >> 7) & 0x7F, true);
        running.rpnNumber = -1;
        first = false;
      }
      if (record->data1 != kNoMidiData) {
        putController(38, record->data1, !first);
        first = false;
      }
      // The value's MSB is always there (made so by MakeParameterMessage).
      putController(6, record->data2 == kNoMidiData ? 0 : record->data2, !first);
    }
    FlushIfFull();
  }

  PutNumber(0);
  Put(0xFF);
  Put(0x2F);
  Put(0x00);
  const std::uint64_t end = written_ + buffer_.size();
  events_.Clear();
  if (!Succeeded(Flush())) return failure_;
  const auto length = static_cast<std::uint32_t>(end - chunkStart - 8);
  const std::uint8_t field[4] = {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                                 static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  failure_ = file_.Seek(chunkStart + 4);
  if (Succeeded(failure_)) failure_ = file_.Write(field, sizeof field);
  if (Succeeded(failure_)) failure_ = file_.Seek(end);
  return failure_;
}
