/*
 * Checks how positions snap to a musical grid and how they are written as text. The first test
 * runs one table through three snap functions without an arrangement, where a bar is a whole note.
 * The arrangement fixture inserts a 3/4 signature at bar 3, so bar lengths differ before and after
 * it. The last tests cover plain sequences and times given in hundredths of a second.
 */
#include "model/timeline/grid.h"

#include <gtest/gtest.h>

#include <string>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/timeline/time_texts.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

TEST(GridTest, StraightDottedAndTripletStepsWithoutAnArrangement) {
  const struct {
    std::int64_t (*snap)(const Sequence*, std::int64_t, int);
    std::int64_t position;
    // The low digit halves the whole note of 65536 ticks: 2 gives 16384, and 0x1F is held at 7,
    // giving 512. The high digit is 1 for straight, 2 for triplet and 3 for dotted, so 0x32 steps
    // by 24576. Triplet lines are rounded one by one from thirds of 32768: 10923, 21845, 32768.
    // Code 0 snaps to bars.
    int code;
    std::int64_t expected;
  } cases[] = {
      {SnapToGrid, 8192, 0x12, 0},            // a tie rounds down
      {SnapToGrid, 8193, 0x12, 16384},
      {SnapToGridCeil, 16384, 0x12, 16384},
      {SnapToGridCeil, 16385, 0x12, 32768},
      {SnapToGridFloor, -1, 0x12, -16384},
      {SnapToGridFloor, 30000, 0x32, 24576},  // dotted quarter
      {SnapToGridCeil, 30000, 0x32, 49152},
      {SnapToGrid, 10000, 0x22, 10923},       // quarter triplet
      {SnapToGrid, 21000, 0x22, 21845},
      {SnapToGrid, 32000, 0x22, 32768},
      {SnapToGridCeil, 10924, 0x22, 21845},
      {SnapToGridFloor, 21844, 0x22, 10923},
      {SnapToGridFloor, 21845, 0x22, 21845},
      {SnapToGrid, 40000, 0, 65536},          // bar = whole note
      {SnapToGrid, 100, 0x1F, 0},             // note part beyond 7 is clamped to 1/128
      {SnapToGrid, 300, 0x1F, 512},
  };
  for (const auto& c : cases) EXPECT_EQ(c.snap(nullptr, c.position, c.code), c.expected) << c.position;
}

class ArrangementGridTest : public ModelTest {
 protected:
  ArrangementGridTest() {
    auto* e = CreateEventOf<TempoEvent>();
    // Two 4/4 bars of 65536 ticks come first, which puts bar 3 at 131072.
    e->Set(131072, 3, 4, 0);  // 3/4 from bar 3
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
  }
  std::wstring Text(const Sequence& s, std::int64_t position) {
    wchar_t buffer[32];
    // A negative result means the text could not be written, so the buffer is not read then.
    return s.FormatPosition(buffer, 32, position) >= 0 ? buffer : L"?";
  }
  Owned<Arrangement> arrangement{new Arrangement(token)};
};

TEST_F(ArrangementGridTest, BarsFollowTheTimeSignature) {
  EXPECT_EQ(Text(*arrangement, 131072), L"3|1");
  EXPECT_EQ(Text(*arrangement, 180224), L"4|1");
  EXPECT_EQ(Text(*arrangement, 131072 + 16384 + 8192), L"3|2|50%");
  // The 3/4 bar runs from 131072 to 180224 and its middle is 155648, so 160000 goes up to the next
  // bar line.
  EXPECT_EQ(SnapToGrid(arrangement.get(), 160000, 0), 180224);
  EXPECT_EQ(SnapToGridFloor(arrangement.get(), 160000, 0), 131072);
}

TEST_F(ArrangementGridTest, PlainSequencePositionTexts) {
  Owned<Sequence> notes(new Sequence(token));
  EXPECT_EQ(Text(*notes, 16384), L"1|2");
  // 20480 is 4096 ticks past beat 2, a quarter of the 16384 ticks in a beat.
  EXPECT_EQ(Text(*notes, 20480), L"1|2|25%");
  EXPECT_EQ(Text(*notes, 65536), L"2|1");
  notes->SetTickBased(token, false);
  notes->SetSampleRate(token, 48000);
  // 65 seconds and 12000 of 48000 samples make 65.25 seconds.
  EXPECT_EQ(Text(*notes, 48000 * 65 + 12000), L"1:05.25");
}

TEST(TimeTextTest, HundredthsWithAndWithoutFixedMinutes) {
  const struct {
    std::int64_t t;
    const wchar_t* plain;
    const wchar_t* fixed;
  } cases[] = {
      {525, L"5.25", L"0:05.25"},
      {6525, L"1:05.25", L"1:05.25"},
      {360000, L"1:00:00.00", L"1:00:00.00"},
      {5, L"0.05", L"0:00.05"},
      {61000, L"10:10.00", L"10:10.00"},
  };
  for (const auto& c : cases) {
    wchar_t buffer[32];
    ASSERT_GE(FormatHundredths(buffer, 32, c.t), 0);
    EXPECT_EQ(std::wstring(buffer), c.plain);
    ASSERT_GE(FormatHundredthsFixed(buffer, 32, c.t), 0);
    EXPECT_EQ(std::wstring(buffer), c.fixed);
  }
  char narrow[16];
  // The result is the number of characters without the terminating zero.
  EXPECT_EQ(FormatHundredthsFixed(narrow, 16, 525), 7);
  EXPECT_EQ(std::string(narrow), "0:05.25");
  wchar_t tiny[3];
  // "5.25" needs five characters with its terminator, so three are too few.
  EXPECT_EQ(FormatHundredths(tiny, 3, 525), -1);
}

}  // namespace
