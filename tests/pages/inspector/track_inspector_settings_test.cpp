// The inspector's keys: what a load takes, what a save writes, the options
// menu that changes them and where the layout puts the page's parts.
#include "pages/inspector/track_inspector_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/setup/ini_file.h"
#include "pages/inspector/inspector_options_menu.h"
#include "pages/inspector/track_inspector.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the settings code against real ini files in a temporary folder: Read writes a section to
// in.ini and loads it over given start values, while Written saves into out.ini and takes one key
// back as text. The menu tests build into a recording sink and compare its log lines, or apply
// item ids straight to a settings object. The layout test is plain arithmetic on a window size.
// The last test drives a whole inspector with made-up text measures and watches its rack's options
// follow each change.
class InspectorSettingsTest : public ::testing::Test {
 protected:
  // The settings after reading the section text.
  TrackInspectorSettings Read(const std::string& text, TrackInspectorSettings settings = {}) {
    const std::wstring path = folder_.Path(L"in.ini");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // IniFile opens the same path. Opening it also truncates, which removes the text of an earlier
    // call in the same test.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << "[I]\n" << text;
    IniFile file(path);
    // Loads over the by-value copy, so the caller's start settings stay as they were and keys
    // missing from the text show up as unchanged members.
    LoadTrackInspectorSettings(file, "I", settings);
    file.DiscardChanges();
    return settings;
  }
  std::string Written(const TrackInspectorSettings& settings, const char* key) {
    IniFile file(folder_.Path(L"out.ini"));
    SaveTrackInspectorSettings(file, "I", settings);
    std::string value = file.GetValue("I", key).value_or("(none)");
    file.DiscardChanges();
    return value;
  }

  tarvik_test::TempFolder folder_;
};

}  // namespace

TEST_F(InspectorSettingsTest, BooleansAreTrueOnlyForOne) {
  struct Case {
    const char* value;
    bool expected;
  };
  // "01" and " 1" would pass a numeric parse, so these rows pin down a comparison with the exact
  // text "1".
  const Case cases[] = {{"1", true}, {"0", false}, {"true", false}, {"01", false}, {"", false}, {" 1", false}};
  for (const Case& c : cases) {
    TrackInspectorSettings start;
    // Both flags start as the opposite of the expected result, so a load that skipped the key
    // would fail. For the empty value the start is true and the result false: an empty value
    // counts as read, not as missing.
    start.smallSizeRack = !c.expected;
    start.showRack = !c.expected;
    const TrackInspectorSettings read =
        Read(std::string("SmallSizeRack=") + c.value + "\nShowRack=" + c.value + "\n", start);
    EXPECT_EQ(read.smallSizeRack, c.expected) << c.value;
    EXPECT_EQ(read.showRack, c.expected) << c.value;
  }
  // A missing key keeps the current value.
  TrackInspectorSettings start;
  start.showGain = false;
  EXPECT_FALSE(Read("ShowPan=1\n", start).showGain);
}

TEST_F(InspectorSettingsTest, ControlTypeAndRackHeightAsRead) {
  struct Case {
    const char* text;
    RackControlType type;
    std::int32_t height;
  };
  // Each row sets one key, and the other column holds the default, kSliderPopup or 400. "slider"
  // and "DIAL" show that names match whatever their case.
  const Case cases[] = {
      {"ControlType=slider\n", RackControlType::kSlider, 400},
      {"ControlType=DIAL\n", RackControlType::kDial, 400},
      {"ControlType=SliderReadout\n", RackControlType::kSliderReadout, 400},
      {"ControlType=Knob\n", RackControlType::kSliderPopup, 400},  // unknown: kept
      {"RackHeight=10\n", RackControlType::kSliderPopup, 10},       // small heights are kept
      {"RackHeight=-30\n", RackControlType::kSliderPopup, 400},     // negative: ignored
      {"RackHeight=abc\n", RackControlType::kSliderPopup, 400},
  };
  for (const Case& c : cases) {
    const TrackInspectorSettings read = Read(c.text);
    EXPECT_EQ(read.controlType, c.type) << c.text;
    EXPECT_EQ(read.rackHeight, c.height) << c.text;
  }
}

