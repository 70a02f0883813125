// The [Settings] and [Appearance] values the Preferences dialog edits start
// the same in the default setup text as in the records that keep them.
#include <gtest/gtest.h>

#include <string>

#include "app/appearance/app_metrics.h"
#include "app/appearance/appearance_settings.h"
#include "program/application/general_settings.h"
#include "app/setup/default_setup_text.h"
#include "core/setup/setup_value_forms.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace preference_setting_defaults_test {

// Puts the built-in setup text into a setup object and compares it with default-constructed
// records. The general settings pass through the program's own loader into a second record, while
// the appearance keys are read straight from the setup.
class PreferenceSettingDefaultsTest : public tarvik_test::SetupFileTest {};

TEST_F(PreferenceSettingDefaultsTest, TheDefaultSetupHoldsTheRecordsStartValues) {
  // The skip also leaves the test body, so the comparisons below never run on an empty text.
  if (DefaultSetupText().empty()) GTEST_SKIP() << "this program carries no default setup text";
  auto setup = SetupWith(std::string(DefaultSetupText()));
  const GeneralSettings start;
  GeneralSettings loaded;
  LoadGeneralSettings(*setup, loaded);
  // Pointers to members let one loop cover fields of one type; a new setting is compared only once
  // its member is listed here.
  for (bool GeneralSettings::*flag : {&GeneralSettings::animations, &GeneralSettings::toolMenus, &GeneralSettings::reWire,
                                      &GeneralSettings::jBridge, &GeneralSettings::autoPower,
                                      &GeneralSettings::releaseDrivers, &GeneralSettings::pluginAutoSearch})
    EXPECT_EQ(loaded.*flag, start.*flag);
  for (std::int32_t GeneralSettings::*number : {&GeneralSettings::pluginKnobMode, &GeneralSettings::cacheMaxMemMB,
                                                &GeneralSettings::dragScrollWidth, &GeneralSettings::dragScrollPixPerSec})
    EXPECT_EQ(loaded.*number, start.*number);

  const AppMetrics metrics;
  const AppearanceSettings appearance;
  // A key that gives no number reads as -1, which the 1 or 0 expected of the two switches below
  // can never equal.
  const auto number = [&](const char* key) { return ReadSetupNumber(*setup, "Appearance", key).value_or(-1); };
  EXPECT_EQ(number("ButtonSize"), metrics.ButtonSize);
  EXPECT_EQ(number("ButtonRoundness"), metrics.ButtonRoundness);
  EXPECT_EQ(number("FontScale"), appearance.FontScale);
  EXPECT_EQ(number("SliderKnobRoundness"), appearance.SliderKnobRoundness);
  EXPECT_EQ(number("SliderKnobGlass"), appearance.SliderKnobGlass ? 1 : 0);
  EXPECT_EQ(number("TextureDye"), appearance.TextureDye ? 1 : 0);
}

}  // namespace preference_setting_defaults_test
