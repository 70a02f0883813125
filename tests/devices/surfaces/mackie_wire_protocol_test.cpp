// The bytes a Mackie surface sends and how it reads what the device sends:
// device queries and the connection exchange, LEDs in running status,
// rings, digits, meters and the LCD's changed range.

#include <gtest/gtest.h>

#include <set>

#include "devices/surfaces/mackie_output_state.h"
#include "devices/surfaces/mackie_output_writer.h"
#include "devices/surfaces/surface_button_table.h"
#include "tests/devices/surfaces/surface_fixture.h"

namespace tarvik_test {
namespace {

using WireTest = MackieSurfaceTest;

// The byte after the model is the command. Later tests look at that same index 5 to tell messages
// apart: 0x01 request, 0x02 reply, 0x03 confirmation, 0x12 LCD text, 0x20 meter mode.
MidiBytes Query(std::uint8_t model) { return {0xF0, 0x00, 0x00, 0x66, model, 0x00, 0xF7}; }

TEST_F(WireTest, FirstSendQueriesTheDeviceAndCarriesEveryLedOfTheTable) {
  MakeSurface();
  const auto sent = Sent();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], Query(0x14));
  EXPECT_EQ(sent[1], Query(0x15));
  EXPECT_EQ(sent[2], Query(0x10));
  EXPECT_EQ(sent[3], Query(0x11));

  std::vector<MidiBytes> leds;
  for (const auto& m : sent)
    if (m[0] == 0x90) leds.push_back(m);
  ASSERT_EQ(leds.size(), 1u) << "one running-status buffer";
  std::set<int> notes;
  // Note and value pairs follow a single status byte, so the notes sit at the odd indexes.
  for (std::size_t i = 1; i + 1 < leds[0].size(); i += 2) notes.insert(leds[0][i]);
  std::set<int> withLed;
  for (int note = 0; note < surface_note::kCount; ++note)
    if (SurfaceButtonAt(note).hasLed) withLed.insert(note);
  EXPECT_EQ(notes, withLed);
  // The set would hide a note sent twice. The length check rules that out: one status byte plus
  // two bytes for each LED.
  EXPECT_EQ(leds[0].size(), 1 + 2 * withLed.size());

  // Rings, then the twelve display characters as spaces, then the overloads.
  const MidiBytes rings = {0xB0, 0x30, 0, 0x31, 0, 0x32, 0, 0x33, 0, 0x34, 0, 0x35, 0, 0x36, 0, 0x37, 0};
  MidiBytes digits = {0xB0};
  for (int cc = 0x4B; cc >= 0x40; --cc) digits.insert(digits.end(), {std::uint8_t(cc), 0x20});
  // The high nibble is the channel and the low nibble the code, so 0x3F turns the overload of
  // channel 3 off.
  const MidiBytes overloads = {0xD0, 0x0F, 0x1F, 0x2F, 0x3F, 0x4F, 0x5F, 0x6F, 0x7F};
  EXPECT_EQ(sent[sent.size() - 3], rings);
  EXPECT_EQ(sent[sent.size() - 2], digits);
  EXPECT_EQ(sent[sent.size() - 1], overloads) << "no meter modes and no LCD before identification";

  EXPECT_TRUE(Sent().empty()) << "queries go once, unchanged state not again";
}

