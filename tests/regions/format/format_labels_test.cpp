// The Format pane's texts and label geometry, apart from drawing: the tempo
// header, the walk to the view's start, where labels go and which one a
// point hits when they overlap.
#include "regions/format/format_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/support/model_fixtures.h"

namespace {

std::wstring Header(const TempoHeader& header) {
  wchar_t buffer[64];
  FormatTempoHeader(header, buffer, 64);
  return buffer;
}

TEST(FormatTempoHeader, TheTempoIsWrittenInItsShortestFormAndTheScaleOnlyWhenThereIsOne) {
  const struct {
    TempoHeader header;
    const wchar_t* text;
  } cases[] = {
      {{}, L"4/4, 120 bpm"},
      {{4, 4, 1234567 / 10000.0, nullptr}, L"4/4, 123.4567 bpm"},
      {{7, 128, 96.5, nullptr}, L"7/128, 96.5 bpm"},
      {{3, 4, 120.0, L""}, L"3/4, 120 bpm"},
      {{3, 4, 120.0, L"Dorian"}, L"3/4, 120 bpm, Dorian"},
  };
  for (const auto& c : cases) EXPECT_EQ(Header(c.header), c.text);
  // A scale name too long for the buffer is not written past it.
  const std::wstring scale(1000, L's');
  wchar_t small[16];
  small[15] = L'!';
  FormatTempoHeader({4, 4, 120.0, scale.c_str()}, small, 15);
  EXPECT_EQ(small[15], L'!');
  EXPECT_EQ(std::wstring(small), L"");
}

TEST(CopyTextCut, ALongNameIsCutToTheBufferAndNoneIsEmpty) {
  const std::wstring name(1000, L'n');
  wchar_t buffer[513];
  buffer[512] = L'!';
  EXPECT_EQ(CopyTextCut(name.c_str(), buffer, 512), 511);
  EXPECT_EQ(std::wstring(buffer), name.substr(0, 511));
  EXPECT_EQ(buffer[512], L'!');
  EXPECT_EQ(CopyTextCut(nullptr, buffer, 512), 0);
  EXPECT_EQ(buffer[0], L'\0');
}

class TempoWalkTest : public ::testing::Test {
 protected:
  TempoWalkTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
  }
  Event* Add(std::int64_t position, std::uint8_t numerator, std::uint32_t denominator, std::uint32_t tempo) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<TempoEvent>();
    event->Set(position, numerator, denominator, tempo);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }
  TempoStart Scan(std::int64_t start, std::int64_t end) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return ScanTempoStart(*arrangement, start, end);
  }
  tarvik_test::Owned<Arrangement> arrangement;
};

TEST_F(TempoWalkTest, WithoutTempoEventsTheHeaderIsFourFourAt120AndNothingIsLabelled) {
  const TempoStart start = Scan(0, 1000);
  EXPECT_EQ(Header(start.header), L"4/4, 120 bpm");
  EXPECT_EQ(start.firstLabelled, nullptr);
}

TEST_F(TempoWalkTest, TheValuesUpToTheViewStartMakeTheHeaderAndTheLastOfThemIsLabelledFirst) {
  Add(0, 3, 4, 1000000);
  Event* signatureOnly = Add(100, 7, 128, 0);  // keeps the tempo before it
  Event* later = Add(500, 0, 0, 1400000);
  TempoStart start = Scan(200, 1000);
  EXPECT_EQ(Header(start.header), L"7/128, 100 bpm");
  EXPECT_EQ(start.firstLabelled, signatureOnly);
  // Exactly at the view start: its values count and it is labelled first.
  start = Scan(500, 1000);
  EXPECT_EQ(Header(start.header), L"7/128, 140 bpm");
  EXPECT_EQ(start.firstLabelled, later);
  // Before every tempo event: the defaults, and the first one in view.
  start = Scan(-10, 1000);
  EXPECT_EQ(Header(start.header), L"4/4, 120 bpm");
  EXPECT_EQ(start.firstLabelled, arrangement->FirstEvent());
  // One past the end of the view is not looked at.
  EXPECT_EQ(Scan(-10, 0).firstLabelled, nullptr);
}

TEST(PlaceFormatLabel, MarkersSpanTheirRangeAndTempoLabelsTheirTextWithTheFoot) {
  MarkerEvent marker{};
  marker.kind = static_cast<std::uint8_t>(EventKind::Marker);
  marker.flags = event_flags::kSelected;
  TempoEvent tempo{};
  tempo.kind = static_cast<std::uint8_t>(EventKind::Tempo);
  const struct {
    const Event* event;
    FormatLabelPlace place;
    Rect rect;
    int range, flag, endFlag;
  } cases[] = {
      // A named marker with a short range: the text and the foot (height / 2) decide the width.
      {&marker, {100, 110, 30, true, 20, 50}, {100, 0, 48, 20}, 11, 38, 6},
      // A long range is wider than its label.
      {&marker, {100, 300, 30, true, 20, 50}, {100, 0, 201, 20}, 201, 38, 6},
      // Without a name the label keeps its margin.
      {&marker, {100, 100, 0, false, 20, 50}, {100, 0, 18, 20}, 1, 8, 6},
      {&tempo, {60, 60, 40, true, 16, 50}, {60, 0, 59, 16}, 0, 51, 0},
  };
  for (const auto& c : cases) {
    FormatLabel label;
    ASSERT_TRUE(PlaceFormatLabel(*c.event, c.place, label));
    EXPECT_EQ(label.rect, c.rect);
    EXPECT_EQ(label.rangeWidth, c.range);
    EXPECT_EQ(label.flagWidth, c.flag);
    EXPECT_EQ(label.endFlag, c.endFlag);
    EXPECT_EQ(label.selected, c.event == &marker);
    EXPECT_EQ(label.event, c.event);
  }
  // Wholly left of the time area: not placed; reaching into it: placed.
  FormatLabel label;
  EXPECT_FALSE(PlaceFormatLabel(tempo, {-100, -100, 20, true, 16, 0}, label));
  EXPECT_TRUE(PlaceFormatLabel(tempo, {-39, -39, 20, true, 16, 0}, label));
}

TEST(FormatLabelAt, ASelectedLabelWinsOverlapsAndACoveredLabelIsNotDrawn) {
  const auto make = [](int x, int width, bool selected) {
    FormatLabel label;
    label.rect = {x, 0, width, 20};
    label.flagWidth = width - 10;
    label.selected = selected;
    return label;
  };
  std::vector<FormatLabel> labels{make(10, 40, true), make(30, 40, false), make(30, 50, false)};
  // In the strip where all overlap, the selected one though it lies first.
  EXPECT_EQ(FormatLabelAt(labels, {35, 2}), 0);
  // Right of the selected one: the last unselected label starting left of it.
  EXPECT_EQ(FormatLabelAt(labels, {60, 2}), 2);
  // Left of every label, and below the strip between the feet: none.
  EXPECT_EQ(FormatLabelAt(labels, {5, 2}), -1);
  EXPECT_EQ(FormatLabelAt(labels, {75, 19}), -1);
  // The start foot reaches down to the bottom row.
  EXPECT_EQ(FormatLabelAt(labels, {30, 19}), 2);
  // Label 1 lies wholly under label 2; the selected label is covered only
  // by a selected one.
  EXPECT_TRUE(FormatLabelCovered(labels, 1));
  EXPECT_FALSE(FormatLabelCovered(labels, 0));
  EXPECT_FALSE(FormatLabelCovered(labels, 2));
}

}  // namespace
