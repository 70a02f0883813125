#pragma once
// The toolbar's play readouts: the play cursor (65769) in the skin's large
// digits (the clock time, and in musical time also the bar, the unit of the
// time signature and a bar for how far into it), and the time signature and
// tempo in force at the play cursor (65770), whose double click edits that
// tempo event or a new 4/4, 120 one at the start.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/signals/signal.h"
#include "gui/widgets/widget.h"
#include "regions/toolbar/digit_font_slots.h"

class EditorView;

// Where the play-cursor readout draws, for a height h and a width measure of
// the digit font: the clock time ends at x1, the bar at x2, the unit at x3,
// then the box of the percentage.
struct PlayCursorGeometry {
  bool tickBased = true;
  std::int32_t width = 0;
  std::int32_t x1 = 0;
  std::int32_t x2 = 0;
  std::int32_t x3 = 0;
  Rect box;
};

PlayCursorGeometry PlayCursorGeometryFor(std::int32_t h, bool tickBased,
                                         const std::function<std::int32_t(std::wstring_view)>& digitWidth);

struct PlayCursorTexts {
  bool shown = false;
  std::wstring time;  // its last 11 characters
  std::wstring bar;
  std::wstring unit;
  int percent = 0;
};

class PlayCursorReadout final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65769;

  PlayCursorReadout();
  ~PlayCursorReadout() override;

  // The slot's width for a height h; builds or finds the digit font.
  std::int32_t Measure(std::int32_t h);
  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  // What Paint draws, read from the editor under a shared hold.
  PlayCursorTexts Texts() const;
  const PlayCursorGeometry& Geometry() const noexcept { return geometry_; }
  const DigitFontUse& Font() const noexcept { return font_; }

 private:
  static void MovedThunk(void* self) { static_cast<PlayCursorReadout*>(self)->OnMoved(); }
  void OnMoved();
  DigitFontKey KeyFor(std::int32_t h) const;

  DigitFontUse font_;
  PlayCursorGeometry geometry_;
  SignalCallback moved_{this, &PlayCursorReadout::MovedThunk};
};

struct TempoTexts {
  bool shown = false;
  std::wstring signature;  // "4/4"
  std::wstring tempo;      // "120.00"
};

class TempoReadout final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65770;

  TempoReadout();
  ~TempoReadout() override;

  // The slot's width for a height h: both values side by side in one line.
  static std::int32_t Measure(std::int32_t h);
  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  // A double click edits the tempo event in force at the play cursor.
  bool OnLeftDown(WidgetEvent& event) override;
  TempoTexts Texts() const;

 private:
  static void MovedThunk(void* self) { static_cast<TempoReadout*>(self)->OnMoved(); }
  void OnMoved();

  SignalCallback moved_{this, &TempoReadout::MovedThunk};
};

// The area the play readouts repaint when the position moves: all but the
// edge shade.
inline Rect ReadoutInnerRect(const Rect& rect) { return {3, 3, rect.width - 6, rect.height - 6}; }
