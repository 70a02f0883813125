#pragma once
// What the timeline panes take from the application, given by the program
// at start-up: its colours, its background texture, its heartbeat and its
// clock. Anything may be left empty (tests, the first moments of the
// program): panes then paint in the start-up colours, without texture, and
// scroll without animating.

#include <cstdint>
#include <functional>
#include <string>

class Arrangement;
class Bitmap;
class HostedDevice;
class DragHelper;
class ProjectLockGuard;
using LockToken = ProjectLockGuard;
class Sequence;
class Signal;
class Track;
struct ColorSetup;

struct TimelineServices {
  const ColorSetup* colors = nullptr;
  Bitmap* texture = nullptr;
  // The program's 25 ms heartbeat signal.
  Signal* heartbeat = nullptr;
  // Emitted after the colour setup or the look changed.
  Signal* colorsChanged = nullptr;
  // Milliseconds of a steady clock.
  std::function<std::uint32_t()> nowMs;
  // [Appearance] ButtonSize, in pixels.
  std::function<int()> buttonSize;
  // The height of a line in the small font, in pixels.
  std::function<int()> smallTextHeight;
  // The play position of an object as the transport gives it (the
  // object's stored position without it).
  std::function<std::int64_t(LockToken&, Sequence&)> transportPosition;
  // The play-position drag through the transport: the start of a drag
  // (holding a playing object's restart when locating restarts it), each
  // move, and the drag's end (the restart) or cancel (none). Without them
  // only the object's stored position moves.
  std::function<void(Sequence&)> beginLocateDrag;
  std::function<void(Sequence&, std::int64_t)> locate;
  std::function<void(LockToken&, Sequence&)> endLocateDrag;
  std::function<void()> cancelLocateDrag;
  // Auto-scroll of drags: [Settings] DragScrollPixPerSec, the speed in
  // pixels per second at DragScrollWidth pixels beyond the pane's edge
  // (500 at 14 without them).
  std::function<int()> dragScrollWidth;
  std::function<int()> dragScrollPixelsPerSecond;
  // The live instance of a track's device (its instrument), or null.
  std::function<HostedDevice*(LockToken&, const Track&)> trackInstance;
  // A note auditioned on a track for a duration, and the release of the
  // sounding audition after a delay; without them nothing sounds.
  std::function<void(const Track*, std::uint8_t, std::uint8_t, std::uint8_t, std::int64_t)> auditionNote;
  std::function<void(std::int64_t)> auditionRelease;
  // What the program's drags carry (objects from the lists, files from the
  // shell); none: panes accept no drops.
  DragHelper* drag = nullptr;
  // Adds the track of a dropped project file (a track template) to the
  // arrangement at the track's place, binding the plug-ins it names as the
  // program's loads do; false when nothing was added. Without it project
  // files are not taken.
  std::function<bool(LockToken&, Arrangement&, Track*, const std::wstring&)> insertTrackTemplateFile;
  // [Appearance] ButtonRoundness, in percent (20 without it).
  std::function<int()> buttonRoundness;
};

void SetTimelineServices(TimelineServices services);
const TimelineServices& GetTimelineServices() noexcept;

// The colours panes paint with: the program's, else the start-up colours.
const ColorSetup& TimelineColors();
// Shade -3 .. 3 of a numbered colour set, resolved.
std::uint32_t ShadeOf(int colorSet, int shade);
std::uint32_t NowMs();
