/*
 * Builds the display name of a key combination: modifiers first, then the key. The kNumPad bit
 * decides which of two name tables is searched, since the same code can stand for a keypad key or
 * a main key, as 13 does for "NumPad Enter" and "Enter". Digit and function keys are worked out
 * from their code ranges instead of being listed.
 */
#include "app/shortcuts/key_combination.h"

#include <string_view>

namespace {

struct KeyName {
  std::int32_t code;
  std::wstring_view name;
};

constexpr KeyName kNumPadNames[] = {
    {12, L"NumPad Clear"},  {13, L"NumPad Enter"}, {33, L"NumPad PageUp"}, {34, L"NumPad PageDown"},
    {35, L"NumPad End"},    {36, L"NumPad Home"},  {37, L"NumPad Left"},   {38, L"NumPad Up"},
    {39, L"NumPad Right"},  {40, L"NumPad Down"},  {45, L"NumPad Ins"},    {46, L"NumPad Del"},
    {106, L"NumPad *"},     {107, L"NumPad +"},    {109, L"NumPad -"},     {110, L"NumPad Decimal"},
    {111, L"NumPad /"},
};

constexpr KeyName kKeyNames[] = {
    {8, L"Backspace"}, {9, L"Tab"},   {13, L"Enter"},   {19, L"Pause"},        {20, L"CapsLock"},
    {27, L"Escape"},   {32, L"Space"}, {33, L"PageUp"}, {34, L"PageDown"},     {35, L"End"},
    {36, L"Home"},     {37, L"Left"},  {38, L"Up"},     {39, L"Right"},        {40, L"Down"},
    {44, L"PrintScreen"}, {45, L"Ins"}, {46, L"Del"},   {93, L"Apps"},
};

constexpr std::int32_t kNumPad0 = 96;
constexpr std::int32_t kNumPad9 = 105;
constexpr std::int32_t kF1 = 112;
constexpr std::int32_t kF12 = 123;

template <std::size_t N>
const std::wstring_view* Find(const KeyName (&table)[N], std::int32_t code) {
  // The pointer leads into a constant table and stays valid; null means the code has no entry.
  for (const KeyName& entry : table)
    if (entry.code == code) return &entry.name;
  return nullptr;
}

void AppendNumPadKey(std::wstring& name, std::int32_t code) {
  if (code >= kNumPad0 && code <= kNumPad9) {
    name += L"NumPad ";
    // Code 101 gives 101 - 96 = 5, so "NumPad 5".
    name += static_cast<wchar_t>(L'0' + (code - kNumPad0));
  } else if (const std::wstring_view* known = Find(kNumPadNames, code)) {
    name += *known;
  }
}

void AppendKey(std::wstring& name, std::int32_t code) {
  if (code >= kF1 && code <= kF12) {
    // Code 115 gives 115 - 112 + 1 = 4, so "F4".
    name += L"F" + std::to_wstring(code - kF1 + 1);
  } else if (const std::wstring_view* known = Find(kKeyNames, code)) {
    name += *known;
  } else {
    // Letters and digits have their own character as code, so 83 is shown as S.
    name += static_cast<wchar_t>(code);
  }
}

}  // namespace

std::wstring KeyCombination::GetName() const {
  std::wstring name;
  if ((modifiers & kCtrl) != 0) name += L"Ctrl+";
  if ((modifiers & kShift) != 0) name += L"Shift+";
  if ((modifiers & kAlt) != 0) name += L"Alt+";
  // Higher bits are dropped first, or they would keep the code from matching a range or table
  // entry.
  const std::int32_t code = keyCode & 0xFFFF;
  if ((modifiers & kNumPad) != 0)
    AppendNumPadKey(name, code);
  else
    AppendKey(name, code);
  return name;
}
