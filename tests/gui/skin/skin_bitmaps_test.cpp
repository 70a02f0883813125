/*
 * Checks how button size, interface scale and theme colours decide the source image, size, scale,
 * fade and tint of the skin's members, and which groups a later change sets again. The fixture
 * puts known colours in the current palette and gives each test a fresh skin; the tests then call
 * Rebuild and read back the stored settings, not pixels. Rebuild works by comparing its inputs
 * with those of the call before, so the order of calls inside a test is part of what is tested.
 */
#include "gui/skin/skin_bitmaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controls/color_arithmetic.h"

namespace {

// These three are references to palette entries, not colours. A member tinted with one stores the
// reference itself, so the expected tint stays the same when the palette changes.
constexpr ColorValue kText = ThemeColorRef(ThemePalette::kText);
constexpr ColorValue kSelectionText = ThemeColorRef(ThemePalette::kSelectionText);
constexpr ColorValue kSecondSelectionText = ThemeColorRef(ThemePalette::kSecondSelectionText);
// This is a plain colour, because the tinted note sheet stores the button face already resolved.
// Its tint is therefore compared with the colour and not with a reference.
constexpr ColorValue kButtonFace = MakeColor(200, 190, 180);

class SkinBitmapsTest : public ::testing::Test {
 protected:
  // The palette is shared by the whole process and some tests below change it, so these four
  // entries are set again before each test.
  SkinBitmapsTest() {
    ThemePalette& palette = CurrentThemePalette();
    palette.Set(ThemePalette::kButtonFace, kButtonFace);
    palette.Set(ThemePalette::kText, MakeColor(20, 20, 20));
    palette.Set(ThemePalette::kSelectionText, MakeColor(250, 250, 250));
    palette.Set(ThemePalette::kSecondSelectionText, MakeColor(30, 30, 90));
  }

  struct Group {
    const char* name;
    Bitmap* last;  // the group's last member: the whole group was set
  };

  // One member of every themed group.
  std::vector<Group> Groups() {
    // The pointers lead into the current skin and are valid as long as it lives. The order of this
    // list matters: Resourced and AllGroups return names in it, and the expectations compare whole
    // vectors, order included.
    SkinBitmaps& s = *skin;
    return {{"arrows", &s.closeGlyph},
            {"frame", &s.homeIcon},
            {"rings", &s.ringArcB[2]},
            {"checks", &s.checkMark[2]},
            {"smallChecks", &s.smallCheckMark[3]},
            {"pins", &s.pin[2]},
            {"noteTinted", &s.noteSheetTinted},
            {"note", &s.noteSheet},
            {"objectIcons", &s.objectIcons.back()},
            {"letters", &s.trackLetters.back()},
            {"smallRings", &s.ringArcSmallB},
            {"bars", &s.plusIcon[1]},
            {"circles", &s.noCircle[2]},
            {"headphones", &s.headphones[1]},
            {"noteTools", &s.noteTools[3]},
            {"velocityTools", &s.velocityTools[5]},
            {"curveTools", &s.curveTools[5]},
            {"colorWheel", &s.colorWheel},
            {"smallPlay", &s.searchIconSmall},
            {"toolIcons", &s.toolIcons[21]},
            {"transport", &s.transportIcons[7]},
            {"zoom", &s.zoomIcon},
            {"rack", &s.rackImages.back()}};
  }

  // The names of the groups that the rebuild set again: each group's
  // member is marked (source id 0) first.
  std::vector<std::string> Resourced(const SkinAppearance& appearance) {
    std::vector<Group> groups = Groups();
    // Zero serves as the mark because a group that Rebuild sets gets a real source id again. A
    // skipped group keeps the zero afterwards, so do not check source ids in the same test after
    // calling this, unless a later Rebuild has set that group.
    for (Group& g : groups) g.last->sourceId = 0;
    skin->Rebuild(appearance);
    std::vector<std::string> names;
    for (Group& g : groups)
      if (g.last->sourceId != 0) names.emplace_back(g.name);
    return names;
  }

  std::vector<std::string> AllGroups() {
    std::vector<std::string> names;
    for (const Group& g : Groups()) names.emplace_back(g.name);
    return names;
  }

  // A new skin has no earlier inputs to compare with, which is why the first Rebuild in a test
  // sets all groups.
  std::unique_ptr<SkinBitmaps> skin = std::make_unique<SkinBitmaps>();
};

}  // namespace

