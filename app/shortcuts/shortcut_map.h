#pragma once
// The program's shortcuts: from command id to its key combinations, filled
// from the compiled-in table when made and never changed. A command may have
// several combinations and a combination may belong to several commands; the
// map only names shortcuts, views run the commands themselves.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shortcuts/key_combination.h"

// One row of the compiled-in table.
struct ShortcutRow {
  std::uint32_t commandId;
  std::int32_t keyCode;
  std::uint32_t modifiers;
};

// The compiled-in table, in its order.
std::span<const ShortcutRow> DefaultShortcutRows();

class ShortcutMap {
 public:
  // From the compiled-in table.
  ShortcutMap() : ShortcutMap(DefaultShortcutRows()) {}
  // From rows of one's own, in their order.
  explicit ShortcutMap(std::span<const ShortcutRow> rows);

  // The command's combinations in table order; empty when it has none.
  std::span<const KeyCombination> GetShortcuts(std::uint32_t commandId) const;

 private:
  std::unordered_map<std::uint32_t, std::vector<KeyCombination>> shortcuts_;
};

// A menu text: the text as given (accelerator marks kept), then, when the
// command has a shortcut, a tab and the name of its first combination.
std::wstring MenuTextWithShortcut(std::wstring text, const ShortcutMap& map, std::uint32_t commandId);
