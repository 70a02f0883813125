#pragma once
// The Format pane's measure of label texts in the normal font, on one
// memory painter for a whole layout (the host tree measures 0 pixels).

#include <cstddef>
#include <memory>

#include "regions/format/format_region.h"

class FormatRegion::TextMeter {
 public:
  TextMeter();
  ~TextMeter();
  TextMeter(const TextMeter&) = delete;
  TextMeter& operator=(const TextMeter&) = delete;

  int Width(const wchar_t* text, std::size_t length);

 private:
  std::unique_ptr<Painter> painter_;
};
