#pragma once
// What the Adjust Timing dialog shows for its choices: the texts of the
// grid list and of the quantize modes, the labels each mode gives the
// strength and randomize rows, which edits a mode enables, and whether the
// grid allows swing.

#include <cstdint>
#include <string>

// "Editor grid value: Bar", "... 1/16", "... 1/16 Triplet", "... 1/8 Dotted".
std::wstring EditorGridEntryText(std::int32_t editorGrid);
// The list entry's text; entry 0 is the editor grid entry.
std::wstring GridChoiceText(std::int32_t choice, std::int32_t editorGrid);
const wchar_t* QuantizeModeText(std::int32_t mode);

// Swing needs a step finer than a whole note or a bar.
bool SwingAllowed(std::int32_t gridCode);

struct QuantizeModeView {
  const wchar_t* strengthLabel;
  const wchar_t* randomizeLabel;
  bool modeListEnabled;  // false: the list shows "Quantize start", whatever the mode
  bool startEdits;       // strength and randomize of the start
  bool endEdits;         // strength and randomize of the length or end
};

// hasLength: the selection holds an event with a length.
QuantizeModeView ViewOfQuantizeMode(std::int32_t mode, bool hasLength);
