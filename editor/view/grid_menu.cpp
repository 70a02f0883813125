/*
 * Translates between a grid code and the menu's items. The low four bits hold the note value n,
 * for 1/2^n, and the high four bits tell straight, triplet or dotted; code 0 stands for a whole
 * bar and has neither part. Build shows the code as checks, and CodeForCommand derives the next
 * code from the current one.
 */
#include "editor/view/grid_menu.h"

#include "gui/windows/menu_builder.h"

namespace {

constexpr std::int32_t kLowBits = 0x0F;
constexpr std::int32_t kHighBits = 0xF0;
constexpr std::int32_t kStraight = 0x10;
constexpr std::int32_t kTriplet = 0x20;
constexpr std::int32_t kDotted = 0x30;
constexpr int kNoteItems = 8;

}  // namespace

void GridMenu::Build(MenuBuilder& menu) const {
  menu.AddItem(kBarCommand);
  for (int n = 0; n < kNoteItems; ++n) menu.AddItem(kWholeCommand + n);
  menu.AddSeparator();
  menu.AddItem(kTripletCommand);
  menu.AddItem(kDottedCommand);
  if (code_ == 0) {
    menu.CheckItem(kBarCommand, true);
    menu.EnableItem(kTripletCommand, false);
    menu.EnableItem(kDottedCommand, false);
    return;
  }
  const int n = code_ & kLowBits;
  // Without this limit an n of 8 would check the triplet item, whose id directly follows the
  // notes.
  if (n < kNoteItems) menu.CheckItem(kWholeCommand + n, true);
  if ((code_ & kHighBits) == kTriplet) menu.CheckItem(kTripletCommand, true);
  if ((code_ & kHighBits) == kDotted) menu.CheckItem(kDottedCommand, true);
}

std::int32_t GridMenu::CodeForCommand(int commandId) const noexcept {
  if (commandId == kBarCommand) return 0;
  if (commandId >= kWholeCommand && commandId < kWholeCommand + kNoteItems) {
    const int n = commandId - kWholeCommand;
    // The triplet or dotted part survives a change of note: 0x22 with the 1/8 item gives 0x23,
    // while code 0 gives the straight 0x13.
    return code_ == 0 ? kStraight + n : (code_ & kHighBits) + n;
  }
  const std::int32_t low = code_ & kLowBits;
  // Choosing the kind already set returns to straight: 0x22 becomes 0x12.
  if (commandId == kTripletCommand) return low + ((code_ & kHighBits) == kTriplet ? kStraight : kTriplet);
  if (commandId == kDottedCommand) return low + ((code_ & kHighBits) == kDotted ? kStraight : kDotted);
  return code_;
}
