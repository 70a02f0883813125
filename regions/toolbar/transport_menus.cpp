/*
 * Builds the right-click menu of a transport button and carries out the command chosen from it.
 * ShowTransportMenu has BuildTransportMenu fill the menu and hands the resulting command to
 * ApplyTransportMenuChoice. Settings entries read and flip switches through the toolbar services
 * and need no editor. Range entries are worked out from the editor's object under a shared lock,
 * and their choices go through SetTransportRangeBoundary, as Shift and Alt clicks do.
 */
#include "regions/toolbar/transport_menus.h"

#include <string>

#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/sequences/sequence.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_menu.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

using namespace transport_command;

// Characters without the terminator, for which the buffer has one more.
constexpr std::size_t kPositionTextLength = 32;

bool IsRangeAction(TransportAction action) {
  return action == TransportAction::kLoop || action == TransportAction::kPunchIn ||
         action == TransportAction::kPunchOut;
}

// A switch reads as off when the service is not set.
bool Switch(TransportSwitch which) {
  const ToolbarServices& services = GetToolbarServices();
  return services.transportSwitch && services.transportSwitch(which);
}

void AddSwitch(MenuBuilder& menu, int command, TransportSwitch which) {
  menu.AddItem(command);
  menu.CheckItem(command, Switch(which));
}

// The literal's "{}" replaced by the text.
std::wstring Filled(std::wstring_view literal, std::wstring_view text) {
  // Only the first placeholder is replaced; a literal without one comes back unchanged.
  std::wstring filled(literal);
  if (const std::size_t at = filled.find(L"{}"); at != std::wstring::npos) filled.replace(at, 2, text);
  return filled;
}

void BuildRangeMenu(TransportAction action, EditorView& editor, Sequence& object, LockToken& token,
                    MenuBuilder& menu) {
  // Snapped just as SetTransportRangeBoundary does it, so the text and the greying fit what the
  // choice would set from the same position.
  const std::int64_t p = editor.SnapToGridIfEnabled(token, TransportCursorPosition(token, object));
  wchar_t text[kPositionTextLength + 1] = {};
  // When formatting fails the text is emptied, and the entry shows empty brackets.
  if (object.FormatPosition(text, kPositionTextLength + 1, p) < 0) text[0] = 0;
  std::int64_t a = 0;
  std::int64_t b = 0;
  // Without an edited object both ends stay 0, which the Loop entry treats as an empty selection.
  if (Sequence* edited = editor.GetEditedObject(token)) edited->GetSelectionExtent(a, b);
  // A nested editor's selection is in the inner object's time. It has to be converted before it
  // can be compared with the outer object's loop and punch positions.
  if (editor.IsNested()) {
    a = editor.ToViewTime(token, a);
    b = editor.ToViewTime(token, b);
  }
  // The values start out for Loop and the punch actions replace them. With a loop from 100 to 200,
  // a cursor at 100 or 200 greys the first entry, and a selection of exactly 100 to 200 greys the
  // second, while 100 to 150 leaves it usable.
  int first = kLoopAtCursor;
  int second = kLoopFromSelection;
  std::wstring_view literal = L"Set Loop at Cursor ({})\tShift+L";
  bool firstGrey = p == object.GetLoopStart() || p == object.GetLoopEnd();
  bool secondGrey = a == b || (a == object.GetLoopStart() && b == object.GetLoopEnd());
  if (action == TransportAction::kPunchIn) {
    first = kPunchInAtCursor;
    second = kPunchInFromSelection;
    literal = L"Set Punch In at Cursor ({})\tShift+I";
    firstGrey = p == object.GetPunchStart();
    // Punch In compares the selection's start alone, and Punch Out its end alone.
    secondGrey = a == object.GetPunchStart();
  } else if (action == TransportAction::kPunchOut) {
    first = kPunchOutAtCursor;
    second = kPunchOutFromSelection;
    literal = L"Set Punch Out at Cursor ({})\tShift+O";
    firstGrey = p == object.GetPunchEnd();
    secondGrey = b == object.GetPunchEnd();
  }
  menu.AddItemText(first, Filled(literal, text));
  if (firstGrey) menu.EnableItem(first, false);
  menu.AddItem(second);
  if (secondGrey) menu.EnableItem(second, false);
}

}  // namespace