TEST(SkinMetrics, SizesFollowTheButtonSizeAndScale) {
  struct Case {
    SkinAppearance appearance;
    float iconScale;
    std::int32_t controlSize, smallButton, toggleSize, dropArrowSize;
  };
  // The icon scale falls by 0.15 for each further 18 of button size: at 21 it is 1 - (21 / 18 - 1)
  // * 0.15 = 0.975. The control sizes fit the larger of the button size and 18 times the interface
  // scale, less 2: 21 at 1.0 gives 19, but 21 at 1.5 gives 27 - 2 = 25. The drop arrow is 8 times
  // the scale, and the small button and toggle sizes ignore the scale.
  const Case cases[] = {
      {{18, 1.0}, 1.0f, 16, 14, 12, 8},
      {{21, 1.0}, 0.975f, 19, 16, 14, 8},
      {{24, 1.0}, 0.95f, 22, 18, 16, 8},
      {{64, 1.0}, 1.0f - (64.0f / 18.0f - 1.0f) * 0.15f, 62, 49, 44, 8},
      {{21, 1.5}, 0.975f, 25, 16, 14, 12},
      {{5, 0.2}, 1.0f, 16, 14, 12, 8},      // clamped to 18 and 1.0
      {{90, 1e300}, 0.6166667f, 286, 49, 44, 128},  // clamped to 64 and 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appearance.buttonSize);
    const SkinMetrics m = SkinMetrics::From(c.appearance);
    EXPECT_NEAR(m.iconScale, c.iconScale, 1e-6);
    EXPECT_EQ(m.controlSize, c.controlSize);
    EXPECT_EQ(m.smallButton, c.smallButton);
    EXPECT_EQ(m.toggleSize, c.toggleSize);
    EXPECT_EQ(m.dropArrowSize, c.dropArrowSize);
  }
}

