/*
 * Checks which notes get rows, how tall those rows are, and how a y coordinate or a scroll offset
 * maps onto them. A NoteRowTable lists the shown notes from the highest down with lookups in both
 * directions, and NoteRowMetrics holds the pixel sizes. The tests compare both with literal
 * values, then feed them to the hit testing and scrolling functions. Everything works on plain
 * values, so no pane or fixture is set up.
 */
#include "regions/notes/note_row_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> NotesOf(const NoteRowTable& rows) { return {rows.Shown().begin(), rows.Shown().end()}; }

std::vector<int> Range(int from, int downTo) {
  std::vector<int> notes;
  for (int n = from; n >= downTo; --n) notes.push_back(n);
  return notes;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Checks each lookup against the other. A negative noteToRow marks a note without a row, and the
// second loop stops at count because rows past it mean nothing.
void ExpectInverse(const NoteRowTable& rows) {
  for (int note = 0; note < kNoteCount; ++note) {
    const int row = rows.noteToRow[note];
    if (row >= 0) EXPECT_EQ(rows.rowToNote[row], note);
  }
  for (int row = 0; row < rows.count; ++row) EXPECT_EQ(rows.noteToRow[rows.rowToNote[row]], row);
}

TEST(NoteRowLayout, WhichNotesGetRows) {
  struct Case {
    const char* name;
    NoteRowTable rows;
    std::vector<int> notes;
  };
  NoteSet drums = NoteSet::Of({36, 38, 42});
  // Compact rows run from the highest to the lowest used note and drop whole octaves without
  // notes: for 60 and 90, 72..83 goes, while 84..89 and 61..71 stay because their octaves are in
  // use.
  const Case cases[] = {
      {"full piano", FullPianoRows(), Range(127, 0)},
      {"compact 60 64", CompactPianoRows(NoteSet::Of({60, 64})), Range(64, 60)},
      {"compact 72 60", CompactPianoRows(NoteSet::Of({72, 60})), Range(72, 60)},
      {"compact 90 60", CompactPianoRows(NoteSet::Of({90, 60})), Join(Range(90, 84), Range(71, 60))},
      {"compact one note", CompactPianoRows(NoteSet::Of({5})), {5}},
      {"compact none", CompactPianoRows(NoteSet{}), {}},
      {"drums enabled", DrumRows(drums, false), {42, 38, 36}},
      {"drums enable mode", DrumRows(drums, true), Range(127, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotesOf(c.rows), c.notes) << c.name;
    ExpectInverse(c.rows);
  }
}

TEST(NoteRowLayout, ZoomLevelsGiveTheRowHeights) {
  struct Case {
    NoteRowMetrics metrics;
    int rowHeight, inset, noteHeight, minWidth;
  };
  const Case cases[] = {
      {PianoRowMetrics(0, false), 3, 0, 3, 0},     {PianoRowMetrics(6, false), 9, 0, 9, 0},
      {PianoRowMetrics(39, true), 42, 3, 36, 36},  {PianoRowMetrics(2, true), 5, 0, 5, 12},
      {DrumRowMetrics(2, 14, false), 18, 1, 16, 0}, {DrumRowMetrics(0, 20, false), 20, 1, 18, 0},
      {DrumRowMetrics(29, 10, false), 72, 6, 60, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.metrics.rowHeight, c.rowHeight);
    EXPECT_EQ(c.metrics.noteInset, c.inset);
    EXPECT_EQ(c.metrics.noteHeight, c.noteHeight);
    EXPECT_EQ(c.metrics.minNoteWidth, c.minWidth);
  }
  // Each row takes its height plus one separator pixel, and one more line closes the content: 128
  // * (3 + 1) + 1 = 513.
  EXPECT_EQ(PianoRowMetrics(0, false).ContentHeight(128), 513);
  EXPECT_EQ(PianoRowMetrics(0, false).ContentHeight(0), 0);
}

TEST(NoteRowLayout, NoteAtYClampsToTheRowsAndHasNoneWithoutRows) {
  const NoteRowTable piano = FullPianoRows();
  const NoteRowMetrics m = PianoRowMetrics(6, false);  // pitch 10
  EXPECT_EQ(NoteAtRowY(piano, m, 0, -50), 127);
  EXPECT_EQ(NoteAtRowY(piano, m, 0, 1), 127);
  EXPECT_EQ(NoteAtRowY(piano, m, 0, 11), 126);
  EXPECT_EQ(NoteAtRowY(piano, m, 100, 1), 117);
  EXPECT_EQ(NoteAtRowY(piano, m, 0, 100000), 0);
  // All notes disabled: no rows, and no read before the table.
  const NoteRowTable none = DrumRows(NoteSet{}, false);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(NoteAtRowY(none, m, 0, 5), -1);
  EXPECT_EQ(NoteAtRowY(none, m, 0, -5), -1);
  // Unlike NoteAtRowY, RowAtY does not clamp: y 0 is the line above the first row, so it has no
  // row.
  EXPECT_EQ(RowAtY(m, 0, 0), -1);
  EXPECT_EQ(RowAtY(m, 0, 1), 0);
}

TEST(NoteRowLayout, ScrollingKeepsTheAnchorAndShowsRows) {
  EXPECT_EQ(ClampScroll(50, 400, 500), 0);
  EXPECT_EQ(ClampScroll(-3, 1000, 500), 0);
  EXPECT_EQ(ClampScroll(900, 1000, 500), 500);
  // Doubling the content keeps the remembered centre in the middle.
  EXPECT_EQ(AnchoredScroll(2000, 1000, 400, 200), 700);
  // The centre scales with the content, then half the view is taken off: 400 * 150 / 1000 - 100 is
  // negative and clamps to 0, while 1 * 1000 / 2 - 100 gives 400.
  EXPECT_EQ(AnchoredScroll(150, 1000, 400, 200), 0);
  EXPECT_EQ(AnchoredScroll(1000, 2, 1, 200), 400);  // the first rebuild centres
  const NoteRowMetrics m = PianoRowMetrics(6, false);
  const int content = m.ContentHeight(128);
  // A tenth of the view, here 20 pixels, stays free at either edge: the last pixel of row 60 is
  // 609, which lands at 180 of 200 with a scroll of 429.
  EXPECT_EQ(ScrollToShowRow(m, 60, 0, content, 200), 60 * 10 + 1 + 9 - 1 - 180);
  EXPECT_EQ(ScrollToShowRow(m, 0, 500, content, 200), 0);
  EXPECT_EQ(ScrollToShowRow(m, 40, 295, content, 200), 295);  // already inside the margins
  EXPECT_EQ(ScrollToShowRow(m, -1, 77, content, 200), 77);
}

TEST(NoteRowLayout, DrumNotesShrinkWithVelocityAndKeysKeepTheirAspect) {
  // At velocity 0 the shrink is half the height less two, 20 / 2 - 2 = 8, and it stops at 0 for
  // small heights.
  EXPECT_EQ(DrumVelocityShrink(20, 0), 8);
  EXPECT_EQ(DrumVelocityShrink(20, 127), 0);
  EXPECT_EQ(DrumVelocityShrink(5, 0), 0);
  EXPECT_EQ(DrumVelocityShrink(300, 0), 148);
  EXPECT_EQ(PianoKeyColumnWidth(200, 4), 60);
  EXPECT_EQ(PianoKeyColumnWidth(200, 10), 102);
  EXPECT_EQ(PianoKeyColumnWidth(40, 10), 40);
  EXPECT_EQ(PianoKeyColumnWidth(-5, 10), 0);
}

}  // namespace
