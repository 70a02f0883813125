/*
 * Maps option command ids to strip flags by their distance from the first id, and builds a checked
 * menu item for each flag from the same mapping.
 */
#include "regions/mixer/mixer_options.h"

#include "core/catalogue/text_catalogue.h"
#include "gui/windows/menu_builder.h"

std::optional<MixerStripFlag> MixerFlagOfCommand(int commandId) noexcept {
  // The range check must come first, as the cast takes any number; 33303 gives flag 2.
  if (commandId < kMixerFirstOptionCommand || commandId > kMixerLastOptionCommand) return std::nullopt;
  return MixerStripFlag(commandId - kMixerFirstOptionCommand);
}

void BuildMixerOptionsMenu(MenuBuilder& menu, const MixerStripFlags& flags) {
  const auto add = [&](std::size_t flag) {
    const int id = MixerCommandOfFlag(MixerStripFlag(flag));
    // The option texts share their ids with the commands.
    menu.AddItemText(id, GetText(static_cast<std::uint32_t>(id)));
    menu.CheckItem(id, flags[flag]);
  };
  for (std::size_t flag = kFirstSectionFlag; flag < kStripFlagCount; ++flag) add(flag);
  menu.AddSeparator();
  for (std::size_t flag = 0; flag < kFirstSectionFlag; ++flag) add(flag);
}
