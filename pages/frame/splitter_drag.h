#pragma once
// A drag of the gap between a side page and the centre: which page's width
// it changes, where the pointer grabbed the gap and the width before, so
// that a right press can put it back.

#include <cstdint>

#include "gui/geometry/rect.h"

enum class SplitterKind { kNone, kInspector, kBrowser, kHelp };

class SplitterDrag {
 public:
  bool Active() const { return kind_ != SplitterKind::kNone; }
  SplitterKind Kind() const { return kind_; }
  std::int32_t StartWidth() const { return startWidth_; }

  // The grab offset is measured from the gap's left edge for a left page and
  // from its right edge for the help page.
  void Begin(SplitterKind kind, std::int32_t x, const Rect& splitter, std::int32_t width);
  // The dragged page's width at pointer x: never below 0, and the centre
  // keeps `centreMin`, with the gap g.
  std::int32_t WidthAt(std::int32_t x, std::int32_t frameWidth, std::int32_t centreMin, std::int32_t gap) const;
  void End() { kind_ = SplitterKind::kNone; }

 private:
  SplitterKind kind_ = SplitterKind::kNone;
  std::int32_t grab_ = 0;
  std::int32_t startWidth_ = 0;
};
