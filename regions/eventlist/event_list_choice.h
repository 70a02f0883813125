#pragma once
// What the Event List Region Properties dialog shows and how it stores the
// user's answer into the descriptor: the height limits (the last height
// kept between them), the percentage mode and the bar's width. Each stored
// change emits the descriptor's changed signal, except a new bar width
// while the mode shows no bar.

class EventListRegionType;

inline constexpr int kEventListHeightMax = 9999;
inline constexpr int kEventListBarWidthMin = 10;
inline constexpr int kEventListBarWidthMax = 200;

struct EventListChoice {
  int minHeight = 0;
  int maxHeight = kEventListHeightMax;
  // The mode's index (Value, Bar, Value & Bar); -1 without a selection.
  int percentMode = 0;
  int barWidth = 40;
};

EventListChoice EventListChoiceOf(const EventListRegionType& region);
void StoreEventListChoice(EventListRegionType& region, const EventListChoice& choice);
