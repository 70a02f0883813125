// What the key column shows of a note, where a hover key lights up, and
// which lanes a scale shades.
#include "regions/notes/key_column_labels.h"

#include <gtest/gtest.h>

#include "model/tracks/note_map.h"
#include "regions/notes/note_colors.h"

namespace {

TEST(KeyColumnLabels, NamesComeFromTheNoteMapThenTheInstrumentThenTheirOwn) {
  const NoteMapEntry named{-1, L"Kick"};
  const NoteMapEntry unnamed{40, L""};
  struct Case {
    const NoteMapEntry* entry;
    bool devicePresent;
    const wchar_t* device;
    int note;
    const wchar_t* piano;
    const wchar_t* drum;
  };
  const Case cases[] = {
      {&named, true, L"Bass", 36, L"Kick", L"Kick"},
      {&unnamed, false, L"", 36, L"C1", L"Kick Drum 1"},
      {nullptr, false, L"", 37, L"", L"Side Stick"},
      {nullptr, true, L"Bass", 36, L"Bass", L"Bass"},
      // An instrument that names other keys leaves this one empty.
      {nullptr, true, L"", 36, L"", L""},
      {nullptr, false, L"", 0, L"C-2", L"C -2"},
      {nullptr, false, L"", 127, L"", L"G 8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PianoKeyLabel(c.entry, c.devicePresent, c.device, c.note), c.piano) << c.note;
    EXPECT_EQ(DrumRowName(c.entry, c.devicePresent, c.device, c.note), c.drum) << c.note;
  }
}

TEST(KeyColumnLabels, KeyAreasScaleFromTheOctavePicture) {
  ASSERT_EQ(PianoKeyAreas(1).size(), 1u);
  ASSERT_EQ(PianoKeyAreas(0).size(), 2u);
  EXPECT_EQ(PianoKeyAreas(12 + 11)[0], (Rect{0, 2, 207, 27}));
  // The picture drawn at its own size, and at a third of it.
  EXPECT_EQ(ScaleKeyArea(PianoKeyAreas(0)[1], {10, 20}, kOctaveImageWidth, kOctaveImageHeight),
            (Rect{217, 341, 111, 51}));
  EXPECT_EQ(ScaleKeyArea(PianoKeyAreas(0)[1], {0, 0}, 107, 374 / 3), (Rect{69, 106, 37, 17}));
}

TEST(ScaleShading, LanesOutsideTheScaleOrBlackKeysWithoutOne) {
  constexpr int kCMajor = 0xAB5;  // C D E F G A B
  struct Case {
    int mask;
    int note;
    bool blackKeys;
    bool shaded;
  };
  const Case cases[] = {
      {kCMajor, 60, false, false}, {kCMajor, 61, false, true}, {kCMajor, 71, false, false},
      {0x001, 62, false, true},    {0, 61, true, true},        {0, 61, false, false},
      {0xFFF, 61, true, true},     {-1, 62, true, false},      {-1, 61, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleShadesLane(c.mask, c.note, c.blackKeys), c.shaded) << c.mask << " " << c.note;
}

}  // namespace
