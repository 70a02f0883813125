#pragma once
// The navigator's two cached pictures of the edited object: the object
// drawn once at the overview's size (an arrangement's tracks as rows of
// their sequence and sound events, a sequence's notes by pitch or by drum
// row, a curve's line, a sound's channels as waveform lanes) into a normal
// image, and the same dimmed. They are drawn again only when what they
// show changes: the object, the overview's size, the total length, the
// loop, the colours, the shown tracks (count, ids, colours), a sound's data
// or an event edit of the content (Invalidate); scrolling only moves the
// frame over them.
//
// GUI thread; Build and NeedsBuild read the model under the shared lock.

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "gui/bitmap/bitmap.h"
#include "gui/geometry/rect.h"
#include "gui/waveform/waveform_painter.h"

class CurveCanvas;
class DeviceMap;
class NoteMap;
class Parameter;
class Sequence;
class Sound;
class Track;

// The colours of a build, already resolved.
struct NavigatorOverviewColors {
  ColorValue background = 0;
  // The loop range's tint over the background.
  ColorValue loop = 0;
  // Laid over the whole normal image at dimAlpha for the dimmed one.
  ColorValue dim = 0;
  std::uint8_t dimAlpha = 160;
  // Notes, curves and waveforms.
  ColorValue text = 0;
  friend bool operator==(const NavigatorOverviewColors&, const NavigatorOverviewColors&) = default;
};

// What an overview shows: the object over times 0 .. total at the size.
struct NavigatorOverviewScene {
  const Sequence* object = nullptr;
  std::int64_t total = 0;
  PixelSize size;
  // The loop range in the object's time base (none while start >= end).
  std::int64_t loopStart = 0;
  std::int64_t loopEnd = 0;
  // An arrangement's pixels per track row (1..5).
  int rowPixels = 5;
  // The track a sequence or curve is edited through (or null): its note
  // map in drum mode gives a sequence's rows, its parameter and device a
  // curve's values.
  const Track* outerTrack = nullptr;
  NavigatorOverviewColors colors;
};

// The rows of a drum sequence's overview: rows of height drawn every
// stride pixels from y = 2, or, with less than a pixel a row, each row
// at row x (height - 3) / rows + 2.
struct NavigatorDrumRows {
  int rows = 128;
  int stride = 2;
  int drawn = 2;
  bool proportional = false;
  int height = 0;
  int YOf(int row) const noexcept;
};
NavigatorDrumRows DrumRowsFor(int height, int rows);

class NavigatorOverview {
 public:
  // Whether the images no longer show the scene.
  bool NeedsBuild(LockToken& token, const NavigatorOverviewScene& scene) const;
  void Build(LockToken& token, const NavigatorOverviewScene& scene);
  // The next NeedsBuild is true (an edit of the shown content; any thread).
  void Invalidate() noexcept { invalid_ = true; }

  Bitmap& Normal() noexcept { return normal_; }
  Bitmap& Dimmed() noexcept { return dimmed_; }
  // How many times the images were drawn.
  int BuildCount() const noexcept { return builds_; }

 private:
  struct ShownTrack {
    std::uint32_t id = 0;
    std::uint32_t colour = 0;
    bool operator==(const ShownTrack&) const = default;
  };
  struct Key {
    const Sequence* object = nullptr;
    std::int64_t total = 0;
    PixelSize size;
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = 0;
    int rowPixels = 0;
    const Track* outerTrack = nullptr;
    NavigatorOverviewColors colors;
    std::int32_t soundStamp = 0;
    std::int32_t channels = 0;
    bool operator==(const Key&) const = default;
  };
  static Key KeyOf(const NavigatorOverviewScene& scene);
  static std::vector<ShownTrack> ShownTracksOf(const Sequence* object);
  // The dimmed image: the normal one with the colour laid over at alpha
  // (the windows tree blends as the screen's painter does).
  static void MakeDimmed(Bitmap& normal, Bitmap& dimmed, ColorValue colour, std::uint8_t alpha);

  void DrawArrangement(CurveCanvas& canvas, const NavigatorOverviewScene& scene);
  void DrawNotes(CurveCanvas& canvas, const NavigatorOverviewScene& scene);
  void DrawDrums(CurveCanvas& canvas, const NavigatorOverviewScene& scene, const NoteMap* map);
  void DrawCurve(CurveCanvas& canvas, LockToken& token, const NavigatorOverviewScene& scene);
  void DrawSound(CurveCanvas& canvas, LockToken& token, const NavigatorOverviewScene& scene);

  Bitmap normal_;
  Bitmap dimmed_;
  Key built_;
  std::vector<ShownTrack> tracks_;
  // One per channel while a sound is shown.
  std::vector<WaveformPainter> waveforms_;
  std::atomic<bool> invalid_{true};
  int builds_ = 0;
};
