/*
 * Walks one track chunk from front to back and turns its events into arrangement events. Run calls
 * ReadEvent until the data ends, a read fails or End of Track comes; ReadEvent advances the time,
 * settles the status byte and hands over to the meta, SysEx or channel reader. Those readers take
 * a whole message from the chunk before a handler sees it, so the handlers need only check that a
 * payload is long enough. The handlers share position_, which must be up to date before they run,
 * and the tempo event made last, which later events at the same position change instead of adding
 * another.
 */
#include "actions/midiimport/midi_track_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "actions/midiimport/midi_file_import.h"
#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "storage/midifiles/midi_file.h"
#include "storage/midifiles/midi_time_scale.h"
#include "storage/soundfiles/byte_fields.h"

namespace {

// Far beyond any real file; the tick count cannot wrap.
constexpr std::uint64_t kMaxMidiTicks = std::uint64_t{1} << 48;

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExContinue = 0xF7;

namespace meta {
constexpr std::uint8_t kCopyright = 0x02;
constexpr std::uint8_t kTrackName = 0x03;
constexpr std::uint8_t kMarker = 0x06;
constexpr std::uint8_t kCuePoint = 0x07;
constexpr std::uint8_t kChannelPrefix = 0x20;
constexpr std::uint8_t kEndOfTrack = 0x2F;
constexpr std::uint8_t kTempo = 0x51;
constexpr std::uint8_t kTimeSignature = 0x58;
}  // namespace meta

bool IsData(std::uint8_t byte) { return byte < 0x80; }

// Status bytes that later data bytes may use without repeating them.
bool BecomesRunningStatus(std::uint8_t status) {
  // F0, F7 and FF are left out, so a channel status set before a SysEx or meta event still holds
  // after it.
  return (status >= 0x80 && status <= 0xEF) || (status >= 0xF1 && status <= 0xFE && status != kSysExContinue);
}

// The text stops at the first zero byte, or at length when there is none, so padding after a
// terminator never reaches the string.
std::wstring TextOf(const std::uint8_t* data, std::uint32_t length) {
  const auto* chars = reinterpret_cast<const char*>(data);
  const auto* zero = static_cast<const char*>(std::memchr(chars, 0, length));
  return FromUtf8(std::string_view(chars, zero != nullptr ? static_cast<std::size_t>(zero - chars) : length));
}

// Microseconds per quarter note as 1/10000 quarter notes per minute, rounded
// half away from zero; a value beyond the field is held at its largest.
std::uint32_t TempoFromMicroseconds(std::uint32_t micros) {
  // Zero would divide by zero below; the result 0 is also what a TempoEvent made from a time
  // signature alone carries.
  if (micros == 0) return 0;
  // 500,000 microseconds give 60,000,000 / 500,000 = 120 quarter notes per minute, stored as
  // 1,200,000. Values of 139 or less pass the 32-bit limit and are held there by the last line.
  const double tempo = std::round(60'000'000.0 / micros * 10'000.0);
  if (!std::isfinite(tempo)) return 0;
  return tempo >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(tempo);
}

}  // namespace

MidiTrackConverter::MidiTrackConverter(LockToken& token, MidiFile& file, MidiFileImport& import)
    : token_(token), file_(file), state_(file.import), import_(import) {}

// Each round reads at least a delta time or fails, so the loop comes to an end even on meaningless
// data.
void MidiTrackConverter::Run(const std::uint8_t* data, std::size_t size) {
  MidiChunkReader reader(data, size);
  while (!reader.AtEnd() && ReadEvent(reader)) {
  }
}

bool MidiTrackConverter::ReadEvent(MidiChunkReader& reader) {
  std::uint32_t delta = 0;
  std::uint8_t status = 0;
  if (!reader.ReadNumber(delta) || !reader.PeekByte(status)) return false;
  // The delta counts before the status is looked at, so events that are skipped or dropped still
  // move the time for those after them.
  ticks_ = std::min(ticks_ + delta, kMaxMidiTicks);
  // Converted from the total tick count and not by adding up converted deltas, so rounding in one
  // event cannot carry over to the next.
  position_ = MidiTicksToPosition(ticks_, state_.division);
  // The byte was only peeked at. Under a running status it is the first data byte of the message
  // and must stay unread for ReadChannelMessage.
  if (IsData(status)) {
    if (runningStatus_ == 0) return reader.ReadByte(status);  // a stray data byte
    status = runningStatus_;
  } else {
    reader.ReadByte(status);
    if (status == kMeta) return ReadMeta(reader);
    if (status == kSysExStart || status == kSysExContinue) return ReadSysEx(reader, status == kSysExStart);
    if (BecomesRunningStatus(status)) runningStatus_ = status;
    if (status > 0xEF) return true;  // system messages carry nothing here
  }
  // Only a running status of F1 to FE gets here, with its data byte still unread. It has to be
  // consumed, or the next round would take it for a delta time.
  if (status > 0xEF) {
    std::uint8_t skipped = 0;
    return reader.ReadByte(skipped);  // a data byte under a system running status
  }
  return ReadChannelMessage(reader, status);
}

// Program change (C0) and channel pressure (D0) have one data byte; second then stays 0 and passes
// the data check. A message with a data byte of 0x80 or more is consumed but dropped, and the
// chunk goes on. False is returned only when the chunk ends inside the message.
bool MidiTrackConverter::ReadChannelMessage(MidiChunkReader& reader, std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  const bool oneByte = kind == 0xC0 || kind == 0xD0;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  if (!reader.ReadByte(first) || (!oneByte && !reader.ReadByte(second))) return false;
  if (IsData(first) && IsData(second)) ChannelMessage(status, first, second);
  return true;
}

bool MidiTrackConverter::ReadMeta(MidiChunkReader& reader) {
  std::uint8_t type = 0;
  std::uint32_t length = 0;
  const std::uint8_t* data = nullptr;
  // The block is consumed whatever the type, so an unknown meta event is stepped over by its own
  // length.
  if (!reader.ReadByte(type) || !reader.ReadNumber(length) || !reader.ReadBlock(length, data)) return false;
  // False stops Run here, even if bytes follow in the chunk.
  if (type == meta::kEndOfTrack) return false;
  Meta(type, data, length);
  return true;
}

void MidiTrackConverter::Meta(std::uint8_t type, const std::uint8_t* data, std::uint32_t length) {
  switch (type) {
    case meta::kCopyright: Copyright(data, length); break;
    // Appended, so several name events join into one name with no separator.
    case meta::kTrackName: file_.trackName += TextOf(data, length); break;
    case meta::kMarker:
    case meta::kCuePoint: Marker(data, length); break;
    case meta::kChannelPrefix:
      // SysEx passes this channel on with its messages.
      if (length >= 1) currentChannel_ = data[0] & 0x0F;
      break;
    case meta::kTempo: Tempo(data, length); break;
    case meta::kTimeSignature: TimeSignature(data, length); break;
    default: break;
  }
}

// Each notice becomes a line of the arrangement's note. A notice that ends
// its own line (as the note does when it is exported) gets no second line
// end, so the note does not grow with every export and import.
void MidiTrackConverter::Copyright(const std::uint8_t* data, std::uint32_t length) {
  const std::wstring text = TextOf(data, length);
  if (text.empty()) return;
  const bool endsLine = text.back() == L'\n' || text.back() == L'\r';
  state_.arrangement->SetNote(token_, state_.arrangement->GetNote() + text + (endsLine ? L"" : L"\r\n"));
}

// Uses position_ as it stands and leaves the order marks alone, so a marker does not push later
// messages on. A marker without text is inserted too.
void MidiTrackConverter::Marker(const std::uint8_t* data, std::uint32_t length) {
  auto* marker = CreateEventOf<MarkerEvent>();
  marker->position = position_;
  const std::wstring text = TextOf(data, length);
  marker->SetText(text.c_str());
  import_.InsertIntoArrangement(marker);
}

// The Tempo event this chunk made at the current position, taken out of the
// list to be changed; none when the last one lies elsewhere.
TempoEvent* MidiTrackConverter::TakeTempoAtPosition() {
  if (lastTempo_ == nullptr || lastTempo_->position != position_) return nullptr;
  // From here until PutTempo the event is in no list, so a caller that gets an event must end in
  // PutTempo on every path.
  state_.scope->Remove(lastTempo_);
  return lastTempo_;
}

// Remembering the event lets a later one at this position join it, and makes MadeTempo true.
void MidiTrackConverter::PutTempo(TempoEvent* event) {
  lastTempo_ = event;
  import_.InsertIntoArrangement(event);
}

void MidiTrackConverter::Tempo(const std::uint8_t* data, std::uint32_t length) {
  if (length < 3) return;
  const std::uint32_t tempo =
      TempoFromMicroseconds(static_cast<std::uint32_t>(byte_fields::Load(data, 3, true)));
  TempoEvent* event = TakeTempoAtPosition();
  if (event == nullptr) {
    event = CreateEventOf<TempoEvent>();
    // The numerator stays 0 until a time signature at the same position fills it in. A tempo of
    // 500,000 microseconds followed by a 4/4 signature at tick 0 thus gives one event with tempo
    // 1,200,000 and numerator 4.
    event->Set(position_, 0, 1, tempo);
  }
  event->tempo = tempo;
  PutTempo(event);
}

void MidiTrackConverter::TimeSignature(const std::uint8_t* data, std::uint32_t length) {
  // The first two bytes are the numerator and the power of two of the denominator (3 means
  // eighths); bytes after them are not used.
  if (length < 2) return;
  TempoEvent* event = TakeTempoAtPosition();
  if (event != nullptr) {
    event->numerator = data[0];
    event->denominatorShift = std::min(data[1], TempoEvent::kMaxDenominatorShift);
  } else {
    event = CreateEventOf<TempoEvent>();
    event->Set(position_, data[0], 1, 0);
    event->denominatorShift = data[1] <= TempoEvent::kMaxDenominatorShift ? data[1] : 0;
  }
  PutTempo(event);
}

// In a file the F0 status stands before the length and is not part of the block, so addStart puts
// it back: F0 03 43 10 F7 becomes the message F0 43 10 F7. An F7 event carries its bytes as they
// are. Empty blocks make no event.
bool MidiTrackConverter::ReadSysEx(MidiChunkReader& reader, bool addStart) {
  std::uint32_t length = 0;
  const std::uint8_t* bytes = nullptr;
  if (!reader.ReadNumber(length) || !reader.ReadBlock(length, bytes)) return false;
  if (length != 0) SysEx(bytes, length, addStart);
  return true;
}

void MidiTrackConverter::SysEx(const std::uint8_t* bytes, std::uint32_t length, bool addStart) {
  // Taken before the device gets its chance, so the order marks move on even when no event is made
  // here.
  const std::int64_t position = TakeControlPosition();
  std::vector<std::uint8_t> message;
  message.reserve(static_cast<std::size_t>(length) + 1);
  if (addStart) message.push_back(kSysExStart);
  message.insert(message.end(), bytes, bytes + length);
  const auto size = static_cast<std::uint32_t>(message.size());
  const int channel = currentChannel_ == kUnsetMidiByte ? 0 : currentChannel_;
  // True means the message has been dealt with, and no SysEx event is made for it.
  if (import_.TakeDeviceSysEx(token_, channel, position, message.data(), size)) return;
  auto* event = CreateEventOf<SysExEvent>();
  event->position = position;
  event->SetData(message.data(), size);
  event->SetTrack(&import_.EnsureParametersTrack(token_, 0));
  import_.InsertIntoArrangement(event);
}

// Places a message after everything placed so far at this tick, notes included, and moves both
// marks past it. With position_ at 100, the sequence note, note, control, note, control lands at
// 100, 100, 101, 102 and 103. Once position_ passes the marks they have no effect.
std::int64_t MidiTrackConverter::TakeControlPosition() {
  const std::int64_t position = std::max(position_, markA_);
  markA_ = markB_ = position + 1;
  return position;
}

// Moves only markA_, so the notes of a chord share one position, while the next control message
// still comes after them. A note waits only for control messages, through markB_.
std::int64_t MidiTrackConverter::TakeNotePosition() {
  const std::int64_t position = std::max(position_, markB_);
  markA_ = position + 1;
  return position;
}
