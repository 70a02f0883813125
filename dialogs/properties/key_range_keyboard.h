#pragma once
// The small piano keyboard of all 128 MIDI notes on which the Program
// Preset Properties show and set a preset's key range: 75 white keys of 6
// pixels (a line and a 5-pixel face), 451 by 26 pixels, the black keys 3
// by 17 pixels on the line between their white neighbours, and octave
// labels below. This part holds the geometry and the range rule; the
// painting is in the windows tree.

#include <array>

#include "gui/geometry/rect.h"

class Painter;

struct KeyRange {
  int low = 0;
  int high = 127;
};

struct KeyRangeKeyboard {
  static constexpr int kNotes = 128;
  static constexpr int kWhiteKeys = 75;
  static constexpr int kKeyStep = 6;
  static constexpr int kWidth = kWhiteKeys * kKeyStep + 1;
  static constexpr int kHeight = 26;
  static constexpr int kBlackHeight = 17;
  // The last row of a white key's upper part, which belongs to a black key.
  static constexpr int kUpperPartEnd = 15;
  static constexpr int kOctaveWidth = 7 * kKeyStep;
  static constexpr int kLabelGap = 28;

  // The top-left pixel of the keys.
  Point origin;
  // True for the notes inside the range.
  std::array<bool, kNotes> inRange{};

  bool Contains(Point point) const;
  // The note under a point: the lower part of a white key is the key, the
  // upper part belongs to a black neighbour.
  int KeyAt(Point point) const;
  // The x of a key's centre.
  int KeyCentre(int note) const;

  void PaintKeys(Painter& painter, const Rect& clip) const;
  // The octave ticks and numbers, their top at y.
  void PaintLabels(Painter& painter, int y, const Rect& clip) const;
};

bool IsWhiteNote(int note);
// A white note's place among the white keys; for a black note the place
// of the white key below it.
int WhiteIndexOf(int note);
int NoteOfWhiteKey(int whiteIndex);

// Marks the notes low..high (none when low > high).
void KeyRangeMap(KeyRangeKeyboard& keyboard, int low, int high);

// A click or drag at the point: left of the midpoint between the centres
// of the range's two keys it moves the low key (raising the high key to
// it when below), else the high key (lowering the low key). False for a
// point outside the keys.
bool TrackKeyRange(const KeyRangeKeyboard& keyboard, Point point, KeyRange& range);
