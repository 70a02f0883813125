// The Preferences dialog's rules: the stored forms of the engine and
// metronome fields, the metronome's interface list and the name an item
// stands for, the multiprocessing and bridge check boxes, the start page
// and one apply's plan with its restart notices.
#include "dialogs/app/preferences_values.h"

#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"

namespace preferences_values_test {

TEST(PreferencesRules, OfflineBufferChoicesPassTheRoundingAndOtherSizesAreRounded) {
  // Each size on offer must come through the rounding unchanged, or choosing it from the list
  // would store a different one.
  for (const PreferenceChoice& choice : kOfflineBufferChoices)
    EXPECT_EQ(RoundOfflineBufferSize(choice.value), choice.value) << std::wstring(choice.text).size();
  struct Case {
    std::int64_t typed;
    std::int32_t stored;
  };
  // Sizes go down to a multiple of 16 and are held to 0 through 4096: 4095 becomes 255 * 16 =
  // 4080, 15 becomes 0, 100000 stops at 4096 and -5 at 0.
  for (const Case c : {Case{15, 0}, Case{17, 16}, Case{4095, 4080}, Case{4096, 4096}, Case{100000, 4096}, Case{-5, 0}})
    EXPECT_EQ(RoundOfflineBufferSize(c.typed), c.stored) << c.typed;
}

TEST(PreferencesRules, TakeCountsGainsAndKeys) {
  // Counts are held to 1 through 99, so zero takes cannot be stored.
  EXPECT_EQ(ClampTakeCount(0), 1);
  EXPECT_EQ(ClampTakeCount(150), 99);
  EXPECT_EQ(ClampTakeCount(12), 12);
  // Gains are kept in hundredths between -4800 and 1200. The result is rounded to the nearest:
  // 2.346 is 234.6 hundredths and becomes 235.
  EXPECT_EQ(MetronomeGainHundredths(-60), -4800);
  EXPECT_EQ(MetronomeGainHundredths(-10), -1000);
  EXPECT_EQ(MetronomeGainHundredths(2.346), 235);
  EXPECT_EQ(MetronomeGainHundredths(40), 1200);
  // The same lower limit applies here, but the result stays in the unit that was typed.
  EXPECT_DOUBLE_EQ(RoundMetronomeGain(-60), -48);
  EXPECT_EQ(MetronomeKeyFromName(L"A#4"), 82);
  // C-2 is 0 and each octave adds 12, so G9 would be 139; it is cut to the highest key, 127.
  EXPECT_EQ(MetronomeKeyFromName(L"G9"), 127);
  EXPECT_EQ(MetronomeKeyFromName(L"C3"), 60);
  EXPECT_EQ(MetronomeKeyName(60), L"C3");
  EXPECT_EQ(MetronomeKeyName(0), L"C-2");
  EXPECT_EQ(MetronomeKeyName(82), L"A#4");
}

class MetronomeInterfaceTest : public ::testing::Test {
 protected:
  // The items "any" and "unavailable" take their words from the catalogue, so it has to be
  // installed before a list is built.
  MetronomeInterfaceTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
  }
  // The global pointer is cleared before catalogue_ is destroyed, so that no later test meets a
  // catalogue that is gone.
  ~MetronomeInterfaceTest() override { SetTextCatalogue(nullptr); }

  const std::vector<std::wstring> interfaces_{L"Synth A", L"Synth B", L"Synth C"};
  TextCatalogue catalogue_;
};

// The list leaves out an absent interface, so an item's position says
// nothing about its place among the configured interfaces: the item keeps
// its name.
TEST_F(MetronomeInterfaceTest, AnItemStandsForItsOwnInterfaceWhenAnEarlierOneIsAbsent) {
  // The arguments are the configured interfaces, those present and the stored name. Synth A is
  // neither present nor stored, so it gets no item.
  const MetronomeInterfaceItems items = ListMetronomeInterfaces(interfaces_, {L"Synth B", L"Synth C"}, L"Synth C");
  EXPECT_EQ(items.texts, (std::vector<std::wstring>{L"<Any available interface>", L"Synth B", L"Synth C"}));
  EXPECT_EQ(items.selected, 2);
  EXPECT_EQ(items.fixedCount, 1);
  // Taking the one fixed item off position 2 leaves 1, which is Synth B among the configured
  // interfaces. Going by the item's own name gives the right Synth C.
  EXPECT_EQ(ChosenMetronomeInterface(items, 2, L"Synth C"), L"Synth C");
  EXPECT_EQ(ChosenMetronomeInterface(items, 1, L"Synth C"), L"Synth B");
  EXPECT_EQ(ChosenMetronomeInterface(items, 0, L"Synth C"), L"");
  // No selection, -1, is treated like "any" and gives an empty name, not the stored one.
  EXPECT_EQ(ChosenMetronomeInterface(items, -1, L"Synth C"), L"");
}

