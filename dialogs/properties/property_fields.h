#pragma once
// How the property dialogs fill their fields (windows tree).

#include <cstdint>
#include <string>

class ControlWrapper;
class EditControl;
class WindowBase;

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
// Tints a path field red when its file is missing, else gives it the
// system's background.
void TintPathField(EditControl& field, bool missing);
// Writes a whole number in all its digits (a numeric field's own text
// rounds large numbers to six digits), without the field reporting a
// change.
void WriteIntegerField(EditControl& field, std::int64_t value);
// A stored number as a field shows it, in all its digits even beyond the
// field's range: OK keeps the stored value while the field still shows
// that text, else takes what the field holds (held to the range).
class KeptNumber {
 public:
  void Show(EditControl& field, std::int64_t value);
  std::int64_t Value(const EditControl& field) const;

 private:
  std::wstring shown_;
  std::int64_t value_ = 0;
};

// Binds a numeric field held to the range; flags add to the numeric one
// (an up-down buddy, say).
void BindNumberField(WindowBase& window, EditControl& field, int id, double minimum, double maximum,
                     std::uint32_t flags = 0);
