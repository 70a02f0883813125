#pragma once
// The Notes pane's rows and their metrics as plain values: which notes get
// a lane and in which order (a full keyboard, a compact keyboard of the
// enabled notes' octaves, or the drum list), the lane heights of each
// vertical zoom level, and the pixel maths between rows, notes and the
// vertical scroll.

#include <array>
#include <cstdint>
#include <span>

#include "model/tracks/note_map.h"

constexpr int kNoteCount = 128;

// Row of each note (-1 for none) and note of each row, top row first.
struct NoteRowTable {
  std::array<std::int8_t, kNoteCount> noteToRow{};
  std::array<std::int8_t, kNoteCount> rowToNote{};
  int count = 0;

  NoteRowTable() { noteToRow.fill(-1); rowToNote.fill(0); }
  void Add(int note);
  std::span<const std::int8_t> Shown() const noexcept { return {rowToNote.data(), static_cast<std::size_t>(count)}; }
};

// All 128 notes, note 127 on top.
NoteRowTable FullPianoRows();
// The enabled notes with the keys between them filled in within their
// octaves; octaves without an enabled note are left out, the top octave
// starts at its highest enabled note and the bottom one ends at its lowest.
NoteRowTable CompactPianoRows(const NoteSet& enabled);
// One row per shown note from 127 down: every note when showAll.
NoteRowTable DrumRows(const NoteSet& enabled, bool showAll);

// The heights of one zoom level.
struct NoteRowMetrics {
  int rowHeight = 3;
  int noteInset = 0;
  int noteHeight = 3;
  int minNoteWidth = 0;

  int Pitch() const noexcept { return rowHeight + 1; }
  int ContentHeight(int rows) const noexcept { return rows > 0 ? rows * Pitch() + 1 : 0; }
  int RowTop(int row) const noexcept { return row * Pitch() + 1; }
};

// Piano rows are the level plus 3 pixels; drum rows at least 14 pixels
// (or the medium font) plus 2 per level.
NoteRowMetrics PianoRowMetrics(int level, bool wide);
NoteRowMetrics DrumRowMetrics(int level, int mediumFontHeight, bool wide);
NoteRowMetrics MetricsFor(int rowHeight, bool wide);

// The row under a pane y (unclamped; may be negative or past the rows).
int RowAtY(const NoteRowMetrics& metrics, int scroll, int y) noexcept;
// The note of the row under y, the first or last row's beyond them; -1
// without rows.
int NoteAtRowY(const NoteRowTable& rows, const NoteRowMetrics& metrics, int scroll, int y) noexcept;
// A scroll clamped to 0 .. content − view (0 when the content fits).
int ClampScroll(int scroll, int contentHeight, int viewHeight) noexcept;
// The scroll that keeps the remembered centre in the middle after the
// content height changed (0 when the content fits).
int AnchoredScroll(int contentHeight, int anchorContentHeight, int anchorCentre, int viewHeight) noexcept;
// In drum mode notes shrink toward their lane's middle as the velocity
// falls: the pixels taken off at the top and at the bottom.
int DrumVelocityShrink(int noteHeight, int velocity) noexcept;
// The width of the piano keys: the octave image's aspect at the row pitch,
// at least 60 pixels, at most the room.
int PianoKeyColumnWidth(int room, int pitch) noexcept;
// The scroll that shows the row with a margin of a tenth of the view.
int ScrollToShowRow(const NoteRowMetrics& metrics, int row, int scroll, int contentHeight, int viewHeight) noexcept;
// Whether the note is a black key.
bool IsBlackKey(int note) noexcept;