TEST_F(MetronomeInterfaceTest, AStoredInterfaceThatIsGoneStaysAsTheUnavailableItem) {
  const MetronomeInterfaceItems items = ListMetronomeInterfaces(interfaces_, {L"Synth B", L"Synth C"}, L"Synth A");
  EXPECT_EQ(items.texts, (std::vector<std::wstring>{L"<Any available interface>", L"<Unavailable: Synth A>", L"Synth B",
                                                    L"Synth C"}));
  EXPECT_EQ(items.selected, 1);
  // The fixed items are those ahead of the interfaces present: "any" and, here, the unavailable
  // one. Synth B therefore starts at position 2.
  EXPECT_EQ(items.fixedCount, 2);
  // The unavailable item gives back the stored name itself and not its caption with the brackets.
  EXPECT_EQ(ChosenMetronomeInterface(items, 1, L"Synth A"), L"Synth A");
  EXPECT_EQ(ChosenMetronomeInterface(items, 3, L"Synth A"), L"Synth C");
  // Nothing stored: "any" is chosen and no unavailable item shows.
  EXPECT_EQ(ListMetronomeInterfaces(interfaces_, {}, L"").texts.size(), 1u);
}

TEST(PreferencesRules, MultiprocessingNeedsTwoProcessors) {
  // A mask that could not be had counts as too few processors. What matters is the number of set
  // bits and not the value: 0x8 is one processor, while 0x5 is two that are not neighbours.
  EXPECT_FALSE(MultiprocessingOffered(std::nullopt));
  EXPECT_FALSE(MultiprocessingOffered(0x1));
  EXPECT_FALSE(MultiprocessingOffered(0x8));
  EXPECT_TRUE(MultiprocessingOffered(0x5));
}

TEST(PreferencesRules, BridgeCaptionVariants) {
  const std::wstring caption = L"Enable jBridge x86/x64 VST plugin wrapping";
  struct Case {
    bool detected, windows64;
    std::wstring caption;
    bool enabled;
  };
  // A detected bridge enables the box whichever Windows it is. Only when it is not detected does
  // the Windows flag decide which reason is added to the caption.
  for (const Case& c : {Case{true, true, caption, true}, Case{true, false, caption, true},
                        Case{false, true, caption + L" (jBridge not detected)", false},
                        Case{false, false, caption + L" (64-bit Windows OS required)", false}}) {
    const BridgeCheckBox box = DescribeBridgeCheckBox(caption, c.detected, c.windows64);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.enabled, c.enabled);
  }
}

TEST(PreferencesRules, PathWarningsAndStartPages) {
  // The second argument says whether a path is required and the third whether it exists. An empty
  // path warns only when required; a filled one warns when it is relative, even if it exists, or
  // when it is missing.
  EXPECT_TRUE(PathFieldWarns(L"", true, false));
  EXPECT_FALSE(PathFieldWarns(L"", false, false));
  EXPECT_TRUE(PathFieldWarns(L"relative\\folder", false, true));
  EXPECT_TRUE(PathFieldWarns(L"C:\\gone", false, false));
  EXPECT_FALSE(PathFieldWarns(L"C:\\there", true, true));
  EXPECT_TRUE(IsAbsoluteSetupPath(L"\\\\server\\share"));
  // The second argument is the first page with a missing folder, or -1 for none. It counts only
  // for the default start; a named start gives its own page, and -1 is handed on unchanged.
  EXPECT_EQ(PreferencesStartPage(PreferencesStart::kMetronome, 0), 3);
  EXPECT_EQ(PreferencesStartPage(PreferencesStart::kPlayRecord, 0), 2);
  EXPECT_EQ(PreferencesStartPage(PreferencesStart::kPlugins, -1), 4);
  EXPECT_EQ(PreferencesStartPage(PreferencesStart::kDefault, 1), 1);
  EXPECT_EQ(PreferencesStartPage(PreferencesStart::kDefault, -1), -1);
}