TEST_F(WireTest, ConnectionRequestIsAnsweredAndConfirmationResendsEverything) {
  MakeSurface();
  // Takes the queries and the initial state out of the way, so that the reply is the first message
  // of the next send.
  Sent();
  const MidiBytes serial = {0x00, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36};
  MidiBytes request = {0xF0, 0x00, 0x00, 0x66, 0x14, 0x01};
  request.insert(request.end(), serial.begin(), serial.end());
  request.insert(request.end(), {0x11, 0x22, 0x33, 0x44, 0xF7});
  FromDevice(request);
  auto sent = Sent();
  ASSERT_FALSE(sent.empty());
  MidiBytes reply = {0xF0, 0x00, 0x00, 0x66, 0x14, 0x02};
  reply.insert(reply.end(), serial.begin(), serial.end());
  reply.insert(reply.end(), {0x11, 0x22, 0x33, 0x44, 0xF7});
  EXPECT_EQ(sent[0], reply);
  // The request alone identifies the device, before any confirmation has arrived.
  EXPECT_TRUE(surfaces.back()->Link().IsIdentified());

  MidiBytes confirm = {0xF0, 0x00, 0x00, 0x66, 0x14, 0x03};
  confirm.insert(confirm.end(), serial.begin(), serial.end());
  confirm.push_back(0xF7);
  FromDevice(confirm);
  EXPECT_FALSE(surfaces.back()->Bank().ShowsMasterChain());
  sent = Sent();
  int meterModes = 0;
  const MidiBytes* lcd = nullptr;
  for (const auto& m : sent) {
    if (m.size() == 9 && m[5] == 0x20) ++meterModes;
    // The pointer refers into `sent`, which must stay unchanged until the LCD checks below are
    // done.
    if (m.size() > 6 && m[0] == 0xF0 && m[5] == 0x12) lcd = &m;
  }
  EXPECT_EQ(meterModes, 8);
  ASSERT_NE(lcd, nullptr);
  EXPECT_EQ(lcd->size(), 6u + 1 + 111 + 1) << "the whole text from offset 0";
  EXPECT_EQ((*lcd)[6], 0);
  // The text starts at index 7, behind the six header bytes and the offset. The 19 characters
  // compared end before index 26.
  EXPECT_EQ(std::string(lcd->begin() + 7, lcd->begin() + 26), "Select arrangement:");
}

TEST_F(WireTest, ShortConnectionRequestIsNotAnswered) {
  MakeSurface();
  Sent();
  // A request of eight bytes carries no serial and no challenge.
  FromDevice({0xF0, 0x00, 0x00, 0x66, 0x14, 0x01, 0x00, 0xF7});
  // The size is tested first because a three-byte message has no index 5 to read.
  for (const auto& m : Sent()) EXPECT_FALSE(m.size() > 5 && m[0] == 0xF0 && m[5] == 0x02) << "no reply";
}

TEST_F(WireTest, IdentificationTakesOnlyKnownModelsOfTheManufacturer) {
  struct Case {
    MidiBytes message;
    bool identifies;
  };
  // Each rejected message has one defect: an unknown model, a different manufacturer byte, or too
  // few bytes. The last two share model 0x15, so the length alone decides between them.
  const Case cases[] = {
      {{0xF0, 0x00, 0x00, 0x66, 0x12, 0x00, 0x00, 0xF7}, false},
      {{0xF0, 0x00, 0x00, 0x67, 0x14, 0x00, 0x00, 0xF7}, false},
      {{0xF0, 0x00, 0x00, 0x66, 0x15, 0xF7}, false},  // shorter than 8 bytes
      {{0xF0, 0x00, 0x00, 0x66, 0x15, 0x00, 0x00, 0xF7}, true},
  };
  for (const Case& c : cases) {
    // A new surface for each case, so an earlier identification cannot count for a later message.
    MackieControlSurface& surface = MakeSurface();
    FromDevice(c.message, &surface);
    EXPECT_EQ(surface.Link().IsIdentified(), c.identifies) << int(c.message[4]);
  }
}

TEST_F(WireTest, OnlyChangedLcdCharactersAreSent) {
  MakeSurface();
  Connect();
  // Sends the full text that the connection made due. Without this the first comparison below
  // would see the whole LCD instead of one character.
  Sent();
  // Output() is used here as a read-only view. The cast lets the test place text at an exact
  // offset without going through the surface's own update.
  MackieOutputState& state = const_cast<MackieOutputState&>(surfaces.back()->Output());
  state.WriteLcdText(60, "x");
  state.MarkLcdDirty();
  auto lcd = SentStartingWith(0xF0);
  ASSERT_EQ(lcd.size(), 1u);
  EXPECT_EQ(lcd[0], (MidiBytes{0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 60, 'x', 0xF7}));
  state.WriteLcdText(60, "x");
  state.MarkLcdDirty();
  EXPECT_TRUE(SentStartingWith(0xF0).empty()) << "unchanged text sends nothing";
  // One character from each side of the range: 1 lies below 32, and the tilde is 126, just above
  // 125.
  state.WriteLcdText(3, "\x01~");
  state.MarkLcdDirty();
  lcd = SentStartingWith(0xF0);
  ASSERT_EQ(lcd.size(), 1u);
  EXPECT_EQ(lcd[0][6], 3);
  EXPECT_EQ(lcd[0][7], '.') << "characters outside 32..125 become points";
  EXPECT_EQ(lcd[0][8], '.');
}

