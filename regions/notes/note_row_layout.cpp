/*
 * Decides which note sits on which row and converts between rows, pixels and scroll positions. The
 * row builders walk the notes from 127 down and go through NoteRowTable::Add, which keeps both
 * lookup directions in step. The remaining functions are pure integer maths on the metrics and
 * scroll passed in.
 */
#include "regions/notes/note_row_layout.h"

#include <algorithm>

namespace {

constexpr int kPianoKeyImageWidth = 321;
constexpr int kPianoKeyImageHeight = 374;
constexpr int kMinPianoKeyWidth = 60;
constexpr int kMinDrumRowHeight = 14;

int OctaveStart(int note) { return note / 12 * 12; }

}  // namespace

void NoteRowTable::Add(int note) {
  // A repeated note keeps its first row, so the two arrays stay inverse to each other.
  if (note < 0 || note >= kNoteCount || count >= kNoteCount || noteToRow[note] >= 0) return;
  noteToRow[note] = static_cast<std::int8_t>(count);
  rowToNote[count++] = static_cast<std::int8_t>(note);
}

NoteRowTable FullPianoRows() {
  NoteRowTable rows;
  for (int note = kNoteCount - 1; note >= 0; --note) rows.Add(note);
  return rows;
}

NoteRowTable CompactPianoRows(const NoteSet& enabled) {
  NoteRowTable rows;
  int last = -1;
  for (int note = kNoteCount - 1; note >= 0; --note) {
    if (!enabled.Has(note)) continue;
    if (last >= 0 && last - note > 1) {
      // Two fills bridge a gap: down to the start of the upper octave, then from the top of the
      // lower one. For enabled notes 62 and 40 they add 61 and 60, then 47 to 41, and skip 48 to
      // 59. Within one octave the first fill does it all, and the min with next leaves nothing for
      // the second.
      int next = last - 1;
      for (; next > note && next >= OctaveStart(last); --next) rows.Add(next);
      for (int fill = std::min(OctaveStart(note) + 11, next); fill > note; --fill) rows.Add(fill);
    }
    rows.Add(note);
    last = note;
  }
  return rows;
}

NoteRowTable DrumRows(const NoteSet& enabled, bool showAll) {
  NoteRowTable rows;
  for (int note = kNoteCount - 1; note >= 0; --note)
    if (showAll || enabled.Has(note)) rows.Add(note);
  return rows;
}

NoteRowMetrics MetricsFor(int rowHeight, bool wide) {
  NoteRowMetrics m;
  m.rowHeight = rowHeight;
  // A row height of 24 gives an inset of 2 and a note height of 20.
  m.noteInset = rowHeight / 12;
  m.noteHeight = rowHeight - 2 * m.noteInset;
  m.minNoteWidth = wide ? std::max(m.noteHeight, 12) : 0;
  return m;
}

NoteRowMetrics PianoRowMetrics(int level, bool wide) { return MetricsFor(level + 3, wide); }

NoteRowMetrics DrumRowMetrics(int level, int mediumFontHeight, bool wide) {
  return MetricsFor(std::max(kMinDrumRowHeight, mediumFontHeight) + 2 * level, wide);
}

int RowAtY(const NoteRowMetrics& metrics, int scroll, int y) noexcept {
  const int offset = scroll + y - 1;
  // Rounds toward minus infinity, so that the pixel above the first row is
  // row -1.
  return offset >= 0 ? offset / metrics.Pitch() : -1 - (-offset - 1) / metrics.Pitch();
}

int NoteAtRowY(const NoteRowTable& rows, const NoteRowMetrics& metrics, int scroll, int y) noexcept {
  if (rows.count <= 0) return -1;
  const int row = std::clamp(RowAtY(metrics, scroll, y), 0, rows.count - 1);
  return rows.rowToNote[row];
}

int ClampScroll(int scroll, int contentHeight, int viewHeight) noexcept {
  return std::clamp(scroll, 0, std::max(0, contentHeight - viewHeight));
}

int AnchoredScroll(int contentHeight, int anchorContentHeight, int anchorCentre, int viewHeight) noexcept {
  if (viewHeight >= contentHeight || anchorContentHeight == 0) return 0;
  // The product is taken in 64 bits so that it cannot overflow. If the content grows from 500 to
  // 1000 with the centre at 250, the new centre is 500, and a view of 200 scrolls to 400.
  const int centre = static_cast<int>(static_cast<std::int64_t>(contentHeight) * anchorCentre / anchorContentHeight);
  return ClampScroll(centre - viewHeight / 2, contentHeight, viewHeight);
}

int DrumVelocityShrink(int noteHeight, int velocity) noexcept {
  if (noteHeight <= 5) return 0;
  // At least 4 pixels of the note remain: a height of 14 gives d = 5, so velocity 0 takes 5 from
  // each side and velocity 127 takes none.
  const int d = (noteHeight - 4) / 2;
  const int quiet = 127 - std::clamp(velocity, 0, 127);
  return d < 127 ? (quiet * (d + 1)) >> 7 : quiet * d / 127;
}

int PianoKeyColumnWidth(int room, int pitch) noexcept {
  const int natural = pitch * 12 * kPianoKeyImageWidth / kPianoKeyImageHeight;
  // The room wins over the 60 pixel minimum, and a negative room gives 0.
  return std::max(0, std::min(room, std::max(kMinPianoKeyWidth, natural)));
}

int ScrollToShowRow(const NoteRowMetrics& metrics, int row, int scroll, int contentHeight, int viewHeight) noexcept {
  if (row < 0) return scroll;
  const int margin = viewHeight / 10;
  const int top = metrics.RowTop(row) - scroll;
  const int bottom = top + metrics.rowHeight - 1;
  if (top < margin)
    scroll -= margin - top;
  else if (bottom > viewHeight - margin)
    scroll += bottom - (viewHeight - margin);
  return ClampScroll(scroll, contentHeight, viewHeight);
}

bool IsBlackKey(int note) noexcept {
  constexpr bool kBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
  return note >= 0 && kBlack[note % 12];
}