TEST_F(InspectorSettingsTest, SavedControlTypes) {
  TrackInspectorSettings settings;
  // The last row is a value outside the enumerators; it is written as SliderReadout, so the file
  // still gets a name that a load accepts.
  const std::pair<RackControlType, const char*> cases[] = {
      {RackControlType::kDial, "Dial"},
      {RackControlType::kSlider, "Slider"},
      {RackControlType::kSliderPopup, "SliderPopup"},
      {RackControlType::kSliderReadout, "SliderReadout"},
      {static_cast<RackControlType>(9), "SliderReadout"},
  };
  for (const auto& [type, name] : cases) {
    settings.controlType = type;
    EXPECT_EQ(Written(settings, "ControlType"), name);
  }
  settings.smallSizeRack = true;
  EXPECT_EQ(Written(settings, "SmallSizeRack"), "1");
  EXPECT_EQ(Written(settings, "ShowColorPicker"), "1");
  EXPECT_EQ(Written(settings, "RackHeight"), "400");
}

TEST(InspectorOptionsMenu, RackOptionsAreGreyedWithoutTheRack) {
  TrackInspectorSettings settings;
  settings.showRack = false;
  settings.controlType = RackControlType::kDial;
  RecordingMenuSink sink;
  {
    // The builder's scope ends before the log is read, so the checks below see the finished menu.
    MenuBuilder menu(sink);
    BuildInspectorOptionsMenu(menu, settings);
  }
  auto logged = [&sink](const std::wstring& line) {
    return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
  };
  EXPECT_TRUE(logged(L"1:uncheck 32866"));  // Show Rack
  EXPECT_TRUE(logged(L"1:check 32865"));    // Show Color Picker
  EXPECT_TRUE(logged(L"1:grey 32869"));     // the caption
  // With the rack hidden all six ids from 32870 to 32875 are greyed, but the control type in the
  // sub-menu keeps its check mark.
  for (int id = 32870; id <= 32875; ++id) EXPECT_TRUE(logged(L"1:grey " + std::to_wstring(id))) << id;
  EXPECT_TRUE(logged(L"2:check 32877"));    // Dial, in the sub-menu
  EXPECT_TRUE(logged(L"2:uncheck 32878"));
}

TEST(InspectorOptionsMenu, ChosenItemsChangeTheSettings) {
  TrackInspectorSettings settings;
  // An id flips its flag, and the result says which kind of setting changed. Picking the control
  // type already set, or an unknown id, gives kNone.
  EXPECT_EQ(ApplyInspectorOption(32866, settings), InspectorOptionChange::kPageFlag);
  EXPECT_FALSE(settings.showRack);
  EXPECT_EQ(ApplyInspectorOption(32870, settings), InspectorOptionChange::kRackChain);
  EXPECT_FALSE(settings.showMaster);
  EXPECT_EQ(ApplyInspectorOption(32875, settings), InspectorOptionChange::kRackOption);
  EXPECT_TRUE(settings.smallSizeRack);
  EXPECT_EQ(ApplyInspectorOption(32879, settings), InspectorOptionChange::kNone);  // SliderPopup already
  EXPECT_EQ(ApplyInspectorOption(32880, settings), InspectorOptionChange::kControlType);
  EXPECT_EQ(settings.controlType, RackControlType::kSliderReadout);
  EXPECT_EQ(ApplyInspectorOption(12345, settings), InspectorOptionChange::kNone);
}