TEST_F(SkinBitmapsTest, FirstRebuildGivesEveryMemberItsSource) {
  // The sizes in the table follow from these values: 21 x 21 is the button size, 19 x 19 the
  // control size, 16 x 16 the small button and 14 x 14, for the small ring, the toggle.
  skin->Rebuild({21, 1.0});  // e = 19, Bsmall = 16, Btoggle = 14
  struct Case {
    const char* name;
    Bitmap* member;
    std::uint32_t id;
    PixelSize size;
    float scale;
    int fade;
    ColorValue tint;
    bool keepLightness;
  };
  SkinBitmaps& s = *skin;
  const float is = 0.975f;
  // A fade of 0 leaves a member at full strength. The object icon variants run from literal black
  // (0) to the second selection text (3), but the red icons keep 0x000000FF, red being the lowest
  // byte, whatever the variant. For track letters the last index picks plain, faded or small, as
  // in TrackLetter(5, 2, 3), which is 16 x 16 at fade 192.
  const Case cases[] = {
      {"upArrow", &s.upArrow, 606, {21, 21}, is * 0.5f, 64, kText, false},
      {"closeGlyph", &s.closeGlyph, 614, {21, 21}, is * 0.5f, 64, kText, false},
      {"eyeIcon", &s.eyeIcon, 735, {21, 21}, is, 0, kText, false},
      {"ringArcA", &s.ringArcA[1], 617, {13, 13}, 1.0f, 0, kSelectionText, false},
      {"ringArcB", &s.ringArcB[2], 618, {13, 13}, 1.0f, 0, kSecondSelectionText, false},
      {"checkMark", &s.checkMark[1], 556, {14, 14}, is, 224, kText, false},
      {"smallCheckMark", &s.smallCheckMark[3], 556, {9, 9}, is, 96, kSecondSelectionText, false},
      {"pin", &s.pin[2], 616, {15, 15}, is, 64, kSecondSelectionText, false},
      {"noteSheetTinted", &s.noteSheetTinted, 619, {14, 14}, is, 128, kButtonFace, true},
      {"noteSheet", &s.noteSheet, 620, {14, 14}, is, 0, kNoTint, true},
      {"open folder black", &s.ObjectIcon(0, 0), 667, {21, 21}, is, 0, 0, false},
      {"faded dot grid", &s.ObjectIcon(2, 3), 668, {21, 21}, is, 128, kSecondSelectionText, false},
      {"red sine", &s.ObjectIcon(8, 1), 669, {21, 21}, is, 0, 0x000000FF, false},
      {"red i", &s.ObjectIcon(19, 0), 685, {21, 21}, is, 0, 0x000000FF, false},
      {"a", &s.ObjectIcon(26, 2), 692, {21, 21}, is, 0, kSelectionText, false},
      {"S", &s.TrackLetter(0, 1, 0), 723, {21, 21}, is, 0, kText, false},
      {"X small faded", &s.TrackLetter(5, 2, 3), 730, {16, 16}, is, 192, kSelectionText, false},
      {"B faded", &s.TrackLetter(3, 0, 2), 728, {21, 21}, is, 192, 0, false},
      {"ringArcSmallB", &s.ringArcSmallB, 618, {14, 14}, 1.0f, 128, kText, false},
      {"barIconDim", &s.barIconDim, 732, {9, 9}, is, 128, kText, false},
      {"plusIcon", &s.plusIcon[1], 733, {9, 9}, is, 160, kSelectionText, false},
      {"mutedIcon", &s.mutedIcon, 750, {9, 9}, is, 128, kText, false},
      {"sharedSourceIcon", &s.sharedSourceIcon, 751, {9, 9}, is, 128, kText, false},
      {"noCircle", &s.noCircle[2], 630, {11, 11}, is, 64, kSecondSelectionText, false},
      {"zoomSelectionIcon", &s.zoomSelectionIcon, 749, {11, 11}, is, 64, kText, false},
      {"headphones", &s.headphones[1], 676, {19, 19}, is, 128, kSelectionText, false},
      {"refreshIcon", &s.refreshIcon, 752, {19, 19}, is, 128, kText, false},
      {"noteTools", &s.noteTools[2], 622, {11, 11}, is, 128, kText, false},
      {"velocityTools", &s.velocityTools[3], 624, {11, 11}, is, 128, kSelectionText, false},
      {"curveTools", &s.curveTools[4], 628, {11, 11}, is, 128, kText, false},
      {"colorWheel", &s.colorWheel, 737, {64, 64}, is, 128, kText, false},
      {"playIconSmall", &s.playIconSmall[1], 647, {16, 16}, is, 128, kSelectionText, false},
      {"searchIconSmall", &s.searchIconSmall, 641, {16, 16}, is, 128, kText, false},
      {"redo", &s.toolIcons[3], 634, {64, 64}, is, 128, kSelectionText, false},
      {"zoom XY", &s.toolIcons[21], 644, {64, 64}, is, 64, kSelectionText, false},
      {"metronome", &s.transportIcons[4], 655, {67, 128}, 1.0f, 128, kText, false},
      {"punch out", &s.transportIcons[7], 658, {34, 128}, 1.0f, 128, kText, false},
      {"zoomIcon", &s.zoomIcon, 641, {64, 64}, is, 64, kText, false},
      {"rack select", &s.RackImage(SkinBitmaps::kRackSelect, false, false), 635, {21, 21}, is * 0.7f, 64, kText, false},
      {"rack bypass small checked", &s.RackImage(SkinBitmaps::kRackBypass, true, true), 645, {16, 16}, is * 0.7f, 64,
       kSelectionText, false},
      {"rack bounce", &s.RackImage(SkinBitmaps::kRackBounce, false, true), 683, {21, 21}, is * 0.7f, 64,
       kSelectionText, false},
      {"rack plug-in small", &s.RackImage(SkinBitmaps::kRackPlugin, true, false), 613, {16, 16}, is * 0.7f, 64, kText,
       false},
      {"rack open editor", &s.RackImage(SkinBitmaps::kRackPluginEditorOpen, false, false), 735, {21, 21}, is * 0.7f,
       64, kText, false},
      {"rack input", &s.RackImage(SkinBitmaps::kRackInput, false, false), 678, {21, 21}, is * 0.7f, 64, kText, false},
      {"rack input bypassed small", &s.RackImage(SkinBitmaps::kRackInputBypassed, true, true), 630, {16, 16},
       is * 0.7f, 64, kSelectionText, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.member->sourceId, c.id);
    // No image has been asked for its pixels yet, so this is the size Rebuild requested.
    EXPECT_EQ(c.member->Size(), c.size);
    // The rack images multiply two factors, 0.975 * 0.7 = 0.6825, so the comparison has to allow
    // for float rounding.
    EXPECT_FLOAT_EQ(c.member->scale, c.scale);
    EXPECT_EQ(c.member->fade, c.fade);
    EXPECT_EQ(c.member->tint, c.tint);
    EXPECT_EQ(c.member->keepLightness, c.keepLightness);
  }
  // Own-colour members wait for Load.
  EXPECT_TRUE(s.halfDisc.IsEmpty());
  EXPECT_EQ(s.glyphImages[0].sourceId, 0u);
}

