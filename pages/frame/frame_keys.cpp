/*
 * Translates key events into command ids and digit keys into editor profiles. CommandOfKey filters
 * by the event's flags, then searches one table for presses and another for releases;
 * FallbackCommand gives a second id to try when the first finds no taker. Nothing is carried out
 * here and no state is kept between events.
 */
#include "pages/frame/frame_keys.h"

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/menu_bar_panel.h"

namespace frame_keys {

namespace {

// Masks out the other flag bits, so the tables can compare modifiers for equality.
constexpr int kModifiers = kKeyShift | kKeyCtrl | kKeyAlt;
constexpr int kF9 = 120;
constexpr int kF12 = 123;

// Menus of the project and start pages.
constexpr int kProjectContentMenu = 65606;
constexpr int kProjectDeviceMenu = 65609;
constexpr int kProjectFileMenu = 65601;
constexpr int kStartFileMenu = 65594;
constexpr int kStartViewMenu = 65596;
// Commands of the project page.
constexpr int kImportMedia = 32930;
constexpr int kSaveProject = 32921;
constexpr int kSaveSound = 32951;

struct KeyCommand {
  int key;
  int modifiers;
  int command;
};

constexpr KeyCommand kPresses[] = {
    {'I', kKeyCtrl, kImportMedia},
    {'O', kKeyCtrl, frame_commands::kOpenProject},
    {'S', kKeyCtrl, kSaveProject},
    {'S', kKeyCtrl | kKeyShift, kSaveSound},
    {'S', kKeyCtrl | kKeyShift | kKeyAlt, frame_commands::kSaveAllChanges},
};

// Matched when the letter is released, and Alt must still be in the flags at that moment.
constexpr KeyCommand kAltReleases[] = {
    {'C', kKeyAlt, kProjectContentMenu},        {'D', kKeyAlt, kProjectDeviceMenu},
    {'F', kKeyAlt, kProjectFileMenu},           {'P', kKeyAlt, MenuBarPanel::kProductMenu},
    {'S', kKeyAlt, MenuBarPanel::kSetupMenu},   {'V', kKeyAlt, kStartViewMenu},
    {'W', kKeyAlt, MenuBarPanel::kWindowMenu},
};

int Find(const KeyCommand* table, std::size_t count, int key, int modifiers) {
  // Modifiers must match exactly: Ctrl+Shift+S does not also find the Ctrl+S entry, and Ctrl+Alt+S
  // finds nothing.
  for (std::size_t i = 0; i < count; ++i)
    if (table[i].key == key && table[i].modifiers == modifiers) return table[i].command;
  return 0;
}

}  // namespace

int CommandOfKey(int key, int flags) {
  if ((flags & kKeyRepeat) != 0) return 0;
  const int modifiers = flags & kModifiers;
  // Releases return here, before the function-key test, so letting go of F9 does not switch the
  // screen a second time.
  if ((flags & kKeyReleased) != 0) return Find(kAltReleases, std::size(kAltReleases), key, modifiers);
  // F11 is 122, so it gives kScreen1 + 2.
  if (key >= kF9 && key <= kF12) return frame_commands::kScreen1 + (key - kF9);
  return Find(kPresses, std::size(kPresses), key, modifiers);
}

int FallbackCommand(int command) { return command == kProjectFileMenu ? kStartFileMenu : 0; }

EditorProfile* FittingProfileOfDigit(const EditorProfileList& profiles, const EditorView& editor, int key) {
  if (key < '0' || key > '9') return nullptr;
  int wanted = key == '0' ? 10 : key - '0';
  for (std::size_t i = 0; i < profiles.Count(); ++i) {
    EditorProfile& profile = profiles.At(i);
    // Skipped profiles use up no number. With "2", wanted starts at 2, the first fitting profile
    // lowers it to 1 and the second to 0, which is returned.
    if (profile.Kind() == EditorProfileKind::kGeneric || !editor.ProfileSuits(profile)) continue;
    if (--wanted == 0) return &profile;
  }
  return nullptr;
}

}  // namespace frame_keys
