#include "core/catalogue/text_catalogue.h"

#include <gtest/gtest.h>

namespace {

class TextCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { catalogue.LoadDefaults(); }
  TextCatalogue catalogue;
};

TEST(TextCatalogueEmpty, TextsAreEmptyUntilTheDefaultsAreLoaded) {
  TextCatalogue catalogue;
  EXPECT_EQ(catalogue.Count(), 1281u);
  EXPECT_EQ(catalogue.GetText(0x8000), L"");
  catalogue.LoadDefaults();
  EXPECT_EQ(catalogue.GetText(0x8000), L"&About {}");
}

TEST_F(TextCatalogueTest, LooksUpByIdAndKey) {
  struct Case {
    const wchar_t* key;
    std::uint32_t id;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"dialog.about", 1015, L"About Tarvik"},
      {L"button.apply", 2086, L"&Apply"},
      {L"track.metermode.peakandrms", 16397, L"Peak + RMS"},
      {L"findscale.custom", 16393, L"C&ustom"},
      {L"cmd.clipboard", 0x819C, L"Clipboard"},
      {L"cmd.edit.deleteevent", 0x81B6, L"&Delete Event"},
      {L"cmd.time.ZoomLoop", 0x8252, L"Zoom Loop Range"},
      {L"cmd.fade.cross6db", 0x827A, L"-6 dB (Linear)"},
      {L"cmd.grid.128", 0x8288, L"1/128"},
      {L"cmd.fenwa.disable", 0x82AF, L"Disable Band"},
      {L"toolbar.particlezoom", 0x100D1, L"Particle Zoom"},
      {L"ambrel.swap", 0x10120, L"Swap"},
      {L"edit.SetTrackColor", 0x20069, L"Set track color"},
      {L"text.param.cc7", 0x30067, L"Volume"},
      {L"text.track.tagtracks", 0x300E7, L"Tracks"},
      {L"error.opendocument", 0x40000,
       L"Could not open the document.\n\nPlease reinstall Tarvik to recover the missing file."},
  };
  for (const Case& c : cases) {
    bool found = false;
    EXPECT_EQ(catalogue.FindId(c.key, &found), c.id) << c.key;
    EXPECT_TRUE(found) << c.key;
    EXPECT_EQ(catalogue.GetText(c.id), c.text) << c.key;
  }
}

TEST_F(TextCatalogueTest, UnknownIdsAndKeysGiveNothing) {
  EXPECT_EQ(catalogue.GetText(2253), L"");     // arrangement.monocenter.label has no default
  EXPECT_EQ(catalogue.GetText(0x30063), L"");  // nor an unnamed controller
  EXPECT_EQ(catalogue.GetText(0x12345), L"");
  EXPECT_EQ(catalogue.GetDescription(0x8000), L"");
  bool found = true;
  EXPECT_EQ(catalogue.FindId(L"CMD.TARVIK.ABOUT", &found), 0u);  // keys are case-sensitive
  EXPECT_FALSE(found);
}

TEST(TextCatalogueGlobal, GetTextGoesThroughTheApplicationsCatalogue) {
  EXPECT_EQ(GetText(0x8000), L"");
  {
    TextCatalogue catalogue;
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    EXPECT_EQ(CurrentTextCatalogue(), &catalogue);
    EXPECT_EQ(GetText(0x20000), L"Delete event");
    TextCatalogue other;  // destroying another catalogue leaves the pointer alone
  }
  EXPECT_EQ(CurrentTextCatalogue(), nullptr);
  EXPECT_EQ(GetText(0x20000), L"");
}

}  // namespace
