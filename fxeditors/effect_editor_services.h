#pragma once
// What the built-in editors take from the program: its metrics and fonts,
// the periodic tick and the lookup of a track's instance. The program
// fills it at start-up; tests fill their own.

#include <algorithm>
#include <cstdint>
#include <functional>

#include "core/project_lock.h"

class Font;
class HostedDevice;
class Signal;
class Track;

struct EffectEditorServices {
  std::int32_t buttonSize = 21;
  // How far a button's rounded corners reach into its face.
  std::int32_t buttonInset = 0;
  float textScale = 1.0f;
  const Font* normalFont = nullptr;  // none: the default font
  const Font* smallFont = nullptr;
  // The application's periodic tick (none: the view does not poll).
  Signal* tick = nullptr;
  std::function<HostedDevice*(LockToken& token, const Track& track)> findInstance;

  // The spacing unit.
  std::int32_t Spacing() const { return buttonSize * 5 / 18; }
  // The height of a list or parameter row.
  std::int32_t RowHeight() const {
    return std::max(static_cast<std::int32_t>(textScale * 18.0f) - 2, buttonSize - 2);
  }
};

EffectEditorServices& TheEffectEditorServices();