bool BuildTransportMenu(TransportAction action, EditorView* editor, MenuBuilder& menu) {
  switch (action) {
    case TransportAction::kStop: return false;
    case TransportAction::kPower: AddSwitch(menu, kAutoPower, TransportSwitch::kAutoPower); return true;
    case TransportAction::kPlay:
      AddSwitch(menu, kStopPlayAtEnd, TransportSwitch::kStopPlayAtEnd);
      menu.AddSeparator();
      menu.AddItem(kPlayRecordPreferences);
      return true;
    case TransportAction::kRecord:
      AddSwitch(menu, kDisableRecordAtStop, TransportSwitch::kDisableRecordAtStop);
      menu.AddSeparator();
      menu.AddItem(kPlayRecordPreferences);
      return true;
    case TransportAction::kMetronome: {
      const ToolbarServices& services = GetToolbarServices();
      // Without the service the label shows a default RollBackLength.
      const RollBackLength length = services.rollBack ? services.rollBack() : RollBackLength{};
      menu.AddItemText(kRollBack, L"&Roll Back on Playback Start (" + std::to_wstring(length.bars) + L"|" +
                                      std::to_wstring(length.beats) + L")");
      menu.CheckItem(kRollBack, Switch(TransportSwitch::kRollBack));
      menu.AddSeparator();
      menu.AddItem(kMetronomePreferences);
      return true;
    }
    default: break;
  }
  // Only Loop and the punch buttons get this far; they need an object to take positions from.
  if (editor == nullptr) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* object = TopObject(*editor, token);
  if (object == nullptr) return false;
  BuildRangeMenu(action, *editor, *object, token, menu);
  return true;
}

// Settings commands are handled first so that they work without an editor. A command of 0 matches
// no case and changes nothing.
void ApplyTransportMenuChoice(TransportAction action, EditorView* editor, int command) {
  const ToolbarServices& services = GetToolbarServices();
  const auto flip = [&](TransportSwitch which) {
    if (services.flipTransportSwitch) services.flipTransportSwitch(which);
  };
  const auto preferences = [&](bool metronome) {
    if (services.openPreferences) services.openPreferences(metronome);
  };
  switch (command) {
    case kAutoPower: flip(TransportSwitch::kAutoPower); return;
    case kStopPlayAtEnd: flip(TransportSwitch::kStopPlayAtEnd); return;
    case kDisableRecordAtStop: flip(TransportSwitch::kDisableRecordAtStop); return;
    case kRollBack: flip(TransportSwitch::kRollBack); return;
    case kPlayRecordPreferences: preferences(false); return;
    case kMetronomePreferences: preferences(true); return;
    default: break;
  }
  // The action, not the command, decides which boundary is set; the command only tells cursor from
  // selection.
  if (editor == nullptr || !IsRangeAction(action)) return;
  if (command == kLoopAtCursor || command == kPunchInAtCursor || command == kPunchOutAtCursor)
    SetTransportRangeBoundary(action, *editor, false);
  else if (command == kLoopFromSelection || command == kPunchInFromSelection || command == kPunchOutFromSelection)
    SetTransportRangeBoundary(action, *editor, true);
}

void ShowTransportMenu(TransportAction action, ButtonControl& button) {
  EditorView* editor = ElementEditor(button);
  const int command = RunMenuBelow(button, [&](MenuBuilder& menu) { return BuildTransportMenu(action, editor, menu); });
  // The editor is looked up again because it may have changed while the menu was open.
  ApplyTransportMenuChoice(action, ElementEditor(button), command);
}
