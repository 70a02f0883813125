/*
 * Sorts a MIDI byte stream into messages, one byte at a time. runningStatus_ decides what the next
 * data byte means, and 0 means that data is ignored. message_ and length_ are shared: a channel
 * message stores only its data bytes there, a SysEx everything from F0 on. This state outlives a
 * Parse call, so a message may span chunks, and finished messages go to the handler from within
 * the call that brings their last byte.
 */
#include "engine/midi/midi_input_parser.h"

#include "engine/midi/midi_sysex_kind.h"

namespace {

constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kQuarterFrame = 0xF1;
constexpr std::uint8_t kSongPosition = 0xF2;
constexpr std::uint8_t kSongSelect = 0xF3;
constexpr std::uint8_t kEndOfSysEx = 0xF7;
constexpr std::uint8_t kAllCall = 0x7F;

// Holds for channel statuses only; ParseData deals with the system ones before it asks.
std::size_t DataBytesOf(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

MidiInputParser::MidiInputParser(MidiInputEvents& events, MidiTransportFilter filter)
    : events_(events), filter_(filter), message_(std::make_unique<std::uint8_t[]>(kMaxSysEx)) {}

bool MidiInputParser::TakeActivity() noexcept {
  const bool seen = activity_;
  activity_ = false;
  return seen;
}

void MidiInputParser::Parse(const std::uint8_t* bytes, std::size_t count, std::int64_t chunkStamp) {
  for (std::size_t i = 0; i < count; ++i) ParseByte(bytes[i], chunkStamp);
}

void MidiInputParser::ParseByte(std::uint8_t byte, std::int64_t chunkStamp) {
  if (byte >= 0x80) {
    ParseStatus(byte, chunkStamp);
  } else {
    ParseData(byte, chunkStamp);
  }
}

void MidiInputParser::Transport(MidiTransportCommand command) {
  // Real-time bytes and machine control both come through here, so this one check covers them.
  if (filter_.remoteTransport) events_.OnTransport(command);
}

void MidiInputParser::ParseStatus(std::uint8_t byte, std::int64_t chunkStamp) {
  if (byte < kSysEx) {
    // A channel status also ends an unfinished SysEx: with the length back at 0 its bytes are
    // overwritten.
    runningStatus_ = byte;
    length_ = 0;
    activity_ = true;
    return;
  }
  switch (byte) {
    case kSysEx:
      runningStatus_ = kSysEx;
      message_[0] = kSysEx;
      length_ = 1;
      messageStamp_ = chunkStamp;
      activity_ = true;
      return;
    case kQuarterFrame:
    case kSongPosition:
    case kSongSelect:
      runningStatus_ = byte;
      length_ = 0;
      return;
    case 0xF4:
    case 0xF5:
    case 0xF6:
      // The length may stay as it is, since every status that starts collecting sets it anew.
      runningStatus_ = 0;
      return;
    case kEndOfSysEx:
      // Without an open SysEx the end byte delivers nothing, but it still ends running status.
      if (runningStatus_ == kSysEx) {
        message_[length_++] = kEndOfSysEx;
        HandleSysEx();
        activity_ = true;
      }
      runningStatus_ = 0;
      length_ = 0;
      return;
    case 0xFA:  // Start
    case 0xFB:  // Continue
      Transport(MidiTransportCommand::Play);
      return;
    case 0xFC:
      Transport(MidiTransportCommand::Stop);
      return;
    default:
      // Clock, tick, active sensing, reset: they change nothing, not even
      // a message being collected.
      return;
  }
}

void MidiInputParser::ParseData(std::uint8_t byte, std::int64_t chunkStamp) {
  switch (runningStatus_) {
    case 0:
      return;
    case kSysEx:
      // Data is accepted up to length_ = 65534, which keeps index 65535 free for the F7 that
      // ParseStatus stores without a check of its own.
      if (length_ + 1 >= kMaxSysEx) {
        // No room left for the end byte: the message is dropped.
        runningStatus_ = 0;
        length_ = 0;
        return;
      }
      message_[length_++] = byte;
      return;
    case kQuarterFrame:
      // The single data byte is swallowed, with no event and no activity.
      runningStatus_ = 0;
      return;
    case kSongPosition:
      // The two position bytes are counted but not stored; they only raise the activity flag.
      if (++length_ == 2) {
        runningStatus_ = 0;
        length_ = 0;
        activity_ = true;
      }
      return;
    case kSongSelect:
      runningStatus_ = 0;
      activity_ = true;
      return;
    default:
      break;
  }
  // Stamped at the first data byte, because under running status a message has no status byte of
  // its own.
  if (length_ == 0) messageStamp_ = chunkStamp;
  message_[length_++] = byte;
  const std::size_t needed = DataBytesOf(runningStatus_);
  if (length_ < needed) return;
  MidiChannelMessage message;
  message.stamp = messageStamp_;
  message.status = runningStatus_;
  message.data1 = message_[0];
  message.data2 = needed == 2 ? message_[1] : 0;
  message.length = std::uint8_t(needed + 1);
  // Only the length is reset and the status stays: 90 3C 40 3E 40 gives two messages, both with
  // status 90.
  length_ = 0;
  activity_ = true;
  events_.OnChannelMessage(message);
}

// Expects the whole message in message_, F0 to F7, as ParseStatus leaves it. The device id matters
// only for machine control; kind Other is passed on whatever its id.
void MidiInputParser::HandleSysEx() {
  const MidiSysExClass sysEx = ClassifySysEx(message_.get(), length_);
  const bool forUs = sysEx.deviceId == filter_.deviceId || sysEx.deviceId == kAllCall;
  switch (sysEx.kind) {
    case MidiSysExKind::Other:
      events_.OnSysEx(messageStamp_, message_.get(), length_);
      return;
    case MidiSysExKind::MmcStop:
      if (forUs) Transport(MidiTransportCommand::Stop);
      return;
    case MidiSysExKind::MmcPlay:
      if (forUs) Transport(MidiTransportCommand::Play);
      return;
    case MidiSysExKind::Ignored:
    case MidiSysExKind::MtcFullFrame:
    case MidiSysExKind::MmcOther:
      return;
  }
}
