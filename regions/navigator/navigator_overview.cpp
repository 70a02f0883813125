/*
 * Decides when the navigator's cached pictures are stale and redraws them. NeedsBuild compares the
 * scene's key and track list with those stored by the last Build, which then fills the background,
 * tints the loop, draws the content by the object's kind and derives the dimmed picture from the
 * finished normal one. Callers ask NeedsBuild first, as Build itself redraws without checking.
 */
#include "regions/navigator/navigator_overview.h"

#include <algorithm>

#include "gui/controls/color_arithmetic.h"
#include "gui/knobs/curve_canvas.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "regions/navigator/overview_columns.h"

int NavigatorDrumRows::YOf(int row) const noexcept {
  // Rows past the end share one place at the bottom edge.
  if (row >= rows) return height - 1 - drawn;
  return proportional ? row * (height - 3) / std::max(1, rows) + 2 : 2 + row * stride;
}

NavigatorDrumRows DrumRowsFor(int height, int rows) {
  NavigatorDrumRows layout;
  layout.rows = std::max(1, rows);
  layout.height = height;
  const int room = std::max(0, height - 3);
  layout.proportional = room < layout.rows;
  const int d = std::max(2, std::min(room / layout.rows, 10));
  layout.stride = d;
  // From a stride of 4 up, one pixel is left as a gap between rows: height 99 with 16 rows gives
  // stride 6 and 5 drawn.
  layout.drawn = d >= 4 ? d - 1 : d;
  return layout;
}

// The key holds just what affects the picture of the object's kind. Row pixels count for
// arrangements alone, so a change of them doesn't redraw a sound or a note sequence.
NavigatorOverview::Key NavigatorOverview::KeyOf(const NavigatorOverviewScene& scene) {
  Key key;
  key.object = scene.object;
  key.total = scene.total;
  key.size = scene.size;
  key.loopStart = scene.loopStart;
  key.loopEnd = scene.loopEnd;
  key.outerTrack = scene.outerTrack;
  key.colors = scene.colors;
  if (scene.object == nullptr) return key;
  switch (scene.object->GetKind()) {
    case SequenceKind::Arrangement:
      key.rowPixels = scene.rowPixels;
      break;
    case SequenceKind::Sound: {
      const auto& sound = static_cast<const Sound&>(*scene.object);
      key.soundStamp = sound.GetDataStamp();
      key.channels = sound.GetChannelCount();
      break;
    }
    default:
      break;
  }
  return key;
}

// The list follows the arrangement's track order, so reordering, hiding or recolouring a track
// makes it differ. Anything but an arrangement, null included, gives an empty list.
std::vector<NavigatorOverview::ShownTrack> NavigatorOverview::ShownTracksOf(const Sequence* object) {
  std::vector<ShownTrack> shown;
  const auto* arrangement = dynamic_cast<const Arrangement*>(object);
  if (arrangement == nullptr) return shown;
  for (const Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (!t->hidden) shown.push_back({t->GetId(), t->Derived().displayColour});
  return shown;
}

bool NavigatorOverview::NeedsBuild(LockToken& /*token*/, const NavigatorOverviewScene& scene) const {
  // The cheap tests come first; the walk over the tracks below is reached only when the key still
  // matches.
  if (invalid_ || !(KeyOf(scene) == built_)) return true;
  if (scene.object == nullptr || scene.object->GetKind() != SequenceKind::Arrangement) return false;
  return ShownTracksOf(scene.object) != tracks_;
}

void NavigatorOverview::Build(LockToken& token, const NavigatorOverviewScene& scene) {
  // Cleared before the model is read, so an Invalidate from another thread during the drawing
  // stays set and causes another build.
  invalid_ = false;
  built_ = KeyOf(scene);
  tracks_ = ShownTracksOf(scene.object);
  ++builds_;
  // The key is already stored here, so an empty size isn't built again until something changes.
  if (scene.size.width <= 0 || scene.size.height <= 0) {
    normal_.Release();
    dimmed_.Release();
    return;
  }
  if (normal_.Size() != scene.size || normal_.bitsPerPixel != 32) normal_.Create(scene.size, 32, false);
  normal_.Fill(scene.colors.background);
  const bool sound = scene.object != nullptr && scene.object->GetKind() == SequenceKind::Sound;
  // The painters belong to a sound's channels and are dropped once something else is shown.
  if (!sound) waveforms_.clear();
  {
    BitmapCurveCanvas canvas(normal_);
    if (scene.object != nullptr && scene.total > 0) {
      const std::int64_t w = scene.size.width;
      if (scene.loopStart < scene.loopEnd) {
        const int a = OverviewColumn(scene.loopStart, w, scene.total);
        const int b = OverviewColumn(scene.loopEnd, w, scene.total);
        // A loop shorter than a column still gets one pixel, and drawing it before the content
        // keeps it underneath.
        canvas.FillRect({a, 0, std::max(1, b - a), scene.size.height}, scene.colors.loop, 255);
      }
      switch (scene.object->GetKind()) {
        case SequenceKind::Arrangement:
          DrawArrangement(canvas, scene);
          break;
        case SequenceKind::Notes: {
          const Track* track = scene.outerTrack;
          if (track != nullptr && track->Properties().drumMapMode)
            DrawDrums(canvas, scene, track->GetNoteMap());
          else
            DrawNotes(canvas, scene);
          break;
        }
        case SequenceKind::Curve:
          DrawCurve(canvas, token, scene);
          break;
        case SequenceKind::Sound:
          DrawSound(canvas, token, scene);
          break;
      }
    }
  }
  // Runs after the canvas's scope has ended, and also without an object, when both pictures show
  // just the background colours.
  MakeDimmed(normal_, dimmed_, scene.colors.dim, scene.colors.dimAlpha);
}
