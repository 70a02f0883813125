#pragma once
// The Mixer pane's option commands: 33301..33304 switch the minimize and
// expand flags of the strips, 33305..33316 the twelve strip sections, each
// id the flag of the same place in the strip flags. The options menu lists
// the sections first, then the four minimize and expand switches, each
// checked while on.

#include <cstdint>
#include <optional>

#include "editor/profiles/mixer_region_type.h"

class MenuBuilder;

inline constexpr int kMixerFirstOptionCommand = 33301;
inline constexpr int kMixerLastOptionCommand = kMixerFirstOptionCommand + int{kStripFlagCount} - 1;

// The flag an option command switches; none for any other id.
std::optional<MixerStripFlag> MixerFlagOfCommand(int commandId) noexcept;
constexpr int MixerCommandOfFlag(MixerStripFlag flag) noexcept { return kMixerFirstOptionCommand + int(flag); }
constexpr int MixerCommandOfSection(MixerStripSection section) noexcept {
  return MixerCommandOfFlag(MixerStripFlag(SectionFlag(section)));
}

// Fills the options menu for the flags as they are.
void BuildMixerOptionsMenu(MenuBuilder& menu, const MixerStripFlags& flags);
