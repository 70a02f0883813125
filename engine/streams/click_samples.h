#pragma once
// One metronome click: signed 16-bit mono samples at the engine's rate,
// immutable once made and shared by every holder (the click list, the
// click node); the samples live until the last holder lets go.

#include <cstdint>
#include <memory>
#include <vector>

using ClickSamples = std::vector<std::int16_t>;
using SharedClickSamples = std::shared_ptr<const ClickSamples>;
