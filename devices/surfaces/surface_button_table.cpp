#include "devices/surfaces/surface_button_table.h"

#include <array>

namespace {

using Table = std::array<SurfaceButton, surface_note::kCount>;

void Family(Table& table, int first, int count, bool led, const std::string& name, const std::string& help) {
  for (int i = 0; i < count; ++i) table[std::size_t(first + i)] = {led, name + std::to_string(i + 1), help};
}

void Put(Table& table, int note, bool led, const char* name, const char* help = "") {
  table[std::size_t(note)] = {led, name, help};
}

Table BuildTable() {
  namespace n = surface_note;
  Table t;
  Family(t, n::kRec, 8, true, "Rec Ch.",
         "Toggle track record arm mode on non-parameter tracks. [Shift] Toggle record arm mode and reset record arm "
         "mode on other tracks. Press/hold to grab fader on parameter tracks.");
  Family(t, n::kSolo, 8, true, "Solo Ch.",
         "Toggle track solo mode. [Shift] Toggle solo mode and reset solo mode on other tracks.");
  Family(t, n::kMute, 8, true, "Mute Ch.",
         "Toggle track mute mode. [Shift] Toggle mute mode and reset mute mode on other tracks.");
  Family(t, n::kSelect, 8, true, "Select Ch.",
         "[Control] Set fader to default value. [Touch] Create level parameter track.");
  Family(t, n::kVPot, 8, false, "V-Pot Ch.",
         "Turn to edit V-Pot value. Press to reset value to default. [Shift] Turn to fine edit value. [Touch] Press "
         "to create parameter track.");
  Put(t, 0x28, true, "Track");
  Put(t, 0x29, true, "Send");
  Put(t, 0x2A, true, "Pan/Surround");
  Put(t, 0x2B, true, "Plug-in");
  Put(t, 0x2C, true, "EQ");
  Put(t, 0x2D, true, "Instrument");
  Put(t, n::kBankLeft, false, "Bank left",
      "Shift fader bank a full bank to the left. [Group Select] Switch between groups on the same level.");
  Put(t, n::kBankRight, false, "Bank right",
      "Shift fader bank a full bank to the right. [Group Select] Switch between groups on the same level.");
  Put(t, n::kChannelLeft, false, "Channel left", "Shift fader bank a single channel to the left.");
  Put(t, n::kChannelRight, false, "Channel right", "Shift fader bank a single channel to the right.");
  Put(t, 0x32, true, "Flip");
  Put(t, n::kGroupSelect, true, "Group Select",
      "Press and release to toggle group select mode. When enabled, pressing a select button will set the track as "
      "current group on channel 1. Pressing channel 1 select button selects parent track as current group. "
      "Press/hold + select button to set current group without toggling group select mode. Press/hold + bank "
      "left/right buttons to switch between groups on the same level.");
  Put(t, n::kNameValue, false, "Name/Value", "Switch display mode of track names, meters and V-Pot values.");
  Put(t, n::kClockBeats, false, "Clock/Beats",
      "Switch display between clock time or bar/beat time. [Shift] Switch assignment display between channel "
      "offset or CPU load percentage.");
  for (int i = 0; i < 8; ++i)
    t[std::size_t(n::kF1 + i)] = {false, "F" + std::to_string(i + 1), "Simulate F" + std::to_string(i + 1) + " key."};
  for (int i = 0; i < 6; ++i) t[std::size_t(0x3E + i)] = {false, "Global " + std::to_string(i + 1), ""};
  Put(t, n::kUndo, false, "Undo", "Send undo command to focus window.");
  Put(t, n::kRedo, false, "Redo", "Send redo command to focus window.");
  Put(t, n::kShift, false, "Shift", "Simulate shift key. Activate alternate commands for other buttons.");
  Put(t, n::kOption, false, "Option", "Simulate applications key.");
  Put(t, n::kControl, false, "Control", "Simulate control key. Activate alternate commands for other buttons.");
  Put(t, n::kAlt, false, "Alt", "Simulate alt key. Activate alternate commands for other buttons.");
  Put(t, n::kMasterChain, true, "Master chain",
      "Show master chain section. Hold down together with other section buttons to show multiple sections.");
  Put(t, n::kMainTracks, true, "Main tracks",
      "Show main track section. Hold down together with other section buttons to show multiple sections.");
  Put(t, n::kBusReturns, true, "Bus returns",
      "Show bus return section. Hold down together with other section buttons to show multiple sections.");
  Put(t, n::kTouch, true, "Touch", "Press/hold + press channel select button or V-Pot to create parameter track.");
  Put(t, n::kParameterTracks, true, "Parameter tracks", "Toggle display of parameter tracks.");
  Put(t, n::kGroup, true, "Group",
      "Toggle group mode. When enabled, channel 1 shows the current group track and the remaining channels show "
      "child tracks. You navigate the track hierarchy with the group select button.");
  Put(t, 0x50, true, "Save");
  Put(t, n::kHelpSetup, true, "Help/Setup");
  Put(t, n::kCancel, false, "Cancel", "Simulate escape key.");
  Put(t, n::kEnter, false, "Enter", "Simulate enter key.");
  Put(t, n::kMarker, true, "Marker",
      "Toggle marker mode for backward/forward buttons. [Alt] Insert new marker at bar snapped cursor position. "
      "[Ctrl] Insert new marker without snapping.");
  Put(t, 0x55, true, "Nudge");
  Put(t, n::kLoop, true, "Loop",
      "Toggle loop mode. [Shift] Set closest edge of loop range at bar snapped cursor position. [Alt] Set loop "
      "range around current selection/markers and activate loop.");
  Put(t, n::kPunchIn, true, "Punch in",
      "Toggle punch in mode. [Shift] Set punch in at bar snapped cursor position. [Alt] Set punch range around "
      "current selection/markers and activate punch in/out.");
  Put(t, n::kPunchOut, true, "Punch out",
      "Toggle punch out mode. [Shift] Set punch out at bar snapped cursor position. [Alt] Set punch range around "
      "current selection/markers and activate punch in/out.");
  Put(t, n::kMetronome, true, "Metronome", "Toggle metronome mode.");
  Put(t, n::kPower, true, "Power",
      "Toggle arrangement power. When deactivated the available arrangements can be scrolled with the jog wheel or "
      "V-Pots.");
  Put(t, n::kBackward, true, "Backward", "Move cursor to previous marker/bar depending on marker mode.");
  Put(t, n::kForward, true, "Forward", "Move cursor to next marker/bar depending on marker mode.");
  Put(t, n::kStop, true, "Stop", "Stop playback. Press while stopped to return cursor to zero.");
  Put(t, n::kPlay, true, "Play",
      "Start playback. If the 'link edit cursor to play cursor' option is disabled then pressing play will restart "
      "playback from the edit cursor.");
  Put(t, n::kRecord, true, "Record", "Toggle recording mode.");
  Put(t, 0x60, false, "Cursor up", "Simulate cursor up key.");
  Put(t, 0x61, false, "Cursor down", "Simulate cursor down key.");
  Put(t, 0x62, false, "Cursor left", "Simulate cursor left key.");
  Put(t, 0x63, false, "Cursor right", "Simulate cursor right key.");
  Put(t, n::kTab, true, "Tab", "Simulate tab key.");
  Put(t, n::kGrabEditCursor, true, "Grab edit cursor",
      "Press/hold to grab and display the edit cursor. Use jog wheel or backward/forward buttons to move edit "
      "cursor. If the 'link edit cursor to play cursor' option is enabled then releasing the button will restart "
      "playback from the edit cursor. [Shift] Enable sticky grab mode.");
  Put(t, 0x66, false, "User switch A");
  Put(t, 0x67, false, "User switch B");
  for (int i = 0; i < 9; ++i) t[std::size_t(n::kFaderTouch + i)] = {false, "Fader touch " + std::to_string(i + 1), ""};
  Put(t, n::kSmpteLed, true, "SMPTE LED");
  Put(t, n::kBeatsLed, true, "Beats LED");
  Put(t, n::kRudeSoloLight, true, "Rude Solo Light");
  Put(t, 0x76, false, "Relay click");
  return t;
}

}  // namespace

const SurfaceButton& SurfaceButtonAt(int note) {
  static const Table table = BuildTable();
  static const SurfaceButton none;
  return note >= 0 && note < surface_note::kCount ? table[std::size_t(note)] : none;
}