TEST_F(WireTest, BusyLcdLockDelaysOnlyTheLcd) {
  MakeSurface();
  Connect();
  Sent();
  MackieOutputState& state = const_cast<MackieOutputState&>(surfaces.back()->Output());
  state.WriteLcdText(0, "abc");
  state.MarkLcdDirty();
  state.SetLed(0x5E, 127);
  {
    // The lock is held by the same thread that sends, so the sender must not wait for it. It
    // passes over the LCD and still sends the LED.
    std::lock_guard hold(state.LcdLock());
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (MidiBytes{0x90, 0x5E, 127}));
  }
  // The text held back is not lost: after another update it goes out in full.
  surfaces.back()->Update();
  const auto lcd = SentStartingWith(0xF0);
  ASSERT_EQ(lcd.size(), 1u);
  EXPECT_EQ(lcd[0], (MidiBytes{0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 0, 'a', 'b', 'c', 0xF7}));
}

TEST_F(WireTest, MetersSendRisingLevelsAndOverloadOnce) {
  MakeSurface();
  AddMixerTracks(1)[0]->SetMeters(token, true, false);
  PlayArrangement();
  Sent();
  engine.hasMeter = true;
  engine.peak = 1.5f;
  engine.clips = 1;
  surfaces.back()->Update();
  // 12 x 1.5^(1/3) is about 13.7, yet the level sent is 12, the top of the scale. The second byte,
  // 0x0E, turns the overload of channel 0 on.
  EXPECT_EQ(SentStartingWith(0xD0), (std::vector<MidiBytes>{{0xD0, 0x0C, 0x0E}}));
  engine.peak = 0.0f;
  engine.clips = 0;
  surfaces.back()->Update();
  EXPECT_EQ(SentStartingWith(0xD0), (std::vector<MidiBytes>{{0xD0, 0x0F}})) << "overload off, the level falls by itself";
  // 12 x 0.5^(1/3) rounds to 10: below the held 12, so nothing is sent
  // until the held level has fallen past it (one step per 150 ms).
  engine.peak = 0.5f;
  engine.nowMs += 150;
  surfaces.back()->Update();
  EXPECT_TRUE(SentStartingWith(0xD0).empty());
  // Now 450 ms have passed since level 12 was sent. Three steps bring the held level down to 9, so
  // the new level 10 counts as rising and is sent as 0x0A.
  engine.nowMs += 300;
  surfaces.back()->Update();
  EXPECT_EQ(SentStartingWith(0xD0), (std::vector<MidiBytes>{{0xD0, 0x0A}}));
}

// A state change made while the sender works through its dirty word must
// not be lost: here the port changes the fader as the fader is sent.
class ChangingOutput final : public SurfaceMidiOutput {
 public:
  explicit ChangingOutput(MackieOutputState& state) : state_(state) {}
  const std::wstring& InterfaceName() const noexcept override { return name_; }
  void QueueShort(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) override {
    sent.push_back({status, d1, d2});
    // Changes the fader once. Otherwise the second send would alter the state again while the test
    // checks that it has settled on 500.
    if (!changed_) {
      changed_ = true;
      state_.SetFader(0, 500);
    }
  }
  void QueueBytes(std::unique_ptr<std::uint8_t[]> data, std::uint32_t length) override {
    // Copies the bytes, since the buffer is freed when `data` goes out of scope.
    sent.emplace_back(data.get(), data.get() + length);
  }
  std::vector<MidiBytes> sent;

 private:
  MackieOutputState& state_;
  std::wstring name_ = L"x";
  bool changed_ = false;
};

TEST(MackieOutputWriterTest, ChangeDuringSendGoesOutWithTheNextSend) {
  MackieOutputState state;
  MackieDeviceLink link;
  // Uses up the pending device queries, so that the exact message counts below cover the state
  // alone.
  link.TakeQueriesDue();
  state.Reset();
  state.SetFader(0, 776);
  ChangingOutput port(state);
  WriteMackieOutput(state, link, true, port);
  ASSERT_EQ(port.sent.size(), 1u);
  port.sent.clear();
  WriteMackieOutput(state, link, true, port);
  ASSERT_EQ(port.sent.size(), 1u);
  // The position is shifted to 14 bits and split into seven-bit halves, low half first. 500 x 16 =
  // 8000 = 62 x 128 + 64, so the data bytes are 64 and 62.
  EXPECT_EQ(port.sent[0], (MidiBytes{0xE0, std::uint8_t(500 << 4 & 0x7F), std::uint8_t(500 >> 3)}));
}

