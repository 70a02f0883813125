// The value rules of numeric edit fields: named values in any case, the
// leading number of a typed text, the range, and what a field shows once it
// loses the focus.
#include <gtest/gtest.h>

#include <cfloat>

#include "gui/controls/numeric_field.h"

namespace {

const std::vector<NamedValue> kOff{{0.0, L"Off"}};
const NumericRange kPercent{0.0, 100.0};

TEST(NumericFieldTest, TextsReadAsNamedValuesOrTheirLeadingNumberHeldToTheRange) {
  struct Case {
    const wchar_t* text;
    NumericRange range;
    double value;
  };
  const Case cases[] = {
      {L"off", kPercent, 0.0},       {L"OFF", kPercent, 0.0},      {L"Off", {5, 10}, 0.0},
      {L"Offset", kPercent, 0.0},    {L"42.5 dB", kPercent, 42.5}, {L"  -3e1x", {}, -30.0},
      {L"150", kPercent, 100.0},     {L"-4", kPercent, 0.0},       {L"150", {}, 150.0},
      {L"abc", {5, 10}, 5.0},        {L"", {}, 0.0},               {L"1e", {}, 1.0},
      {L".5", {}, 0.5},              {L"-", {}, 0.0},              {L"nan", {-1, 1}, 0.0},
      {L"inf", {}, 0.0},             {L"0x10", {}, 0.0},           {L"1e999", kPercent, 100.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumericFieldValue(c.text, kOff, c.range), c.value) << std::wstring(c.text).size() << ":"
                                                                 << static_cast<int>(c.text[0]);
  EXPECT_EQ(LeadingNumber(L"-1e999"), -DBL_MAX);
}

TEST(NumericFieldTest, ValuesAreShownAsTheirNameOrHeldToTheRange) {
  EXPECT_EQ(NumericFieldText(0.0, kOff, kPercent), L"Off");
  EXPECT_EQ(NumericFieldText(150.0, kOff, kPercent), L"100");
  EXPECT_EQ(NumericFieldText(-2.0, {}, kPercent), L"0");
  EXPECT_EQ(NumericFieldText(0.125, {}, {}), L"0.125");
  EXPECT_EQ(NumericFieldText(1234567.0, {}, {}), L"1.23457e+06");
}

TEST(NumericFieldTest, LeavingTheFieldReplacesOnlyNumbersOutsideTheRange) {
  struct Case {
    const wchar_t* text;
    NumericRange range;
    std::optional<double> replaced;
  };
  const Case cases[] = {
      {L"150", kPercent, 100.0}, {L"-1", kPercent, 0.0},   {L"50", kPercent, std::nullopt},
      {L"OFF", {5, 10}, std::nullopt},  // a named text stays
      {L"abc", kPercent, std::nullopt},  // reads as 0, inside the range
      {L"abc", {5, 10}, 5.0},            // reads as 0, below it
      {L"500", {}, std::nullopt},        // no range
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizedFieldValue(c.text, kOff, c.range), c.replaced);
}

}  // namespace
