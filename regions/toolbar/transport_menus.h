#pragma once
// The right-click menus of the transport buttons (Stop has none): the
// settings of Power, Play, Record and Metronome with the way to their
// preferences, and for Loop and the punch buttons the boundary at the
// cursor or from the selection.

#include "regions/toolbar/transport_buttons.h"

class EditorView;
class MenuBuilder;

namespace transport_command {
constexpr int kAutoPower = 33423;
constexpr int kStopPlayAtEnd = 33424;
constexpr int kDisableRecordAtStop = 33425;
constexpr int kPlayRecordPreferences = 33426;
constexpr int kRollBack = 33427;
constexpr int kMetronomePreferences = 33428;
constexpr int kPunchInAtCursor = 33349;
constexpr int kPunchOutAtCursor = 33350;
constexpr int kPunchInFromSelection = 33352;
constexpr int kPunchOutFromSelection = 33353;
constexpr int kLoopAtCursor = 33356;
constexpr int kLoopFromSelection = 33357;
}  // namespace transport_command

// Builds the button's menu; false when it shows none (Stop, or Loop and
// the punch buttons without an object).
bool BuildTransportMenu(TransportAction action, EditorView* editor, MenuBuilder& menu);
// Carries out the chosen command (0: nothing).
void ApplyTransportMenuChoice(TransportAction action, EditorView* editor, int command);
// Shows the button's menu below it and carries out the choice.
void ShowTransportMenu(TransportAction action, ButtonControl& button);
