// What each kind of object looks like in the navigator's overview.
#include <algorithm>
#include <vector>

#include "core/saturating_math.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/knobs/curve_canvas.h"
#include "gui/knobs/curve_painter.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/devices/parameter.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/note_map.h"
#include "model/tracks/track.h"
#include "regions/navigator/navigator_frame.h"
#include "regions/navigator/navigator_overview.h"
#include "regions/navigator/overview_columns.h"

namespace {

// Passed to DarkenColor to get each track's border shade from its own display colour.
constexpr int kEdgeDarken = 32;

// An event's columns in an overview width columns wide showing 0 .. total.
struct Span {
  int x = 0;
  int width = 1;
};

// The end comes from the unclamped position, so an event that begins before 0 keeps its true end:
// position -10 with length 30 spans 0 to 20, not 0 to 30. The saturated sum keeps a huge length
// from wrapping, and the width is at least 1 so that a very short event still shows.
Span SpanOf(const Event& e, std::int64_t width, std::int64_t total) {
  const std::int64_t start = std::max<std::int64_t>(0, e.position);
  const int x = OverviewColumn(start, width, total);
  const int end = OverviewColumn(std::max(start, AddSaturated(e.position, e.length)), width, total);
  return {x, std::max(1, end - x)};
}

}  // namespace

// Stacks one strip of r pixels for each shown track until the image is full. The static_cast has
// no check, so scene.object must be an Arrangement.
void NavigatorOverview::DrawArrangement(CurveCanvas& canvas, const NavigatorOverviewScene& scene) {
  const auto& arrangement = static_cast<const Arrangement&>(*scene.object);
  const int r = std::clamp(scene.rowPixels, 1, 5);
  int y = 0;
  for (const Track* t = arrangement.FirstListedTrack(); t != nullptr && y < scene.size.height;
       t = arrangement.TrackAfter(t)) {
    // Skipped before y advances, so a hidden track takes up no strip.
    if (t->hidden) continue;
    const ColorValue colour = t->Derived().displayColour;
    const ColorValue edge = DarkenColor(colour, kEdgeDarken);
    // One-pixel rows draw runs of overlapping or touching events at once;
    // taller rows skip an event that would draw what the one before drew.
    Span run{0, 0};
    // No event starts left of column 0, so the first one can't match this and be skipped.
    Span last{-1, 0};
    for (const Event* e = t->events.First(); e != nullptr; e = t->events.Next(e)) {
      if (!e->IsSource()) continue;
      const Span s = SpanOf(*e, scene.size.width, scene.total);
      // Leaves the whole row, which relies on the list being in order of position.
      if (s.x >= scene.size.width) break;
      if (r == 1) {
        // A run at column 10 with width 5 takes in an event starting at column 15, which touches
        // it; one starting at 16 closes the run and opens the next.
        if (run.width > 0 && s.x <= run.x + run.width) {
          run.width = std::max(run.width, s.x + s.width - run.x);
          continue;
        }
        if (run.width > 0) canvas.FillRect({run.x, y, run.width, 1}, colour, 255);
        run = s;
        continue;
      }
      if (s.x == last.x && s.width == last.width) continue;
      last = s;
      // With x 10, width 5 and r 4, the body fills columns 11 to 14 on three rows, the dark line
      // lies below it, and the edges stand in columns 10 and 15. A one-column event has an empty
      // body and shows its left edge alone.
      canvas.FillRect({s.x + 1, y, s.width - 1, r - 1}, colour, 255);
      canvas.FillRect({s.x + 1, y + r - 1, s.width - 1, 1}, edge, 255);
      canvas.FillRect({s.x, y, 1, r}, edge, 255);
      if (s.width > 1) canvas.FillRect({s.x + s.width, y, 1, r}, edge, 255);
    }
    // The loop draws a run only when the next one starts, so the last is still waiting here. On
    // taller rows the width is still 0.
    if (run.width > 0) canvas.FillRect({run.x, y, run.width, 1}, colour, 255);
    y += r;
  }
}

// Goes over the events twice: first for the average pitch that places the window, then to draw the
// notes in it. Each pixel row gathers its own run, so notes that overlap in a row are filled once.
void NavigatorOverview::DrawNotes(CurveCanvas& canvas, const NavigatorOverviewScene& scene) {
  const Sequence& sequence = *scene.object;
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e))
    if (e->IsNote()) {
      sum += static_cast<const NoteEvent*>(e)->note;
      ++count;
    }
  // Also keeps the average below from dividing by zero.
  if (count == 0) return;
  const int h = scene.size.height;
  const NotePitchWindow window = PitchWindowFor(h, static_cast<int>(sum / count));
  const int bar = window.BarHeight(h);
  // Per row the span drawn next, merged while notes overlap or touch it.
  struct Run {
    int x = 0, end = -1;
  };
  std::vector<Run> runs(static_cast<std::size_t>(h));
  const auto flush = [&](int row) {
    Run& run = runs[static_cast<std::size_t>(row)];
    // An empty run has its end at -1, before its x, and draws nothing. The bar is moved up where
    // it would pass the bottom: with h 40 and a bar of 3, row 39 draws from row 37.
    if (run.end >= run.x) canvas.FillRect({run.x, std::min(row, h - bar), run.end - run.x, bar}, scene.colors.text, 255);
    run = {};
  };
  for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e)) {
    if (!e->IsNote()) continue;
    const Span s = SpanOf(*e, scene.size.width, scene.total);
    // Notes outside the pitch window are drawn in the top or bottom row instead of being dropped.
    const int row = std::clamp(window.RowOf(static_cast<const NoteEvent*>(e)->note, h), 0, h - 1);
    Run& run = runs[static_cast<std::size_t>(row)];
    if (run.end >= 0 && s.x <= run.end) {
      run.end = std::max(run.end, s.x + s.width);
      continue;
    }
    flush(row);
    runs[static_cast<std::size_t>(row)] = {s.x, s.x + s.width};
  }
  for (int row = 0; row < h; ++row) flush(row);
}

