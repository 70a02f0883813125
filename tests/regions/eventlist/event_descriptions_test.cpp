// The Event List's texts as tables: position cells, SysEx rows, the kinds'
// one-line descriptions and the percentage bar's marker.
#include "regions/eventlist/event_descriptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/support/model_fixtures.h"

namespace {

// Calls the text and layout helpers directly, with no window or list, and compares what they
// return or write with expected cells, strings and pixel widths. Times are built from one unit,
// 65536 to a bar of 4/4. One test builds an arrangement to show a signature change; elsewhere null
// stands in for it and bars keep that plain length. Descriptions go into a buffer the caller owns,
// so cutting and termination are checked along with the wording.
constexpr std::int64_t kWholeBar = 65536;

TEST(EventDescriptionsTest, PositionsAndLengthsSplitIntoBarsAndSteps) {
  struct Case {
    std::int64_t value;
    int division;
    bool isLength;
    PositionCells cells;
  };
  const std::int64_t sixteenth = kWholeBar / 16;
  // Positions count bars and steps from 1, lengths count both from 0. The first row is 271360:
  // four bars leave 9216, which is two sixteenths of 4096 and 1024 over, so it reads bar 5, step
  // 3, 25 percent.
  const Case cases[] = {
      // Bar 5, the third sixteenth, a quarter into it.
      {4 * kWholeBar + 2 * sixteenth + sixteenth / 4, 16, false, {5, 3, 16, 25, false}},
      {0, 4, false, {1, 1, 4, 0, true}},
      // Two whole bars as a length: bar 2, step 0.
      {2 * kWholeBar, 16, true, {2, 0, 16, 0, true}},
      {kWholeBar / 4 + 1, 4, true, {0, 1, 4, 0, false}},
      // A division of 0 counts whole bars.
      {kWholeBar + kWholeBar / 2, 0, false, {2, 1, 1, 50, false}},
  };
  for (const Case& c : cases) {
    const PositionCells cells = SplitPosition(nullptr, c.value, c.division, c.isLength);
    EXPECT_EQ(cells.bar, c.cells.bar) << c.value;
    EXPECT_EQ(cells.step, c.cells.step) << c.value;
    EXPECT_EQ(cells.division, c.cells.division) << c.value;
    EXPECT_EQ(cells.percent, c.cells.percent) << c.value;
    // Checked apart from the percentage because a zero there does not mean the value is on the
    // grid: a length of 16385 is one unit past a quarter, which rounds down to 0 percent but is
    // still off the step.
    EXPECT_EQ(cells.onStep, c.cells.onStep) << c.value;
  }
  // Grid codes: the low nibble is the division's exponent; one past 128
  // does not fit 8 bits and is guarded.
  EXPECT_EQ(GridDivision(0), 1);
  EXPECT_EQ(GridDivision(4), 16);
  // The high nibble is ignored: 0x27 has 7 in its low nibble, and 1 shifted left by 7 is 128. Code
  // 8 would give 256, so it falls back to 1.
  EXPECT_EQ(GridDivision(0x27), 128);
  EXPECT_EQ(GridDivision(8), 1);
}

TEST(EventDescriptionsTest, SignatureChangesStartTheirOwnBars) {
  tarvik_test::Owned<Arrangement> arrangement;
  // Declared after the arrangement, so the lock is released before the arrangement is destroyed at
  // the end of the test.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  arrangement.reset(new Arrangement(token));
  auto* tempo = CreateEventOf<TempoEvent>();
  tempo->Set(2 * kWholeBar, 3, 4, 0);  // 3/4 from bar 3
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  scope.Insert(tempo, nullptr);
  scope.Commit();
  // One 3/4 bar after bar 3 starts bar 4.
  const PositionCells cells = SplitPosition(arrangement.get(), 2 * kWholeBar + 3 * kWholeBar / 4, 4, false);
  // The position is 180224. Counted in 4/4 bars throughout it would be bar 3, step 4; the 3/4 bar
  // is only 49152 long, so the same position begins the next bar.
  EXPECT_EQ(cells.bar, 4);
  EXPECT_EQ(cells.step, 1);
}

// Empty bytes stand for an event whose data was never set, not for a message of length zero.
struct SysExCase {
  std::vector<std::uint8_t> bytes;
  std::wstring heading;
  std::wstring list;
};

TEST(EventDescriptionsTest, SysExRowsNameTheFormatAndListTwentyBytes) {
  // Five bytes more than a row lists: F0, 7E and eighteen of the 0x11 bytes are shown, then the
  // dots, so the closing F7 does not appear.
  std::vector<std::uint8_t> longMessage(25, 0x11);
  longMessage.front() = 0xF0;
  longMessage[1] = 0x7E;
  longMessage.back() = 0xF7;
  // The byte after F0 picks the format, but a maker's number needs more than the end byte behind
  // it: F0 43 10 F7 is named, while F0 43 F7 is unrecognized.
  const SysExCase cases[] = {
      {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, L"Non-Real-Time format   Size: ", L"[F0, 7E, 7F, 06, 01, F7]"},
      {{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x40, 0xF7}, L"Real-Time format   Size: ",
       L"[F0, 7F, 7F, 04, 01, 00, 40, F7]"},
      {{0xF0, 0x7D, 0x01, 0xF7}, L"Non-Commercial format   Size: ", L"[F0, 7D, 01, F7]"},
      {{0xF0, 0x43, 0x10, 0xF7}, L"Yamaha Corporation   Size: ", L"[F0, 43, 10, F7]"},
      {{0xF0, 0x43, 0xF7}, L"Unrecognized format   Size: ", L"[F0, 43, F7]"},
      {longMessage, L"Non-Real-Time format   Size: ",
       L"[F0, 7E, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11...]"},
      {{}, L"No data", L""},
  };
  for (const SysExCase& c : cases) {
    auto* event = CreateEventOf<SysExEvent>();
    if (!c.bytes.empty()) event->SetData(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
    SysExTexts texts;
    DescribeSysEx(*event, texts);
    EXPECT_EQ(std::wstring(texts.heading), c.heading) << c.bytes.size();
    EXPECT_EQ(std::wstring(texts.bytes), c.list) << c.bytes.size();
    // The event was never inserted into an arrangement, so the test has to delete it itself.
    Event::Delete(event, false);
  }
}

TEST(EventDescriptionsTest, OneLineDescriptions) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  wchar_t text[kDescriptionCapacity];

  auto* tempo = CreateEventOf<TempoEvent>();
  // The tempo is stored in ten-thousandths of a bpm: 1234567 is 123.4567, written here rounded to
  // 123.457.
  tempo->Set(0, 7, 128, 1234567);  // 7/128 is the largest denominator read from files
  DescribeEventText(token, *tempo, nullptr, true, 44100, 4, text, std::size(text));
  EXPECT_EQ(std::wstring(text), L"7/128, 123.457 bpm");
  Event::Delete(tempo, false);

  // A marker name longer than the buffer is cut, never written past it.
  auto* marker = CreateEventOf<MarkerEvent>();
  const std::wstring longName(1000, L'm');
  marker->SetText(longName.c_str());
  DescribeEventText(token, *marker, nullptr, true, 44100, 4, text, std::size(text));
  // One place of the buffer goes to the terminating null, hence one character less than the
  // capacity.
  EXPECT_EQ(std::wstring(text), longName.substr(0, kDescriptionCapacity - 1));
  // The buffer still holds the cut name from the call before, so an empty result proves that the
  // terminator is written even when there is no text.
  marker->SetText(L"");
  DescribeEventText(token, *marker, nullptr, true, 44100, 4, text, std::size(text));
  EXPECT_EQ(std::wstring(text), L"");
  Event::Delete(marker, false);

  struct PointCase {
    std::uint32_t value;
    const wchar_t* text;
  };
  // Full scale is 0x80000000, not the largest 32-bit value, so 0x40000000 is exactly half.
  for (const PointCase& c : {PointCase{0x80000000u, L"100.00%"}, {0x40000000u, L"50.00%"}, {0, L"0.00%"}}) {
    PointEvent point{};
    point.InitInPlace();
    point.value = c.value;
    DescribePointValue(point, text, std::size(text));
    EXPECT_EQ(std::wstring(text), c.text);
  }
}

TEST(EventDescriptionsTest, SeqOffsetsReadInBarsOrSteps) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  wchar_t text[kDescriptionCapacity];
  struct Case {
    std::int64_t offset;
    const wchar_t* text;
  };
  // No offset adds no text, whole bars are counted in words, and anything else is split like a
  // length. The last row is 90112: one bar, one quarter of 16384, and 8192 left over, which is
  // half a quarter.
  const Case cases[] = {
      {0, L"[]"},
      {kWholeBar, L"[]  Offset: [1 bar]"},
      {3 * kWholeBar, L"[]  Offset: [3 bars]"},
      {kWholeBar + kWholeBar / 4 + kWholeBar / 8, L"[]  Offset: [1 1/4 50%]"},
  };
  for (const Case& c : cases) {
    auto* seq = CreateEventOf<SourceEvent>();
    seq->Set(0, kWholeBar, c.offset, 1.0, nullptr, nullptr);
    DescribeEventText(token, *seq, nullptr, true, 44100, 4, text, std::size(text));
    EXPECT_EQ(std::wstring(text), c.text) << c.offset;
    Event::Delete(seq, false);
  }
}

TEST(EventDescriptionsTest, ThePercentageBarMarkerStaysInsideTheRightHalf) {
  // A box of 41: 19 pixels right of the centre.
  EXPECT_EQ(PercentBarMarkerWidth(41, 0), 1);
  // The width is the percentage of 19 pixels rounded down: 9.5 gives 9 and 18.81 gives 18. Zero
  // still gets one pixel to stay visible, and values over 100 stop at 19.
  EXPECT_EQ(PercentBarMarkerWidth(41, 50), 9);
  EXPECT_EQ(PercentBarMarkerWidth(41, 99), 18);
  EXPECT_EQ(PercentBarMarkerWidth(41, 100), 19);
  EXPECT_EQ(PercentBarMarkerWidth(41, 250), 19);
}

}  // namespace
