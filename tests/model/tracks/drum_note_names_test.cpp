/*
 * Checks two ways to name a note: one prefers drum names between notes 27 and 87, the other gives
 * pitch names only, and both return an empty text outside 0 to 127.
 */
#include "model/tracks/drum_note_names.h"

#include <gtest/gtest.h>

namespace {

TEST(DrumNoteNames, BuiltInNames) {
  const struct {
    int note;
    const wchar_t* name;
  } cases[] = {{0, L"C -2"},       {26, L"D 0"},  {27, L"High Q"}, {36, L"Kick Drum 1"},
               {87, L"Open Surdo"}, {88, L"E 5"}, {127, L"G 8"},   {61, L"Low Bongo"},
               {-1, L""},           {128, L""}};
  for (const auto& c : cases) EXPECT_EQ(BuiltInNoteName(c.note), c.name) << c.note;
}

TEST(DrumNoteNames, SpacedNamesIgnoreTheDrumNames) {
  // Octaves start at -2, so 61 = 5 * 12 + 1 is C# in octave 3.
  const struct {
    int note;
    const wchar_t* name;
  } cases[] = {{0, L"C -2"}, {36, L"C 1"}, {61, L"C# 3"}, {127, L"G 8"}, {-1, L""}, {128, L""}};
  for (const auto& c : cases) EXPECT_EQ(SpacedNoteName(c.note), c.name) << c.note;
}

}  // namespace
