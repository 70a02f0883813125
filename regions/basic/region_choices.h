#pragma once
// What the Space and Scrollbar property dialogs show and how they store the
// user's answer into the descriptor: each setting that changed emits the
// descriptor's changed signal (the Space pane's drag flag is stored
// without one).

class ScrollbarRegionType;
class SpaceRegionType;

inline constexpr int kSpaceHeightMin = 1;
inline constexpr int kSpaceHeightMax = 9999;

struct SpaceRegionChoice {
  int height = 1;
  // The fill's index among the seven fills; -1 without a selection.
  int fill = 0;
  bool useAsDrag = false;
};

SpaceRegionChoice SpaceRegionChoiceOf(const SpaceRegionType& region);
// The height becomes the pane's fixed height (the last height following it
// into range); no selection gives the Blank fill.
void StoreSpaceRegionChoice(SpaceRegionType& region, const SpaceRegionChoice& choice);

struct ScrollbarRegionChoice {
  bool showZoomFull = true;
  bool showZoomSelection = true;
  bool showZoomSlider = true;
};

ScrollbarRegionChoice ScrollbarRegionChoiceOf(const ScrollbarRegionType& region);
void StoreScrollbarRegionChoice(ScrollbarRegionType& region, const ScrollbarRegionChoice& choice);