// Without a map all 128 pitches get a row, the highest at the top: note 127 is row 0 and note 0 is
// row 127. With a map, notes that have no row in it are left out.
void NavigatorOverview::DrawDrums(CurveCanvas& canvas, const NavigatorOverviewScene& scene, const NoteMap* map) {
  const int h = scene.size.height;
  const int mapRows = map != nullptr ? map->RowCount() : 128;
  if (mapRows <= 0) return;
  const NavigatorDrumRows layout = DrumRowsFor(h, mapRows);
  const ColorValue text = scene.colors.text;
  const Sequence& sequence = *scene.object;
  for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e)) {
    if (!e->IsNote()) continue;
    const auto* note = static_cast<const NoteEvent*>(e);
    const int row = map != nullptr ? map->RowOf(note->note) : 127 - note->note;
    if (row == NoteMap::kNoRow || row < 0) continue;
    const int y = layout.YOf(row);
    const Span s = SpanOf(*e, scene.size.width, scene.total);
    // The first column is at full strength whatever the velocity, so soft hits keep a clear start.
    canvas.FillRect({s.x, y, 1, layout.drawn}, text, 255);
    if (s.width > 1) {
      // Velocity 127 gives 192, 64 gives 129 and 0 gives 64, so a soft note's tail still stands
      // out from the background.
      const int amount = std::clamp(192 + (note->velocity - 127) * 128 / 127, 0, 255);
      canvas.FillRect({s.x + 1, y, s.width - 1, layout.drawn}, BlendColors(scene.colors.background, text, amount), 255);
    }
  }
}

void NavigatorOverview::DrawCurve(CurveCanvas& canvas, LockToken& token, const NavigatorOverviewScene& scene) {
  // The lane leaves one row free above and below the curve, so two rows or fewer leave no room for
  // it.
  if (scene.size.height <= 2) return;
  CurvePainter lane;
  lane.left = 0;
  lane.top = 1;
  lane.width = scene.size.width;
  lane.height = static_cast<std::uint32_t>(scene.size.height - 2);
  lane.timeOrigin = 0;
  lane.timeSpan = scene.total;
  lane.lineColor = scene.colors.text;
  const Track* track = scene.outerTrack;
  const auto* parameter = track != nullptr ? dynamic_cast<const Parameter*>(track->GetParameter()) : nullptr;
  const auto* device = track != nullptr ? dynamic_cast<const DeviceMap*>(track->GetDeviceMap()) : nullptr;
  lane.DrawCurve(canvas, token, *scene.object, parameter, device, {0, 1, scene.size.width, scene.size.height - 2});
}

void NavigatorOverview::DrawSound(CurveCanvas& canvas, LockToken& token, const NavigatorOverviewScene& scene) {
  const auto& sound = static_cast<const Sound&>(*scene.object);
  const int channels = std::max(0, sound.GetChannelCount());
  // Resized before the early return, so a sound without channels also drops the painters kept from
  // an earlier one.
  waveforms_.resize(static_cast<std::size_t>(channels));
  if (channels == 0) return;
  const int h = scene.size.height;
  // One row is left between lanes: 41 rows and 2 channels give lanes of 20 at rows 0 and 21. The
  // minimum of 3 can push later lanes past the bottom, where the loop stops.
  const int lane = std::max(3, (h - channels + 1) / channels);
  for (int k = 0; k < channels; ++k) {
    const int top = k * (lane + 1);
    if (top >= h) break;
    WaveformPainter& waveform = waveforms_[static_cast<std::size_t>(k)];
    const Rect rect{0, top, scene.size.width, std::min(lane, h - top)};
    // A painter is kept between calls only while its rectangle stays the same; otherwise it starts
    // afresh.
    if (!(waveform.GetRect() == rect)) waveform = WaveformPainter();
    waveform.SetStandalone(0, scene.total, rect);
    waveform.Update(token, sound, k, nullptr);
    const std::vector<WaveColumn>& columns = waveform.Columns();
    // Each column from its maximum's row down to its minimum's.
    for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
      const WaveColumn& c = columns[static_cast<std::size_t>(x)];
      const int first = static_cast<int>(waveform.RowOfValue(c.maximum));
      const int last = static_cast<int>(waveform.RowOfValue(c.minimum));
      canvas.FillRect({x, top + first, 1, std::max(1, last - first + 1)}, scene.colors.text, 255);
    }
  }
}
