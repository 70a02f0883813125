#pragma once
// What the Parameter Properties decide: the kind list, which fields a kind
// enables, and the value range a kind allows, with from and to following
// each other as the user edits them.

#include <cstdint>
#include <span>

struct ParameterKindChoice {
  const wchar_t* name;
  std::uint8_t kind;
};

// "MIDI Pitch Bend" to "Audio Send".
std::span<const ParameterKindChoice> ParameterKindChoices();
// The row of a kind; -1 when no row has it.
int ParameterKindRowOf(std::uint8_t kind);
// The kind of a row; the first row's for no row.
std::uint8_t ParameterKindOfRow(int row);

struct ParameterRange {
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int32_t defaultValue = 0;
  std::int32_t zeroOffset = 0;

  friend bool operator==(const ParameterRange&, const ParameterRange&) = default;
};

// The range held to the kind's limits, to at least from and the default
// between them.
ParameterRange LimitedParameterRange(std::uint8_t kind, ParameterRange range);
// A new from pulls to down to it; a new to pulls from up to it.
ParameterRange WithRangeFrom(ParameterRange range, std::int32_t from);
ParameterRange WithRangeTo(ParameterRange range, std::int32_t to);

struct ParameterControlStates {
  bool note = false;
  bool controller = false;
  bool pluginNumber = false;
  bool numberMsb = false;  // with the two RPN/NRPN boxes
  bool numberLsb = false;
  bool range = false;
  bool sysEx = false;
  bool recordAsCurve = false;
};
// For the kind, the "use note number for LSB" box and the limited range.
ParameterControlStates ParameterControlStatesOf(std::uint8_t kind, bool noteForLsb, const ParameterRange& range);

// A typed number as an integer of 32 bits, cut toward zero and held to the
// type's ends (not a number: 0).
std::int32_t TruncatedToInt32(double value);
