#pragma once
// The context menus of the navigator's add button (new snapshots of one
// part of the view, the default table) and of a snapshot button (the parts
// it recalls, insert, overwrite, delete and move). Texts come from the text
// catalogue.

#include <cstdint>

class MenuBuilder;

namespace snapshot_menu {

constexpr int kNewTimelineOffset = 33317;
constexpr int kNewTimelineZoom = 33318;
constexpr int kNewVerticalOffset = 33319;
constexpr int kNewVerticalZoom = 33320;
constexpr int kLoadDefaults = 33321;
constexpr int kSaveAsDefaults = 33322;
constexpr int kTimelineOffset = 33323;
constexpr int kTimelineZoom = 33324;
constexpr int kVerticalOffset = 33325;
constexpr int kVerticalZoom = 33326;
constexpr int kInsertNew = 33327;
constexpr int kOverwrite = 33328;
constexpr int kDelete = 33329;
constexpr int kMoveLeft = 33330;
constexpr int kMoveRight = 33331;

}  // namespace snapshot_menu

// The part flag a "New ... Snapshot" item (33317..33320) or a part item
// (33323..33326) stands for; 0 for any other id.
std::uint32_t SnapshotPartOfCommand(int id) noexcept;

// shown: how many snapshot buttons show.
void BuildAddSnapshotMenu(MenuBuilder& menu, int shown);

struct SnapshotMenuState {
  int button = 0;  // 0..shown - 1
  int shown = 0;
  std::uint32_t flags = 0;
  bool matches = false;  // the button shows the match highlight
};

void BuildSnapshotMenu(MenuBuilder& menu, const SnapshotMenuState& state);
