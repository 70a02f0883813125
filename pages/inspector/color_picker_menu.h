#pragma once
// The colour picker's context menu: the track colour's switch, copy and
// paste through a buffer all pickers share, and what the picker adjusts.

class MenuBuilder;

inline constexpr int kEnableTrackColorCommand = 32881;  // cmd.colorpicker.enable
inline constexpr int kCopyColorCommand = 32882;         // cmd.colorpicker.copy
inline constexpr int kPasteColorCommand = 32883;        // cmd.colorpicker.paste
inline constexpr int kAdjustColorCaption = 32884;       // cmd.colorpicker.adjust

struct ColorPickerMenuState {
  bool trackColorEnabled = false;
  bool hasColor = false;  // the target has a colour to copy
  bool canPaste = false;  // a colour was copied
  int target = 0;
};

void BuildColorPickerMenu(MenuBuilder& menu, const ColorPickerMenuState& state);
