// Which editor a plug-in gets in which place, and the band-type commands.
#include <gtest/gtest.h>

#include "fxeditors/effect_editor_choice.h"
#include "fxeditors/eq_band_commands.h"
#include "model/devices/own_effect_parameters.h"
#include "tests/gui/windows/recording_menu_sink.h"

namespace {

// Checks which built-in editor a plug-in's identity and place lead to, and how equaliser band
// types translate to menu commands. The choice tests start from an identity that matches in each
// field and vary the id, version, mode or a single field. The command tests compare both
// directions of the mapping, then read the built menu back from a recording sink.
PluginIdentity Own(std::int32_t id, std::int32_t version = 1000) {
  return {id, version, L"Morbrix", id == kOwnEqualizerId ? L"Fenwa" : L"Other", id == kOwnEqualizerId ? 30 : 2};
}

TEST(EffectEditorChoice, OwnPluginsGetTheirEditorsOnlyAtVersion1000AndTheMixerRackOnlyTheEqualiser) {
  using K = BuiltInEditorKind;
  using M = EffectEditorMode;
  // Each row pairs an identity and a place with its editor. Versions 1001, 999 and 0 all fall back
  // to the generic editor, so the version has to match exactly, not just reach a minimum.
  struct Case {
    PluginIdentity identity;
    M mode;
    K kind;
  } cases[] = {
      {Own(kOwnEqualizerId), M::PluginWindow, K::Equalizer}, {Own(kOwnEqualizerId), M::Rack, K::Equalizer},
      {Own(kOwnEqualizerId), M::MixerRack, K::Equalizer},    {Own(kOwnPitchId), M::PluginWindow, K::Pitch},
      {Own(kOwnPitchId), M::Rack, K::Pitch},                 {Own(kOwnPitchId), M::MixerRack, K::Generic},
      {Own(kOwnReverbId), M::Rack, K::Reverb},               {Own(kOwnReverbId), M::MixerRack, K::Generic},
      {Own(kOwnEqualizerId, 1001), M::PluginWindow, K::Generic}, {Own(kOwnPitchId, 999), M::Rack, K::Generic},
      {Own(kOwnReverbId, 0), M::PluginWindow, K::Generic},   {Own(0x12345678), M::PluginWindow, K::Generic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.identity.uniqueId << " v" << std::dec << c.identity.version
                                    << " mode " << int(c.mode));
    EXPECT_EQ(ChooseBuiltInEditor(c.identity, c.mode), c.kind);
  }
}

// The equaliser's editor follows the plug-in's pointers: a plug-in that
// only claims the equaliser's id and version is not trusted with it.
TEST(EffectEditorChoice, AnImpostorOfTheEqualiserGetsTheGenericEditor) {
  // Each of the three identities differs from the genuine one in a single field, so every refusal
  // can be put down to that field.
  PluginIdentity wrongVendor = Own(kOwnEqualizerId);
  wrongVendor.vendor = L"Someone";
  PluginIdentity wrongProduct = Own(kOwnEqualizerId);
  wrongProduct.product = L"Fenwa 2";
  PluginIdentity wrongCount = Own(kOwnEqualizerId);
  wrongCount.parameterCount = 31;
  for (const PluginIdentity& identity : {wrongVendor, wrongProduct, wrongCount}) {
    EXPECT_FALSE(IsTrustedEqualizer(identity));
    EXPECT_EQ(ChooseBuiltInEditor(identity, EffectEditorMode::PluginWindow), BuiltInEditorKind::Generic);
  }
  // The unaltered identity passes, which shows that the refusals above come from the changed
  // fields and not from the helper's values.
  EXPECT_TRUE(IsTrustedEqualizer(Own(kOwnEqualizerId)));
}

TEST(EqBandCommands, TypesAndCommandsMapBothWaysWithEverythingElseOnTheLowShelf) {
  struct Case {
    std::int32_t type, command;
  } cases[] = {{0, 33448}, {1, 33449}, {2, 33450}, {3, 33451}, {4, 33452}, {5, 33453}, {6, 33454}};
  for (const Case& c : cases) {
    EXPECT_EQ(EqBandTypeToCommand(c.type), c.command);
    EXPECT_EQ(CommandToEqBandType(c.command), c.type);
  }
  for (std::int32_t type : {-1, 7, 100}) EXPECT_EQ(EqBandTypeToCommand(type), 33448) << type;
  // 33455 lies just past the last type command, 33454. It is the extra entry the menu can carry,
  // not a type, so it maps to 0 like any unknown command.
  for (std::int32_t command : {33455, 33447, 33456, 0}) EXPECT_EQ(CommandToEqBandType(command), 0) << command;
  // The Type parameter stores type / 15; every stored value reads back.
  for (std::int32_t type = 0; type < kEqBandTypeCount; ++type) EXPECT_EQ(EqBandTypeOfValue(EqBandTypeValue(type)), type);
}

TEST(EqBandCommands, TheMenuChecksTheCurrentTypeAndOffersDisableOnlyWhenAsked) {
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    BuildEqTypeMenu(menu, 4, true);
  }
  // Type 4 is checked as 33448 + 4 = 33452. The check is logged last, after the seven types, the
  // separator and the extra entry.
  const std::vector<std::wstring> expected = {L"1:33448 ", L"1:33449 ", L"1:33450 ", L"1:33451 ", L"1:33452 ",
                                              L"1:33453 ", L"1:33454 ", L"1:---",    L"1:33455 ", L"1:check 33452"};
  EXPECT_EQ(sink.log, expected);
  RecordingMenuSink plain;
  {
    MenuBuilder menu(plain);
    BuildEqTypeMenu(menu, 0, false);
  }
  // Seven types and one check make 8 entries; the separator goes together with the extra entry.
  ASSERT_EQ(plain.log.size(), 8u);
  EXPECT_EQ(plain.log.back(), L"1:check 33448");
}

}  // namespace
