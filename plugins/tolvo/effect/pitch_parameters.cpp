/*
 * Turns a parameter index and its 0..1 value into host-facing text, formatting through snprintf so
 * that output is cut to the capacity and terminated.
 */
#include "plugins/tolvo/effect/pitch_parameters.h"

#include <cstdio>

namespace {

void Write(char* text, std::size_t capacity, const char* value) {
  if (text == nullptr || capacity == 0) return;
  std::snprintf(text, capacity, "%s", value);
}

}  // namespace

void PitchParameterName(int index, char* text, std::size_t capacity) {
  Write(text, capacity, index == kPitchParameter ? "Pitch" : index == kMixParameter ? "Mix" : "");
}

void PitchParameterLabel(int index, char* text, std::size_t capacity) {
  Write(text, capacity, index == kPitchParameter ? "cents" : index == kMixParameter ? "%" : "");
}

void PitchParameterDisplay(int index, float value, char* text, std::size_t capacity) {
  if (text == nullptr || capacity == 0) return;
  if (index == kPitchParameter) {
    // Exactly 0.5 is handled apart because %+.0f would print "+0". Otherwise the 0..1 range spans
    // 2400 cents around the centre: 0.75 gives "+600" and 0 gives "-1200".
    if (value == 0.5f) {
      Write(text, capacity, "0");
    } else {
      std::snprintf(text, capacity, "%+.0f", (static_cast<double>(value) - 0.5) * 2400.0);
    }
  } else if (index == kMixParameter) {
    std::snprintf(text, capacity, "%.0f", static_cast<double>(value) * 100.0);
  } else {
    Write(text, capacity, "");
  }
}
