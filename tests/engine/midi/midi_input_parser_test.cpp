// The byte-level parse of MIDI input: running status, real-time bytes in
// the middle of messages, system common messages, SysEx assembly with its
// limit, and which SysEx and transport messages are taken.

#include <gtest/gtest.h>

#include <string>

#include "engine/midi/midi_input_parser.h"
#include "tests/engine/midi/recording_input_events.h"

namespace tarvik_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
// With this filter, machine control is taken when addressed to device 0x10 or to 0x7F, which means
// all devices.
constexpr MidiTransportFilter kRemote{true, 0x10};

// Each call has a parser of its own, so no running status or half-read SysEx carries over between
// streams. The bytes go in as one chunk, which is why every message gets the same stamp.
std::vector<ParsedEvent> Parse(const Bytes& bytes, MidiTransportFilter filter = kRemote, std::int64_t stamp = 77) {
  RecordingInputEvents events;
  MidiInputParser parser(events, filter);
  parser.Parse(bytes.data(), bytes.size(), stamp);
  return events.events;
}

// The default stamp has to equal the one Parse uses, or every expected message would differ.
ParsedEvent Channel(Bytes bytes, std::int64_t stamp = 77) { return {ParsedEvent::Channel, stamp, std::move(bytes)}; }
ParsedEvent SysEx(Bytes bytes, std::int64_t stamp = 77) { return {ParsedEvent::SysEx, stamp, std::move(bytes)}; }
// Transport events are reported without a time, so the recorder leaves their stamp at 0.
const ParsedEvent kPlay{ParsedEvent::Play, 0, {}};
const ParsedEvent kStop{ParsedEvent::Stop, 0, {}};

// A stream and what it parses into.
struct Case {
  const char* what;
  Bytes bytes;
  std::vector<ParsedEvent> expected;
};

TEST(MidiInputParserTest, StreamsParseIntoTheirMessages) {
  // A data byte counts only while some status still claims it. In F2 10 20 30 the song position
  // takes 10 and 20, and 30 is dropped because no running status is left. In F0 41 10 90 3C 40 the
  // status 90 discards the open SysEx and starts the note in its place.
  const std::vector<Case> cases = {
      {"running status", {0x90, 0x3C, 0x40, 0x3E, 0x40}, {Channel({0x90, 0x3C, 0x40}), Channel({0x90, 0x3E, 0x40})}},
      {"clock inside a note", {0x90, 0x3C, 0xF8, 0x40}, {Channel({0x90, 0x3C, 0x40})}},
      {"two-byte kinds", {0xC2, 0x05, 0x06, 0xD1, 0x7F}, {Channel({0xC2, 0x05}), Channel({0xC2, 0x06}), Channel({0xD1, 0x7F})}},
      {"data without status", {0x3C, 0x40, 0xB0, 0x07, 0x64}, {Channel({0xB0, 0x07, 0x64})}},
      {"clock inside SysEx", {0xF0, 0x41, 0xF8, 0x10, 0xF7}, {SysEx({0xF0, 0x41, 0x10, 0xF7})}},
      {"SysEx ends running status", {0x90, 0x3C, 0x40, 0xF0, 0x41, 0xF7, 0x3E, 0x40}, {Channel({0x90, 0x3C, 0x40}), SysEx({0xF0, 0x41, 0xF7})}},
      {"unterminated SysEx is dropped", {0xF0, 0x41, 0x10, 0x90, 0x3C, 0x40}, {Channel({0x90, 0x3C, 0x40})}},
      {"a lone end byte", {0xF7, 0x3C, 0x40}, {}},
      {"quarter frame consumes one byte", {0xF1, 0x21, 0x40}, {}},
      {"song position takes two", {0xF2, 0x10, 0x20, 0x30}, {}},
      {"song select takes one", {0xF3, 0x05, 0x06}, {}},
      {"undefined common bytes end running status", {0x90, 0x3C, 0x40, 0xF5, 0x3E, 0x40}, {Channel({0x90, 0x3C, 0x40})}},
      {"a common message ends running status", {0x90, 0x3C, 0x40, 0xF3, 0x01, 0x3E, 0x40}, {Channel({0x90, 0x3C, 0x40})}},
      {"real-time bytes keep running status", {0x90, 0x3C, 0x40, 0xFE, 0xFF, 0xF9, 0xFD, 0x3E, 0x40}, {Channel({0x90, 0x3C, 0x40}), Channel({0x90, 0x3E, 0x40})}},
      {"pitch bend", {0xE0, 0x00, 0x40}, {Channel({0xE0, 0x00, 0x40})}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.bytes), c.expected) << c.what;
}

TEST(MidiInputParserTest, AMessageHasTheStampOfTheChunkItsFirstByteCameIn) {
  RecordingInputEvents events;
  MidiInputParser parser(events);
  // The chunks are cut in the middle of messages. 0x3E opens a second note by running status, so
  // that note takes stamp 200 from its own first byte, although its status byte came at 100 and
  // its last byte comes at 300.
  const Bytes first = {0x90, 0x3C};
  const Bytes second = {0x40, 0x3E};
  const Bytes third = {0x40, 0xF0, 0x01};
  const Bytes fourth = {0x02, 0xF7};
  parser.Parse(first.data(), first.size(), 100);
  parser.Parse(second.data(), second.size(), 200);
  parser.Parse(third.data(), third.size(), 300);
  parser.Parse(fourth.data(), fourth.size(), 400);
  EXPECT_EQ(events.events, (std::vector<ParsedEvent>{Channel({0x90, 0x3C, 0x40}, 100), Channel({0x90, 0x3E, 0x40}, 200),
                                                     SysEx({0xF0, 0x01, 0x02, 0xF7}, 300)}));
}

