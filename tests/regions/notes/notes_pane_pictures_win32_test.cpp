// The Notes pane in a real window under Wine, photographed against its
// reference pictures: a piano roll nested in an arrangement (velocity
// colours, a hollow muted note, the selection, the scale's shading, ghost
// notes of another track, the keys tinted and the hover key lit) and a
// drum list (its rows' buttons and names, solo and mute, the disabled
// notes' band, notes shrunk by velocity).
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/regions/notes/notes_pane_fixture.h"
#include "tests/regions/pane_look_win32.h"

namespace {

class NotesPanePicturesTest : public NotesRegionTest {
 protected:
  NotesPanePicturesTest() {
    SetCurrentWindowManager(&manager);
    SetCurrentWindowApplication(&app);
    tarvik_test::UsePaneLook(colors, images);
  }
  ~NotesPanePicturesTest() override {
    window.SetRootWidget(nullptr);
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
  }

  void AddTempo(std::int64_t at, int scale) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* tempo = CreateEventOf<TempoEvent>();
    tempo->Set(at, 4, 4, 1200000);
    tempo->scaleNotes = static_cast<std::int16_t>(scale);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(tempo, nullptr);
    scope.Commit();
  }
  // The pane nested through the track, alone in the window's editor.
  void ShowInWindow() {
    profile.lastLeftPaneWidth = 160;
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kNotes)), nullptr, true);
    view.SetProfile(&profile);
    ShowRootInWindow(window, view, {60, 60, 640, 360});
    EditNested(0);
    view.SetTimeRange(0, 8 * kBeat);
    Settle();
  }
  void Settle() { SettleWindow(window); }
  void HoverOn(const NoteEvent& note) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      Rect rect;
      ASSERT_TRUE(Pane().GetNoteRect(token, note, rect));
      Pane().UpdateHover(token, {rect.x + 3, rect.y + rect.height / 2});
    }
    Settle();
  }
  void ExpectPicture(const char* name) {
    const Rect& client = window.ClientRect();
    const Rect area{0, 0, client.width, client.height};
    const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, name);
    ASSERT_TRUE(shot.referenceMatchesSize) << name << ": " << area.width << " x " << area.height;
    EXPECT_EQ(shot.differingPixels, 0) << name << ": first at " << shot.firstDifference.x << ", "
                                       << shot.firstDifference.y;
  }

  WindowManager manager;
  RecordingApplication app;
  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestNotesPane"};
  WindowBase window{&cls, 0, kWindowResizable};
};

TEST_F(NotesPanePicturesTest, APianoRollWithScaleGhostsAndTheHoverKey) {
  // A minor pentatonic (A C D E G) for the first half, then no scale
  // (the black keys shaded).
  AddTempo(0, 0x295);
  AddTempo(4 * kBeat, -1);
  NoteEvent* hover = nullptr;
  for (int i = 0; i < 6; ++i) {
    NoteEvent* note = AddNote(60 + 2 * (i % 3), i * kBeat, 20 + 21 * i, i == 4);
    if (i == 1) hover = note;
  }
  NoteEvent* muted = AddNote(67, 6 * kBeat, 100);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    muted->flags |= event_flags::kMuted;
  }
  Sequence* other = AddSequence();
  Track* second = AddTrack(false);
  for (int i = 0; i < 4; ++i) AddNoteTo(*other, 57 + i, 2 * i * kBeat, 100);
  AddPlay(*other, *second, 0, 8 * kBeat);
  profile.grid = 0x12;
  ShowInWindow();
  NotesRegionType& settings = Settings();
  settings.keyboardContrast = 40;
  settings.ghostEventOpacity = 40;
  Pane().SetZoomLevel(10);
  Pane().Rebuild();
  Pane().ScrollToNotes(false);
  Pane().Rebuild();
  HoverOn(*hover);
  ASSERT_GT(Pane().GhostNotesPainted(), 0);
  ExpectPicture("notes_pane_piano");
}

TEST_F(NotesPanePicturesTest, ADrumListWithItsRowsButtonsAndTheDisabledBand) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    NoteMap& map = track->EnsureNoteMap();
    map.SetEnabledNotes(NoteSet::Of({36, 38, 42, 46}));
    map.SetEntry(38, -1, L"Snare");
    map.SetSoloNotes(NoteSet::Of({42}));
    map.SetMutedNotes(NoteSet::Of({46}));
    track->SetDrumMapMode(token, true);
  }
  const int notes[] = {36, 38, 42, 46, 36, 42};
  for (int i = 0; i < 6; ++i) AddNote(notes[i], i * kBeat, 127 - 22 * i);
  ShowInWindow();
  ASSERT_TRUE(Pane().DrumMode());
  ASSERT_EQ(Pane().KeyRows().size(), 4u);
  ExpectPicture("notes_pane_drums");
  // The enable mode lists every note: the disabled ones form a dark band.
  ClickHeaderButton(NotesHeaderButton::kEnable);
  Pane().ScrollToNotes(false);
  Pane().Rebuild();
  Settle();
  ASSERT_EQ(Pane().KeyRows().size(), 128u);
  ExpectPicture("notes_pane_drums_enable");
}

TEST_F(NotesPanePicturesTest, TheKeyboardContrastTintsTheWhiteKeysAndTheHoverKeyIsLit) {
  AddNote(62, 0, 100);
  Show(false);
  NotesRegion& pane = Pane();
  const int row = pane.Rows().noteToRow[62];
  const int y = pane.Metrics().RowTop(row) - pane.VerticalScroll() + pane.Metrics().rowHeight / 2;
  // Inside D's white key, right of the black keys.
  const int x = pane.KeyColumnX() + pane.KeyColumnWidth() * 260 / 321;
  const auto keyAt = [&](int contrast) {
    Settings().keyboardContrast = static_cast<std::uint8_t>(contrast);
    Canvas canvas({600, kPaneHeight});
    canvas.painter.SetWidgetRect({0, 0, 600, kPaneHeight});
    pane.Paint(canvas.painter, {0, 0, 600, kPaneHeight});
    return canvas.At(x, y);
  };
  // Full contrast: the picture's white (its scaling may round a step).
  const auto white = keyAt(100);
  for (int channel : white) EXPECT_GE(channel, 253);
  // No contrast: the keys take the panel colour.
  for (int channel : keyAt(0)) EXPECT_NEAR(channel, 0xD8, 2);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.UpdateHover(token, {x, y});
  }
  ASSERT_EQ(pane.HoverRow(), row);
  EXPECT_LT(keyAt(100)[2], 240);
}

}  // namespace