// Builds the fields as the dialog would show them for v, the reverse of what PlanPreferencesApply
// does. A test changes single fields afterwards, so any other difference in the plan comes from
// the apply itself.
PreferencesFields FieldsOf(const PreferencesValues& v) {
  PreferencesFields f;
  f.values = v;
  // Only the selected position is used, so the text for an unlisted value can be empty; such a
  // value still gets an item of its own.
  f.newSoundBitDepthItem = ListChoices(kNewSoundBitDepthChoices, v.engine.newSoundBitDepth, L"").selected;
  f.offlineBufferItem = ListChoices(kOfflineBufferChoices, v.engine.offlineBufferSize, L"").selected;
  f.compConversionItem = v.engine.compConversion;
  f.takeCount = v.engine.maxCompTakes;
  // Channels are stored from 0 and shown from 1, so the plan has to take the 1 off again.
  f.midiChannel = v.metronome.midiChannel + 1;
  f.audioChannel = v.metronome.audioChannel + 1;
  f.velocityBar = v.metronome.velocityBar;
  f.velocityBeat = v.metronome.velocityBeat;
  // Dividing by 100.0 keeps the fraction, which an integer division would lose: 346 gives 3.46 and
  // not 3.
  f.gainBar = v.metronome.gainBar / 100.0;
  f.gainBeat = v.metronome.gainBeat / 100.0;
  f.rollBackBars = v.metronome.rollBackBars;
  f.rollBackBeats = v.metronome.rollBackBeats;
  f.keyBar = MetronomeKeyName(v.metronome.noteBar);
  f.keyBeat = MetronomeKeyName(v.metronome.noteBeat);
  f.bridgeEnabled = true;
  return f;
}

TEST(PreferencesPlanTest, UnchangedFieldsGiveTheValuesBackWithoutNotices) {
  PreferencesValues current;
  current.reWire = true;
  current.jBridge = true;
  const PreferencesPlan plan = PlanPreferencesApply(FieldsOf(current), current, {}, true, true);
  EXPECT_EQ(plan.values, current);
  EXPECT_TRUE(plan.notices.empty());
  // bridgeUse stays empty when the bridge setting has not changed, even though jBridge is on.
  EXPECT_FALSE(plan.bridgeUse.has_value());
}

// The setup may hold what the lists do not offer (8-bit sounds, a buffer
// of 1024 samples): such a value is shown as an item of its own, and an OK
// without a change keeps it.
TEST(PreferencesPlanTest, AValueTheListLacksHasItsOwnItemAndStaysUntilAnotherIsChosen) {
  const ChoiceListItems depths = ListChoices(kNewSoundBitDepthChoices, 8, BitDepthText(8));
  EXPECT_EQ(depths.texts.size(), kNewSoundBitDepthChoices.size() + 1);
  EXPECT_EQ(depths.texts.back(), L"8-bit");
  // The extra item is put at the end, so its position equals the number of choices on offer.
  EXPECT_EQ(depths.selected, static_cast<int>(kNewSoundBitDepthChoices.size()));
  const ChoiceListItems buffers = ListChoices(kOfflineBufferChoices, 512, SampleCountText(1024));
  EXPECT_EQ(buffers.texts.size(), kOfflineBufferChoices.size()) << "a listed value adds nothing";
  EXPECT_EQ(buffers.selected, 9);
  EXPECT_EQ(SampleCountText(1024), L"1024 samples");
  // A negative bit depth stands for a floating-point format of that many bits.
  EXPECT_EQ(BitDepthText(-64), L"64-bit floating-point");

  PreferencesValues current;
  current.engine.newSoundBitDepth = 8;
  current.engine.offlineBufferSize = 1024;
  PreferencesFields fields = FieldsOf(current);
  // The selected positions lie just past the offered choices; the plan has to take them as "keep
  // the current value" and must not use them to look up a choice.
  EXPECT_EQ(PlanPreferencesApply(fields, current, {}, true, true).values, current);
  // Once a listed item is selected the unlisted value is dropped: position 2 stands for 32
  // samples, and position 1 of the depths for 16 bits.
  fields.offlineBufferItem = 2;
  fields.newSoundBitDepthItem = 1;
  const PreferencesPlan chosen = PlanPreferencesApply(fields, current, {}, true, true);
  EXPECT_EQ(chosen.values.engine.offlineBufferSize, 32);
  EXPECT_EQ(chosen.values.engine.newSoundBitDepth, 16);
}

