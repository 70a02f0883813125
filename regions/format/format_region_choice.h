#pragma once
// What the Format Region Properties dialog shows and how it stores the
// user's answer into the descriptor: one height, stored as the minimum and
// then as the maximum (the last height kept between them), so the pane
// gets that fixed height, and which events the pane shows. Each stored
// change emits the descriptor's changed signal.

class FormatRegionType;

inline constexpr int kFormatHeightMax = 9999;

struct FormatRegionChoice {
  int height = 0;
  // The index of "Marker events" or "Tempo events"; -1 without a selection.
  int show = 0;
};

FormatRegionChoice FormatRegionChoiceOf(const FormatRegionType& region);
void StoreFormatRegionChoice(FormatRegionType& region, const FormatRegionChoice& choice);
