#pragma once
// Minimising a pane to its title bar (the Mixer and Embedded Editor
// panes): the height animation between the normal height and the title
// bar, 5 ms per pixel, at most 500 ms, a step only once the last one was
// painted and no sooner than 20 ms after that paint (plain arithmetic over
// a millisecond clock the pane passes in), and what the other panes of the
// editor leave for it.

#include <cstdint>

class Region;
class TimelineView;

struct PaneHeightAnimation {
  static constexpr std::uint32_t kMsPerPixel = 5;
  static constexpr std::uint32_t kLongestMs = 500;
  static constexpr std::uint32_t kPaintPacingMs = 20;

  bool animating = false;
  std::int32_t height = 0;  // the height the pane reports while animating
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::uint32_t startMs = 0;
  std::uint32_t durationMs = 0;
  std::uint32_t lastStepMs = 0;
  std::uint32_t lastPaintMs = 0;

  // Starts from one height toward another; the first step is due at once.
  void Start(std::int32_t fromHeight, std::int32_t toHeight, std::uint32_t nowMs) noexcept;
  // The step at now: true when the reported height changed. At the end
  // the height is the target and animating is cleared.
  bool Step(std::uint32_t nowMs) noexcept;
  // Ends at once at the target (a hidden pane does not wait for its
  // steps).
  void Finish() noexcept;
  void Painted(std::uint32_t nowMs) noexcept { lastPaintMs = nowMs; }
};

// Whether another shown pane of the host could grow (its clamped maximum
// height is above its clamped current one): minimising needs one to take
// the room.
bool AnotherPaneCanGrow(const TimelineView& host, const Region& pane);
// The host's height less the minimum heights of its other panes (as they
// clamp them), not below 0: the most a restored pane can take.
std::int32_t RoomForPane(const TimelineView& host, const Region& pane);
