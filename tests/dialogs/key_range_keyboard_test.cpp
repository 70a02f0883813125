// The key range keyboard's geometry and range rule: which note a point on
// the keys is (the upper part of a white key belongs to a black
// neighbour), and which end of the range a click or drag moves.
#include <gtest/gtest.h>

#include "dialogs/properties/key_range_keyboard.h"

namespace {

constexpr Point kOrigin{20, 30};
constexpr int kLower = kOrigin.y + 20;
constexpr int kUpper = kOrigin.y + 5;

KeyRangeKeyboard Keyboard() {
  KeyRangeKeyboard keyboard;
  keyboard.origin = kOrigin;
  return keyboard;
}

// The left pixel of white key w.
int WhiteX(int w) { return kOrigin.x + KeyRangeKeyboard::kKeyStep * w; }

TEST(KeyRangeKeyboardTest, APointIsTheWhiteKeyBelowAndABlackNeighbourAbove) {
  const KeyRangeKeyboard keyboard = Keyboard();
  struct Case {
    int x;
    int y;
    int note;
  };
  const Case cases[] = {
      {WhiteX(0) + 2, kLower, 0},    // C-2
      {WhiteX(0) + 2, kUpper, 1},    // its upper part: C#-2
      {WhiteX(35) + 1, kLower, 60},  // C3
      {WhiteX(37) + 2, kUpper, 63},  // E3 (64): the black key below
      {WhiteX(36) + 1, kUpper, 61},  // the left half of D3 (62)
      {WhiteX(36) + 3, kUpper, 61},
      {WhiteX(36) + 4, kUpper, 63},  // its right half
      {WhiteX(38) + 4, kUpper, 66},  // F3 (65): the black key above
      {WhiteX(74) + 2, kUpper, 126},  // the last white key, G8
      {WhiteX(74) + 2, kLower, 127},
      {WhiteX(74) + 5, kOrigin.y + KeyRangeKeyboard::kUpperPartEnd + 1, 127},
      {WhiteX(74) + 5, kOrigin.y + KeyRangeKeyboard::kUpperPartEnd, 126},
  };
  for (const Case& c : cases) EXPECT_EQ(keyboard.KeyAt({c.x, c.y}), c.note) << c.x << "," << c.y;
  EXPECT_EQ(KeyRangeKeyboard::kWidth, 451);
}

TEST(KeyRangeKeyboardTest, WhiteKeysAndNotesMapBothWays) {
  int whites = 0;
  for (int note = 0; note < KeyRangeKeyboard::kNotes; ++note) {
    if (!IsWhiteNote(note)) continue;
    EXPECT_EQ(WhiteIndexOf(note), whites);
    EXPECT_EQ(NoteOfWhiteKey(whites), note);
    ++whites;
  }
  EXPECT_EQ(whites, KeyRangeKeyboard::kWhiteKeys);
}

TEST(KeyRangeKeyboardTest, TheMapMarksTheRangeAndNothingWhenReversed) {
  KeyRangeKeyboard keyboard = Keyboard();
  KeyRangeMap(keyboard, 60, 60);
  int marked = 0;
  for (const bool in : keyboard.inRange) marked += in ? 1 : 0;
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(keyboard.inRange[60]);
  KeyRangeMap(keyboard, 70, 60);
  for (const bool in : keyboard.inRange) EXPECT_FALSE(in);
}

TEST(KeyRangeKeyboardTest, AClickLeftOfTheCentresMidpointMovesTheLowKey) {
  const KeyRangeKeyboard keyboard = Keyboard();
  // 60..72: centres at C3 (white 35) and C4 (white 42); the midpoint is
  // the left edge of G3 (67, white 39).
  const int boundary = (keyboard.KeyCentre(60) + keyboard.KeyCentre(72)) / 2;
  EXPECT_EQ(boundary, WhiteX(39));
  struct Case {
    Point at;
    KeyRange after;
  };
  const Case cases[] = {
      {{boundary - 1, kLower}, {65, 72}},   // F3
      {{boundary, kLower}, {60, 67}},       // G3
      {{WhiteX(30) + 2, kLower}, {52, 72}},  // below the range: the low end
      {{WhiteX(50) + 2, kLower}, {60, 86}},  // above: the high end
  };
  for (const Case& c : cases) {
    KeyRange range{60, 72};
    EXPECT_TRUE(TrackKeyRange(keyboard, c.at, range));
    EXPECT_EQ(range.low, c.after.low) << c.at.x;
    EXPECT_EQ(range.high, c.after.high) << c.at.x;
  }
  // A one-key range: a drag right of it moves the high key, then left of
  // it the low key, the high key staying where the drag left it.
  KeyRange range{60, 60};
  EXPECT_TRUE(TrackKeyRange(keyboard, {WhiteX(37) + 2, kLower}, range));  // E3
  EXPECT_EQ(range.low, 60);
  EXPECT_EQ(range.high, 64);
  EXPECT_TRUE(TrackKeyRange(keyboard, {WhiteX(30) + 2, kLower}, range));  // E2
  EXPECT_EQ(range.low, 52);
  EXPECT_EQ(range.high, 64);
  KeyRange outside{60, 72};
  EXPECT_FALSE(TrackKeyRange(keyboard, {kOrigin.x - 1, kLower}, outside));
  EXPECT_FALSE(TrackKeyRange(keyboard, {kOrigin.x + 451, kLower}, outside));
  EXPECT_FALSE(TrackKeyRange(keyboard, {kOrigin.x + 10, kOrigin.y + KeyRangeKeyboard::kHeight}, outside));
  EXPECT_EQ(outside.low, 60);
}

}  // namespace