TEST(TrackInspectorLayout, PickerAndRackFollowTheTrackTheFlagsAndTheRoom) {
  const std::array<std::int32_t, 4> labels = {0, 30, 40, 25};
  TrackInspectorSettings settings;
  // B = 21, g = 5: the top bar is 31 high; the picker starts 6 below it.
  TrackInspectorLayout plan = PlanTrackInspector({300, 800}, 21, labels, true, 200, settings);
  // The bar's 31 is 5 + 21 + 5. The picker is 300 - 2 * 5 = 290 wide and ends at 37 + 86 = 123;
  // the rack follows 5 below, at 128.
  EXPECT_EQ(plan.topBar, (Rect{0, 0, 300, 31}));
  EXPECT_EQ(plan.optionsButton, (Rect{5, 5, 21, 21}));
  EXPECT_EQ(plan.toggles[0], (Rect{36, 5, 36, 21}));
  EXPECT_EQ(plan.toggles[1], (Rect{73, 5, 51, 21}));
  ASSERT_TRUE(plan.pickerShown);
  EXPECT_EQ(plan.picker, (Rect{5, 37, 290, 86}));
  ASSERT_TRUE(plan.rackShown);
  EXPECT_EQ(plan.rack, (Rect{0, 128, 300, 200}));

  settings.rackHeight = 120;  // with the lists the rack takes at most RackHeight
  EXPECT_EQ(PlanTrackInspector({300, 800}, 21, labels, true, 200, settings).rack.height, 120);
  settings.showLists = false;  // without them it runs to the bottom
  // With the lists off neither the 200 passed in nor the limit of 120 counts: the height is 672.
  EXPECT_EQ(PlanTrackInspector({300, 800}, 21, labels, true, 200, settings).rack.height, 800 - 128);

  // Fewer than 50 pixels below the picker hide the rack.
  plan = PlanTrackInspector({300, 128 + 5 + 49}, 21, labels, true, 200, settings);
  EXPECT_TRUE(plan.pickerShown);
  EXPECT_FALSE(plan.rackShown);

  plan = PlanTrackInspector({300, 800}, 21, labels, false, 200, settings);
  EXPECT_FALSE(plan.pickerShown);
  EXPECT_FALSE(plan.rackShown);
  settings.showColorPicker = false;
  plan = PlanTrackInspector({300, 800}, 21, labels, true, 200, settings);
  EXPECT_FALSE(plan.pickerShown);
  // Without the picker the rack joins the top bar directly, with no gap between them.
  EXPECT_EQ(plan.rack.y, 31);
}

TEST(TrackInspectorRack, SettingsDriveTheRacksOptions) {
  TrackInspectorServices services;
  // Fixed widths per character, 7 here and 5 in the small font, make the expected sizes below a
  // matter of counting characters.
  services.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
  services.smallTextSize = [](std::wstring_view text) { return PixelSize{static_cast<std::int32_t>(text.size()) * 5, 11}; };
  TrackInspector inspector(services);
  // A reference into the rack, so each check below reads the options as the latest call left them.
  const RackOptions& options = inspector.Rack().Options();
  EXPECT_TRUE(options.inspectorLayout);
  EXPECT_EQ(options.controlType, 3);
  EXPECT_EQ(options.gainTextWidth, 0);

  inspector.SetControlType(RackControlType::kSlider);
  EXPECT_EQ(options.controlType, 2);
  EXPECT_EQ(options.gainTextWidth, 6 * 7 + 5);  // "+99.99"
  EXPECT_EQ(options.panTextWidth, 3 * 7 + 5);   // "R99"
  inspector.SetControlType(RackControlType::kDial);  // a dial keeps the widths
  EXPECT_EQ(options.gainTextWidth, 6 * 7 + 5);
  inspector.SetControlType(RackControlType::kSliderReadout);
  EXPECT_EQ(options.gainTextWidth, 0);
  // On the knob: the widest value in the small font, plus 6, by its height.
  EXPECT_EQ(options.gainKnobText, (PixelSize{6 * 5 + 6, 11}));
  EXPECT_EQ(options.panKnobText, (PixelSize{3 * 5 + 6, 11}));
  inspector.SetControlType(RackControlType::kSliderPopup);
  EXPECT_EQ(options.gainKnobText, (PixelSize{}));
  EXPECT_EQ(options.panKnobText, (PixelSize{}));

  inspector.ApplyOption(32875);  // Small Size
  EXPECT_TRUE(options.smallSize);
  inspector.SetShowLists(false);
  EXPECT_FALSE(options.showSelectColumn);
  EXPECT_FALSE(inspector.Toggle(3).IsHighlighted());
  // The menu item flips the flag that SetShowLists(false) cleared, so both ways must keep the
  // select column and the toggle's highlight in step.
  inspector.ApplyOption(32868);  // Show Lists from the menu
  EXPECT_TRUE(options.showSelectColumn);
  EXPECT_TRUE(inspector.Toggle(3).IsHighlighted());
}
