#pragma once
// How the property dialogs fill their fields (windows tree).

#include <string>

class ControlWrapper;
class EditControl;

// Writes the text without the field reporting a change, then selects all
// of it.
void WriteNameField(EditControl& field, const std::wstring& text);
// Writes the text without the field reporting a change.
void WriteFieldText(EditControl& field, const std::wstring& text);
// Makes a field editable and a tab stop, or read-only and out of the tab
// order.
void SetFieldEditable(EditControl& field, bool editable);
// Gives the control the keyboard focus the way a dialog moves it.
void FocusField(ControlWrapper& field);