TEST(MackieOutputWriterTest, FadersRingsAndDigitsHaveTheirByteFormats) {
  MackieOutputState state;
  MackieDeviceLink link;
  link.TakeQueriesDue();
  state.Reset();
  // Fader 8 is set before fader 2, but the expected list has 2 first: messages follow the channel
  // number, not the order of the changes.
  state.SetFader(8, 1023);
  state.SetFader(2, 776);
  state.SetRing(7, 0x46);
  state.SetDisplayChar(0, '1');
  state.SetDisplayChar(11, '9');
  state.SetLed(3, 1);
  state.SetLed(0x73, 127);
  struct Recorder final : SurfaceMidiOutput {
    const std::wstring& InterfaceName() const noexcept override { return name; }
    void QueueShort(std::uint8_t s, std::uint8_t a, std::uint8_t b) override { sent.push_back({s, a, b}); }
    void QueueBytes(std::unique_ptr<std::uint8_t[]> d, std::uint32_t n) override { sent.emplace_back(d.get(), d.get() + n); }
    std::wstring name = L"r";
    std::vector<MidiBytes> sent;
  } port;
  WriteMackieOutput(state, link, true, port);
  // Faders take one message each, while LEDs, rings and digits share a status byte per kind.
  // Display character 0 is controller 0x4B and character 11 is 0x40, so the numbers run down as
  // the index goes up. 776 x 16 = 12416 = 97 x 128, which gives the bytes 0 and 97.
  const std::vector<MidiBytes> expected = {
      {0xE2, (776 << 4) & 0x7F, (776 >> 3) & 0x7F},
      {0xE8, (1023 << 4) & 0x7F, (1023 >> 3) & 0x7F},
      {0x90, 3, 1, 0x73, 127},
      {0xB0, 0x37, 0x46},
      {0xB0, 0x4B, '1', 0x40, '9'},
  };
  EXPECT_EQ(port.sent, expected);
}

}  // namespace
}  // namespace tarvik_test

namespace tarvik_test {
namespace {

using TimeDisplayTest = MackieSurfaceTest;

// The device's ten time digits after what was sent: controllers 0x49 down to 0x40.
void ApplyTimeDigits(std::string& shown, const std::vector<MidiBytes>& sent) {
  // Later sends carry just the changed digits, so the caller must pass the same ten-character
  // string each time. Ring controllers and the two display characters at 0x4A and 0x4B are
  // skipped.
  for (const auto& m : sent) {
    if (m[0] != 0xB0) continue;
    for (std::size_t i = 1; i + 1 < m.size(); i += 2)
      if (m[i] >= 0x40 && m[i] <= 0x49) shown[std::size_t(0x49 - m[i])] = char(m[i + 1]);
  }
}

TEST_F(TimeDisplayTest, BeatsAndClockDigitsReachTheDevice) {
  arrangement->SetTickBased(token, true);
  MakeSurface();
  PlayArrangement();
  // A digit that is never sent stays a question mark and fails the comparison.
  std::string shown(10, '?');
  ApplyTimeDigits(shown, Sent());
  EXPECT_EQ(shown, "  1 1   00");
  engine.playPosition = 11 * 65536 + 2 * 16384 + 8192;  // bar 12, beat 3 and a half
  surfaces.back()->Update();
  ApplyTimeDigits(shown, Sent());
  EXPECT_EQ(shown, " 12 3   50");
  EXPECT_EQ(surfaces.back()->Output().Led(0x72), 127) << "Beats LED";

  FromDevice({0x90, 0x35, 127});  // Clock/Beats
  ApplyTimeDigits(shown, Sent());
  EXPECT_EQ(surfaces.back()->Output().Led(0x71), 127) << "SMPTE LED";
  EXPECT_EQ(surfaces.back()->Output().Led(0x72), 0);
  EXPECT_EQ(shown[0], ' ');
  EXPECT_EQ(shown[7], ' ') << "between seconds and hundredths";
  // Checks that these places hold digits, without fixing the time they show.
  for (int i : {5, 6, 8, 9}) EXPECT_TRUE(shown[std::size_t(i)] >= '0' && shown[std::size_t(i)] <= '9') << shown;
}

}  // namespace
}  // namespace tarvik_test
