// The value texts of the track settings a parameter readout shows.
#include "gui/knobs/readout_kinds.h"

#include <gtest/gtest.h>

TEST(ReadoutValueText, EachKindFormatsItsValue) {
  const struct {
    ReadoutKind kind;
    std::int32_t value;
    const wchar_t* text;
  } cases[] = {
      {ReadoutKind::kPan, -37, L"L37"},        {ReadoutKind::kPan, 5, L"R05"},
      {ReadoutKind::kPan, 0, L"C"},            {ReadoutKind::kPan, -100, L"L"},
      {ReadoutKind::kPan, 100, L"R"},          {ReadoutKind::kSend, -4800, L"Off"},
      {ReadoutKind::kSend, -350, L"-3.50"},    {ReadoutKind::kGain, 0, L"0.00"},
      {ReadoutKind::kGain, 300, L"+3.00"},     {ReadoutKind::kGain, 1200, L"+12.00"},
      {ReadoutKind::kTranspose, 0, L"0"},      {ReadoutKind::kTranspose, 3, L"+3"},
      {ReadoutKind::kTranspose, -12, L"-12"},  {ReadoutKind::kRandomTiming, 12, L"12 ms"},
      {ReadoutKind::kRandomVelocity, 40, L"40%"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReadoutValue(c.kind, c.value), c.text) << c.value;
}
