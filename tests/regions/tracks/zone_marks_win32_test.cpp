// The marks the skin draws for event zones: a muted label shows the muted
// mark after its text, an unmuted one none.
#include <gtest/gtest.h>

#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "core/project_lock.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/events/event.h"
#include "regions/tracks/event_zones.h"
#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/regions/pane_look_win32.h"

namespace {

TEST(ZoneMarks, AMutedLabelShowsTheMutedMarkAfterItsText) {
  ColorSetup colors;
  ImageRegistry images;
  tarvik_test::UsePaneLook(colors, images);
  Bitmap& mark = ProgramSkin().mutedIcon;
  ASSERT_GT(mark.width, 0);
  EXPECT_EQ(LabelWidth(0, true, mark.width), 49);
  EXPECT_EQ(LabelWidth(40, true, mark.width), 40 + mark.width + 12);

  auto* event = CreateEventOf<ParamEvent>();
  event->Set(0, 64, nullptr, nullptr);
  const auto darkPixels = [&](bool muted) {
    if (muted)
      event->flags |= event_flags::kMuted;
    else
      event->flags &= ~event_flags::kMuted;
    ParameterLabelZone zone;
    zone.Fill(nullptr, event, {10, 10, 60, 40}, true, 20);
    Canvas canvas({100, 60});
    const Rect all{0, 0, 100, 60};
    zone.UpdateColor(CurrentZoneColors(), false, false);
    zone.PaintBackground(canvas.painter, false, false, all);
    const auto background = canvas.At(10 + 8 + mark.width + 2, 15);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    zone.PaintContent(canvas.painter, token, all);
    // The text is empty (no parameter): the mark would stand at x + 8.
    int dark = 0;
    for (int y = 10; y < 30; ++y)
      for (int x = 10 + 8; x < 10 + 8 + mark.width; ++x)
        if (canvas.At(x, y) != background) ++dark;
    zone.Detach();
    return dark;
  };
  EXPECT_GT(darkPixels(true), 0);
  EXPECT_EQ(darkPixels(false), 0);
  Event::Delete(event, true);
  SetTimelineServices({});
  SetCurrentImageRegistry(nullptr);
}

}  // namespace