TEST_F(SkinBitmapsTest, RebuildSetsAgainExactlyTheGroupsWhoseInputsChanged) {
  // At B 18 the scale stays 1.0: the first colours alone set every group.
  EXPECT_EQ(Resourced({18, 1.0}), AllGroups());
  // The same inputs a second time must set nothing, or themed images would be made again for no
  // reason.
  EXPECT_EQ(Resourced({18, 1.0}), std::vector<std::string>{});

  // This moves the skin to the new size without looking at the groups; the next line then shows
  // that it has settled, so the colour changes below are measured from a quiet state.
  skin->Rebuild({21, 1.0});
  EXPECT_EQ(Resourced({21, 1.0}), std::vector<std::string>{});

  CurrentThemePalette().Set(ThemePalette::kSelectionText, MakeColor(1, 2, 3));
  std::vector<std::string> coloured = AllGroups();
  // The note sheets drop out because one is tinted with the button face and the other has no tint,
  // so no text colour reaches them. Erasing keeps the order of the remaining names, as the
  // comparison needs.
  std::erase_if(coloured, [](const std::string& n) { return n == "note" || n == "noteTinted"; });
  EXPECT_EQ(Resourced({21, 1.0}), coloured);

  CurrentThemePalette().Set(ThemePalette::kButtonFace, MakeColor(9, 9, 9));
  EXPECT_EQ(Resourced({21, 1.0}), std::vector<std::string>{"noteTinted"});
  // The stored tint has to be the new resolved colour; a reference to the palette entry would fail
  // here.
  EXPECT_EQ(skin->noteSheetTinted.tint, MakeColor(9, 9, 9));

  // A larger interface scale changes only the sizes that follow the control
  // size; the icon scale stays.
  EXPECT_EQ(Resourced({21, 1.5}),
            (std::vector<std::string>{"rings", "checks", "smallChecks", "pins", "noteTinted", "note", "bars",
                                      "circles", "headphones", "noteTools", "velocityTools", "curveTools",
                                      "smallPlay"}));
  // The control size went from 19 to 25, and the check mark follows at three quarters, rounded
  // down: 14 before, 18 now.
  EXPECT_EQ(skin->checkMark[0].Size(), (PixelSize{18, 18}));

  // B 21 to 24: the scale 0.975 becomes 0.95, which sets every group with
  // scale s, and the transport icons, which are set on any scale change.
  EXPECT_EQ(Resourced({24, 1.5}), (std::vector<std::string>{"arrows", "frame", "checks", "smallChecks", "pins",
                                                            "noteTinted", "note", "objectIcons", "letters",
                                                            "smallRings", "bars", "circles", "headphones",
                                                            "noteTools", "velocityTools", "curveTools",
                                                            "colorWheel", "smallPlay", "toolIcons", "transport",
                                                            "zoom", "rack"}));
  // The rings are missing from the list above because neither of their inputs moved: their scale
  // is fixed at 1.0, and the control size stays 25, since 18 * 1.5 = 27 still exceeds a button
  // size of 24. The small rings follow the toggle size, which grew from 14 to 16.
  EXPECT_FLOAT_EQ(skin->colorWheel.scale, 0.95f);
}

TEST_F(SkinBitmapsTest, FileKindsMapToTheirObjectIcons) {
  skin->Rebuild({21, 1.0});
  struct Case {
    int kind, variant, icon;  // icon -1: none
  };
  // Kinds 0, 1, 2 and 4 lead to icons 1, 0, 4 and 6. Kinds 3, 5 and -1 have no icon, and a variant
  // outside 0 to 3 gives none even for a good kind.
  const Case cases[] = {{0, 1, 1}, {1, 0, 0}, {2, 2, 4}, {4, 3, 6}, {3, 1, -1}, {5, 0, -1},
                        {-1, 0, -1}, {0, 4, -1}, {1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.variant);
    // Get has to return the skin's own member and not a copy, so addresses are compared.
    // ObjectIcon is not called for -1, which would be an invalid index.
    Bitmap* expected = c.icon < 0 ? nullptr : &skin->ObjectIcon(c.icon, c.variant);
    EXPECT_EQ(skin->Get(c.kind, c.variant), expected);
  }
}

TEST_F(SkinBitmapsTest, ReleaseEmptiesMembersButKeepsTheirSources) {
  skin->Rebuild({21, 1.0});
  // The half disc is not filled by Rebuild, so it gets real pixels here to give Release something
  // to free.
  skin->halfDisc.Create({18, 36}, 32, true);
  skin->Release();
  EXPECT_TRUE(skin->halfDisc.IsEmpty());
  EXPECT_TRUE(skin->noteSheet.IsEmpty());
  // The id outlives the pixels, so the member still knows which image it stands for.
  EXPECT_EQ(skin->noteSheet.sourceId, 620u);
  EXPECT_TRUE(skin->toolIcons[5].IsEmpty());
}