TEST(PreferencesPlanTest, ReWireAndGuideChangesGiveOneMessageWithBothNotices) {
  PreferencesValues current;
  current.reWire = true;
  PreferencesFields fields = FieldsOf(current);
  fields.values.reWire = false;
  fields.values.guideFile = L"C:\\guides\\other.txt";
  const PreferencesPlan plan = PlanPreferencesApply(fields, current, {}, true, true);
  // Both notices come in one text, the ReWire one first, with an empty line between them.
  EXPECT_EQ(plan.notices, std::wstring(kReWireRestartNotice) + L"\n\n" + std::wstring(kGuideRestartNotice));
  // With ReWire back at its current value only the guide's notice is left, without the separating
  // lines.
  fields.values.reWire = true;
  EXPECT_EQ(PlanPreferencesApply(fields, current, {}, true, true).notices, kGuideRestartNotice);
}

TEST(PreferencesPlanTest, FieldsAreStoredInTheirKeptForms) {
  PreferencesValues current;
  PreferencesFields fields = FieldsOf(current);
  fields.takeCount = 150;
  fields.midiChannel = 16;
  // Shown channels count from 1, so MIDI channel 16 is stored as 15. An audio channel of 200 is
  // cut to 127 and stored as 126.
  fields.audioChannel = 200;
  fields.gainBar = -60;
  // 3.456 is 345.6 hundredths and is rounded to 346.
  fields.gainBeat = 3.456;
  fields.keyBar = L"A#4";
  fields.velocityBeat = 300;
  fields.compConversionItem = 1;
  fields.offlineBufferItem = 3;
  fields.newSoundBitDepthItem = 2;
  const PreferencesPlan plan = PlanPreferencesApply(fields, current, {}, true, true);
  EXPECT_EQ(plan.values.engine.maxCompTakes, 99);
  EXPECT_EQ(plan.values.engine.compConversion, EnginePreferences::kCompRecord);
  EXPECT_EQ(plan.values.engine.offlineBufferSize, 48);
  EXPECT_EQ(plan.values.engine.newSoundBitDepth, 24);
  EXPECT_EQ(plan.values.metronome.midiChannel, 15);
  EXPECT_EQ(plan.values.metronome.audioChannel, 126);
  EXPECT_EQ(plan.values.metronome.gainBar, -4800);
  EXPECT_EQ(plan.values.metronome.gainBeat, 346);
  EXPECT_EQ(plan.values.metronome.noteBar, 82);
  EXPECT_EQ(plan.values.metronome.velocityBeat, 127);
}

TEST(PreferencesPlanTest, TheBridgeChangesOnlyThroughAnEnabledCheckBox) {
  PreferencesValues current;
  current.jBridge = true;
  PreferencesFields fields = FieldsOf(current);
  fields.values.jBridge = false;
  // The box is cleared but disabled, so its state is ignored: the stored setting stays on and no
  // change of the bridge is reported.
  fields.bridgeEnabled = false;
  PreferencesPlan plan = PlanPreferencesApply(fields, current, {}, false, true);
  EXPECT_TRUE(plan.values.jBridge);
  EXPECT_FALSE(plan.bridgeUse.has_value());

  // The stored setting is now off and the enabled box is ticked, which is a real change, so
  // bridgeUse gets a value.
  current.jBridge = false;
  fields.values.jBridge = true;
  fields.bridgeEnabled = true;
  plan = PlanPreferencesApply(fields, current, {}, true, true);
  EXPECT_TRUE(plan.values.jBridge);
  EXPECT_EQ(plan.bridgeUse, std::optional<bool>(true));
  // The same change with the fourth argument false still reports a value, but it is false. An
  // empty bridgeUse is kept for the case without a change.
  EXPECT_EQ(PlanPreferencesApply(fields, current, {}, false, true).bridgeUse, std::optional<bool>(false));
}

}  // namespace preferences_values_test
