// Key names, the compiled-in shortcut table and menu texts with shortcuts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shortcuts/key_combination.h"
#include "app/shortcuts/shortcut_map.h"
#include "core/catalogue/text_catalogue.h"

namespace {

constexpr std::uint32_t kShiftBit = KeyCombination::kShift;
constexpr std::uint32_t kCtrlBit = KeyCombination::kCtrl;
constexpr std::uint32_t kAltBit = KeyCombination::kAlt;
constexpr std::uint32_t kPadBit = KeyCombination::kNumPad;

struct KeyNameCase {
  std::int32_t code;
  std::uint32_t modifiers;
  std::wstring name;
};

TEST(KeyCombinationName, ModifiersAlwaysInCtrlShiftAltOrderAndKeysByName) {
  const KeyNameCase cases[] = {
      {'S', kAltBit | kShiftBit | kCtrlBit, L"Ctrl+Shift+Alt+S"},
      {'S', kShiftBit | kAltBit, L"Shift+Alt+S"},
      {'V', kShiftBit | kCtrlBit, L"Ctrl+Shift+V"},
      {'0', 0, L"0"},
      {'A', 0, L"A"},
      {101, 0, L"e"},  // the keypad 5 code without the keypad bit
      {8, kShiftBit, L"Shift+Backspace"},
      {13, 0, L"Enter"},
      {19, 0, L"Pause"},
      {20, 0, L"CapsLock"},
      {27, 0, L"Escape"},
      {32, 0, L"Space"},
      {44, 0, L"PrintScreen"},
      {46, 0, L"Del"},
      {93, 0, L"Apps"},
      {112, 0, L"F1"},
      {115, kAltBit, L"Alt+F4"},
      {123, 0, L"F12"},
      {0x10000 + 'A', 0, L"A"},  // only the low 16 bits count
  };
  for (const KeyNameCase& c : cases) {
    EXPECT_EQ(KeyCombination({c.code, c.modifiers}).GetName(), c.name) << c.code;
  }
}

TEST(KeyCombinationName, KeypadKeysHaveTheirOwnNamesAndUnknownOnesNone) {
  const KeyNameCase cases[] = {
      {96, kPadBit, L"NumPad 0"},
      {101, kPadBit, L"NumPad 5"},
      {105, kPadBit, L"NumPad 9"},
      {12, kPadBit, L"NumPad Clear"},
      {13, kPadBit | kCtrlBit, L"Ctrl+NumPad Enter"},
      {33, kPadBit, L"NumPad PageUp"},
      {40, kPadBit, L"NumPad Down"},
      {45, kPadBit, L"NumPad Ins"},
      {46, kPadBit, L"NumPad Del"},
      {106, kPadBit, L"NumPad *"},
      {107, kPadBit, L"NumPad +"},
      {109, kPadBit, L"NumPad -"},
      {110, kPadBit, L"NumPad Decimal"},
      {111, kPadBit, L"NumPad /"},
      {108, kPadBit, L""},  // the separator key has no keypad name
      {'A', kPadBit | kShiftBit, L"Shift+"},
  };
  for (const KeyNameCase& c : cases) {
    EXPECT_EQ(KeyCombination({c.code, c.modifiers}).GetName(), c.name) << c.code;
  }
}

// The table as published, grouped by shortcut: every command named here has
// exactly that one shortcut in the map.
struct ShortcutGroup {
  std::wstring name;
  std::vector<std::wstring> commands;
};

std::vector<ShortcutGroup> PublishedShortcutGroups() {
  return {
      {L"Alt+F4", {L"cmd.tarvik.exit"}},
      {L"Ctrl+O", {L"cmd.start.file.openproject"}},
      {L"Ctrl+Shift+Alt+S", {L"cmd.start.file.saveallchanges"}},
      {L"Ctrl+S", {L"cmd.project.file.saveproject"}},
      {L"Ctrl+I", {L"cmd.project.content.importmedia"}},
      {L"Ctrl+Shift+S", {L"cmd.file.savesound"}},
      {L"Backspace",
        {L"cmd.file.closearrangementeditor", L"cmd.file.closesoundeditor", L"cmd.file.closesequenceeditor"}},
      {L"F9", {L"cmd.window.screen1"}},
      {L"F10", {L"cmd.window.screen2"}},
      {L"F11", {L"cmd.window.screen3"}},
      {L"F12", {L"cmd.window.screen4"}},
      {L"Shift+Backspace", {L"cmd.objectbrowser.gotoparent", L"cmd.filebrowser.gotoparent"}},
      {L"Ctrl+A",
        {L"cmd.objectbrowser.selectall", L"cmd.edit.select.allaudio", L"cmd.edit.select.allevents"}},
      {L"Shift+Enter",
        {L"cmd.objectlist.gotofolder", L"cmd.filelist.gotofolder", L"cmd.edit.soundeventproperties"}},
      {L"Ctrl+X",
        {L"cmd.objectlist.cut", L"cmd.clip.cuttrack", L"cmd.clip.cuttracks", L"cmd.clip.cutevent",
         L"cmd.clip.cutevents", L"cmd.clip.cutsegm"}},
      {L"Ctrl+C",
        {L"cmd.objectlist.copy", L"cmd.clip.copytrack", L"cmd.clip.copytracks", L"cmd.clip.copyevent",
         L"cmd.clip.copyevents", L"cmd.clip.copysegm"}},
      {L"Ctrl+V",
        {L"cmd.objectlist.paste", L"cmd.clip.inserttrack", L"cmd.clip.inserttracks", L"cmd.clip.insertevent",
         L"cmd.clip.insertevents", L"cmd.clip.insertsegm"}},
      {L"Del",
        {L"cmd.objectlist.delete", L"cmd.filelist.delete", L"cmd.edit.deleteevent", L"cmd.edit.deleteevents",
         L"cmd.edit.deletesegm"}},
      {L"Enter",
        {L"cmd.objectlist.openeditorpage", L"cmd.filelist.openproject", L"cmd.filelist.startplay",
         L"cmd.track.assigninput", L"cmd.track.assigndevice", L"cmd.track.assignpreset",
         L"cmd.track.assignparnew", L"cmd.edit.seqdisplay", L"cmd.edit.snddisplay"}},
      {L"Ctrl+Enter", {L"cmd.objectlist.openeditorwindow"}},
      {L"Alt+Enter",
        {L"cmd.objectlist.properties", L"cmd.track.properties2", L"cmd.edit.seqproperties",
         L"cmd.edit.sndproperties", L"cmd.edit.parameventproperties"}},
      {L"Alt+N", {L"cmd.objectlist.stickienote", L"cmd.track.stickienote"}},
      {L"Escape", {L"cmd.filelist.stopplay"}},
      {L"Alt+M", {L"cmd.marker.newatcursor"}},
      {L"Ctrl+Q", {L"cmd.time.CursorStart"}},
      {L"Ctrl+W", {L"cmd.time.CursorTail"}},
      {L"Shift+J", {L"cmd.time.SegmCursor"}},
      {L"Alt+J", {L"cmd.time.SegmSelection"}},
      {L"Shift+K", {L"cmd.time.PunchCursor"}},
      {L"Shift+I", {L"cmd.time.PunchInCursor"}},
      {L"Shift+O", {L"cmd.time.PunchOutCursor"}},
      {L"Alt+K", {L"cmd.time.PunchSelection"}},
      {L"Alt+I", {L"cmd.time.PunchInSelection"}},
      {L"Alt+O", {L"cmd.time.PunchOutSelection"}},
      {L"Shift+L", {L"cmd.time.LoopCursor"}},
      {L"Alt+L", {L"cmd.time.LoopSelection"}},
      {L"Ctrl+Home", {L"cmd.time.ZoomFull"}},
      {L"Ctrl+End", {L"cmd.time.ZoomSelection"}},
      {L"G", {L"cmd.track.collapsegroup"}},
      {L"Ctrl+G", {L"cmd.track.hidegroup"}},
      {L"B", {L"cmd.track.bouncerender", L"cmd.track.bounceplay"}},
      {L"Alt+B", {L"cmd.track.bouncepunch"}},
      {L"Ctrl+B", {L"cmd.track.bouncerecord"}},
      {L"S", {L"cmd.track.solo"}},
      {L"Shift+Alt+S", {L"cmd.track.autosolo"}},
      {L"M", {L"cmd.track.mute"}},
      {L"R", {L"cmd.track.record"}},
      {L"Alt+A", {L"cmd.edit.select.allaudiofrom", L"cmd.edit.select.allfromcursor"}},
      {L"Ctrl+R", {L"cmd.edit.select.reset"}},
      {L"Ctrl+Shift+V", {L"cmd.clip.replaceeffectchain"}},
      {L"Ctrl+N", {L"cmd.edit.bundleevents", L"cmd.edit.unbundleevents"}},
      {L"Ctrl+M",
        {L"cmd.edit.muteevent", L"cmd.edit.muteevents", L"cmd.edit.unmuteevent", L"cmd.edit.unmuteevents"}},
      {L"Shift+Left", {L"cmd.edit.snapleft"}},
      {L"Shift+Right", {L"cmd.edit.snapright"}},
      {L"Ctrl+Left", {L"cmd.edit.nudgeleft"}},
      {L"Ctrl+Right", {L"cmd.edit.nudgeright"}},
      {L"Alt+Left", {L"cmd.edit.shuffleleft"}},
      {L"Alt+Right", {L"cmd.edit.shuffleright"}},
      {L"Ctrl+T", {L"cmd.edit.split"}},
      {L"Ctrl+U", {L"cmd.edit.clone"}},
      {L"Ctrl+E", {L"cmd.editor.view.linkcursor"}},
  };
}

TEST(ShortcutMapTable, EveryPublishedShortcutBelongsToItsCommandsAndNoOther) {
  const TextCatalogue catalogue;
  const ShortcutMap map;
  std::size_t commands = 0;
  for (const ShortcutGroup& group : PublishedShortcutGroups()) {
    for (const std::wstring& key : group.commands) {
      bool found = false;
      const std::uint32_t id = catalogue.FindId(key, &found);
      ASSERT_TRUE(found) << std::string(key.begin(), key.end());
      const auto shortcuts = map.GetShortcuts(id);
      ASSERT_EQ(shortcuts.size(), 1u) << id;
      EXPECT_EQ(shortcuts[0].GetName(), group.name) << id;
      ++commands;
    }
  }
  EXPECT_EQ(commands, 106u);
  EXPECT_EQ(DefaultShortcutRows().size(), 106u);
}

TEST(ShortcutMapMenuText, TextThenTabThenTheFirstShortcut) {
  TextCatalogue catalogue;
  catalogue.LoadDefaults();
  const ShortcutMap map;
  bool found = false;
  const std::uint32_t exitId = catalogue.FindId(L"cmd.tarvik.exit", &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(MenuTextWithShortcut(catalogue.GetText(exitId), map, exitId), catalogue.GetText(exitId) + L"\tAlt+F4");
  EXPECT_FALSE(catalogue.GetText(exitId).empty());

  // Ctrl+X belongs to six commands; each menu text shows it.
  int withCut = 0;
  for (const wchar_t* key : {L"cmd.objectlist.cut", L"cmd.clip.cuttrack", L"cmd.clip.cuttracks", L"cmd.clip.cutevent",
                             L"cmd.clip.cutevents", L"cmd.clip.cutsegm"}) {
    const std::uint32_t id = catalogue.FindId(key, &found);
    const std::wstring text = MenuTextWithShortcut(catalogue.GetText(id), map, id);
    if (text == catalogue.GetText(id) + L"\tCtrl+X" && !catalogue.GetText(id).empty()) ++withCut;
  }
  EXPECT_EQ(withCut, 6);

  // A command without a shortcut keeps its text as stored, "&" marks too.
  EXPECT_EQ(MenuTextWithShortcut(L"&Open Recent", map, 1), L"&Open Recent");
  // Of several shortcuts only the first (in row order) is shown.
  const ShortcutRow twoRows[] = {{7, 'K', kCtrlBit}, {8, 'J', 0}, {7, 'L', kAltBit}};
  const ShortcutMap own(twoRows);
  EXPECT_EQ(own.GetShortcuts(7).size(), 2u);
  EXPECT_EQ(MenuTextWithShortcut(L"Seven", own, 7), L"Seven\tCtrl+K");
}

}  // namespace
