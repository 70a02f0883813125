/*
 * Groups shortcut rows by command id and puts a command's first combination into its menu text.
 */
#include "app/shortcuts/shortcut_map.h"

ShortcutMap::ShortcutMap(std::span<const ShortcutRow> rows) {
  // Appending keeps row order, which decides the combination a menu shows.
  for (const ShortcutRow& row : rows)
    shortcuts_[row.commandId].push_back(KeyCombination{row.keyCode, row.modifiers});
}

std::span<const KeyCombination> ShortcutMap::GetShortcuts(std::uint32_t commandId) const {
  const auto found = shortcuts_.find(commandId);
  if (found == shortcuts_.end()) return {};
  // The span views the map's own list and must not outlive the map.
  return found->second;
}

std::wstring MenuTextWithShortcut(std::wstring text, const ShortcutMap& map, std::uint32_t commandId) {
  const std::span<const KeyCombination> shortcuts = map.GetShortcuts(commandId);
  if (!shortcuts.empty()) {
    text += L'\t';
    text += shortcuts.front().GetName();
  }
  return text;
}
