// An object panel draws the frame around its list while the list has the
// keyboard focus, two pixels wide and two pixels outside the list; its
// header shows the assigned object's icon, faint when the track inherits
// the object from up its chain.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include "core/signals/signal_queue.h"
#include "gui/bitmap/bitmap.h"
#include "model/devices/device_map.h"
#include "pages/inspector/track_inspector.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// A mapping whose icon is a black square.
class IconMap : public DeviceMap {
 public:
  IconMap() {
    icon.Create({8, 8}, 24, false);
    std::uint8_t* const* rows = icon.GetRows();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8 * 3; ++x) rows[y][x] = 0;
  }
  const Bitmap* GetIcon(int variant) const override { return variant == 1 ? &icon : nullptr; }
  Bitmap icon;
};

class ObjectPanelPaintTest : public ArrangementTest {
 protected:
  ObjectPanelPaintTest() {
    // Two colours the frame cannot be confused with.
    CurrentThemePalette().Set(ThemePalette::kPanelBackground, MakeColor(200, 200, 200));
    CurrentThemePalette().Set(ThemePalette::kSelection, MakeColor(0, 80, 240));
    track = Add(0);
    inspector.SetRect({0, 0, 300, 900});
    inspector.SetTrack(track);
    SignalQueue::DeliverPending();
    inspector.ExpandSection(TrackInspector::kDeviceSection);
  }
  ~ObjectPanelPaintTest() override {
    inspector.SetTrack(nullptr);
    CurrentThemePalette() = kept;
  }

  // Blue, green, red of the panel's pixel just outside its list's left edge.
  std::array<int, 3> BesideTheList() {
    InspectorObjectPanel& panel = inspector.ObjectPanel(InspectorPanelKind::kDevice);
    const Rect size{0, 0, panel.RectRef().width, panel.RectRef().height};
    Canvas canvas({size.width, size.height});
    canvas.painter.SetWidgetRect(size);
    panel.Paint(canvas.painter, size);
    const Rect list = panel.List().RectRef();
    return canvas.At(list.x - 1, list.y + 10);
  }
  // The green channel in the middle of the icon in the Device header.
  int HeaderIconGreen() {
    InspectorObjectPanel& panel = inspector.ObjectPanel(InspectorPanelKind::kDevice);
    DropDownButton& header = panel.Button();
    const Rect size{0, 0, header.RectRef().width, header.RectRef().height};
    Canvas canvas({size.width, size.height});
    canvas.painter.FillSolidRect(size, MakeColor(200, 200, 200), size);
    canvas.painter.SetWidgetRect(size);
    panel.PaintOverButton(canvas.painter, header, size);
    const Rect face = header.Face();
    return canvas.Grey(face.x + 5 + inspector.LabelColumnWidth() + 4, face.y + face.height / 2);
  }
  static std::array<int, 3> Channels(ColorValue color) {
    color = ResolveThemeColor(color);
    return {BlueOf(color), GreenOf(color), RedOf(color)};
  }

  ThemePalette kept = CurrentThemePalette();
  Track* track = nullptr;
  TrackInspector inspector{[] {
    TrackInspectorServices s;
    s.buttonSize = [] { return 21; };
    s.animations = [] { return false; };
    return s;
  }()};
};

TEST_F(ObjectPanelPaintTest, TheFrameShowsWhileTheListHasTheFocus) {
  EXPECT_EQ(BesideTheList(), Channels(ThemeColorRef(ThemePalette::kPanelBackground)));
  inspector.SetChainFocused(true);
  ASSERT_TRUE(inspector.ObjectPanel(InspectorPanelKind::kDevice).List().IsFocused());
  EXPECT_EQ(BesideTheList(), Channels(ThemeColorRef(ThemePalette::kSelection)));
}

TEST_F(ObjectPanelPaintTest, TheHeaderShowsTheObjectsIconFaintWhenInherited) {
  // The effect track inherits the device of the track that hosts it.
  auto* map = new IconMap();
  map->AttachChild(token, *project, nullptr);
  map->SetName(token, L"Synth");
  track->SetDeviceMap(token, map);
  Track* effect = Add(1);
  ASSERT_EQ(effect->FindDeviceMap(), map);
  struct Case {
    Track* shown;
    bool inherited;
  };
  for (const Case& c : {Case{track, false}, Case{effect, true}}) {
    SCOPED_TRACE(c.inherited);
    inspector.SetTrack(c.shown);
    SignalQueue::DeliverPending();
    ASSERT_EQ(inspector.ObjectPanel(InspectorPanelKind::kDevice).IsInherited(), c.inherited);
    const int green = HeaderIconGreen();
    if (c.inherited) {
      EXPECT_GT(green, 140);  // a quarter of the icon over the background
      EXPECT_LT(green, 160);
    } else {
      EXPECT_EQ(green, 0);
    }
  }
}

}  // namespace