TEST(MidiInputParserTest, UniversalMessagesAreTakenApartOnlyWhenLongEnough) {
  // The command is read at its fixed place, so the 06 01 further on in the "other command" case is
  // not mistaken for a stop. Universal messages that are complete but of no use here vanish, while
  // those too short to hold their fields are handed on as ordinary SysEx. A stop byte inside a
  // note is reported at once, before the note is complete.
  const std::vector<Case> cases = {
      {"machine control play", {0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}, {kPlay}},
      {"deferred play", {0xF0, 0x7F, 0x10, 0x06, 0x03, 0xF7}, {kPlay}},
      {"stop", {0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}, {kStop}},
      {"pause", {0xF0, 0x7F, 0x10, 0x06, 0x09, 0xF7}, {kStop}},
      {"other command", {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0xF7}, {}},
      {"another device's id", {0xF0, 0x7F, 0x11, 0x06, 0x02, 0xF7}, {}},
      {"time code full frame", {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0xF7}, {}},
      {"full frame of the wrong length", {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x01, 0xF7}, {}},
      {"non-real-time", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {}},
      {"shared non-real-time", {0xF0, 0x7D, 0xF7}, {}},
      {"real-time header only", {0xF0, 0x7F, 0xF7}, {SysEx({0xF0, 0x7F, 0xF7})}},
      {"machine control cut short", {0xF0, 0x7F, 0x7F, 0x06, 0xF7}, {SysEx({0xF0, 0x7F, 0x7F, 0x06, 0xF7})}},
      {"empty", {0xF0, 0xF7}, {SysEx({0xF0, 0xF7})}},
      {"a maker's message", {0xF0, 0x43, 0x10, 0x4C, 0xF7}, {SysEx({0xF0, 0x43, 0x10, 0x4C, 0xF7})}},
      {"start and continue", {0xFA, 0xFB}, {kPlay, kPlay}},
      {"stop byte inside a note", {0x90, 0xFC, 0x3C, 0x40}, {kStop, Channel({0x90, 0x3C, 0x40})}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.bytes), c.expected) << c.what;
}

TEST(MidiInputParserTest, TransportIsTakenOnlyFromInputsWithRemoteTransport) {
  // The id 0x7F is in the filter here, so an empty result comes from the switched-off transport
  // and not from a device number that fails to match. The machine control messages must not come
  // out as SysEx either.
  const MidiTransportFilter local{false, 0x7F};
  for (const Bytes& bytes : {Bytes{0xFA}, Bytes{0xFB}, Bytes{0xFC}, Bytes{0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7},
                             Bytes{0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}}) {
    EXPECT_TRUE(Parse(bytes, local).empty()) << int(bytes.size());
  }
}

TEST(MidiInputParserTest, SysExIsLimitedToSixtyFourKilobytes) {
  // The limit counts the whole message, F0 and F7 included, so a message of exactly this size
  // still arrives.
  Bytes longest(MidiInputParser::kMaxSysEx, 0x11);
  longest.front() = 0xF0;
  longest.back() = 0xF7;
  auto events = Parse(longest);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].bytes.size(), MidiInputParser::kMaxSysEx);

  // One byte over the limit loses the whole message rather than its tail. The parser keeps
  // swallowing data until F7, and the note behind it then parses normally.
  Bytes tooLong(MidiInputParser::kMaxSysEx + 1, 0x11);
  tooLong.front() = 0xF0;
  tooLong.back() = 0xF7;
  tooLong.insert(tooLong.end(), {0x90, 0x3C, 0x40});
  EXPECT_EQ(Parse(tooLong), (std::vector<ParsedEvent>{Channel({0x90, 0x3C, 0x40})}))
      << "dropped whole, and what follows its end parses again";

  // An endless one never grows past the limit and leaves the parser usable.
  RecordingInputEvents sink;
  MidiInputParser parser(sink, kRemote);
  // No F7 ever comes, so the flood has to be survived without an end byte. The note's status byte
  // 0x80 is what finally closes the SysEx.
  parser.ParseByte(0xF0, 1);
  for (int i = 0; i < 300000; ++i) parser.ParseByte(0x22, 1);
  // F0 has cleared the running status, so the stray data bytes cannot be read as notes.
  EXPECT_EQ(parser.RunningStatus(), 0);
  const Bytes note = {0x80, 0x3C, 0x40};
  parser.Parse(note.data(), note.size(), 2);
  EXPECT_EQ(sink.events, (std::vector<ParsedEvent>{Channel({0x80, 0x3C, 0x40}, 2)}));
}

TEST(MidiInputParserTest, ActivityIsSeenForMessagesButNotForRealTimeBytes) {
  RecordingInputEvents events;
  MidiInputParser parser(events);
  // The quarter frame F1 and its data byte leave the activity flag down as well, not only the
  // real-time bytes F8 and FE.
  for (const std::uint8_t b : {0xF8, 0xFE, 0xF1, 0x10}) parser.ParseByte(b, 0);
  EXPECT_FALSE(parser.TakeActivity());
  // A channel status byte alone raises the flag, before its message is complete. TakeActivity then
  // clears it, so the second call reports nothing.
  parser.ParseByte(0x90, 0);
  EXPECT_TRUE(parser.TakeActivity());
  EXPECT_FALSE(parser.TakeActivity());
  // Data bytes that finish a message count as activity too, so the flag comes back without a new
  // status byte.
  parser.ParseByte(0x3C, 0);
  parser.ParseByte(0x40, 0);
  EXPECT_TRUE(parser.TakeActivity());
}

}  // namespace
}  // namespace tarvik_test
