// The skin as the program carries it: every image at its size, the cursors
// and the icon, and the members Load and Rebuild make from them.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "gui/controls/color_arithmetic.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/skin/skin_digit_font.h"

namespace {

std::array<int, 4> Bgra(Bitmap& bitmap, int x, int y) {
  // Four bytes are read per pixel, so the bitmap must be 32 bits deep and the point inside it.
  // GetRows also makes the pixels of a themed member that has none yet.
  const std::uint8_t* p = bitmap.GetRows()[y] + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(SkinResources, EveryImageIsThereAtItsSizeWithAlpha) {
  struct Image {
    std::uint32_t first, last;
    PixelSize size;
  };
  // Both ends of a range are included: {621, 630} checks ten images.
  const Image images[] = {
      {606, 608, {32, 32}}, {612, 613, {32, 32}}, {614, 614, {30, 30}}, {616, 616, {32, 32}},
      {617, 620, {64, 64}}, {621, 630, {40, 40}}, {633, 644, {64, 64}}, {645, 648, {128, 128}},
      {651, 652, {128, 128}}, {655, 655, {67, 128}}, {656, 656, {128, 128}}, {657, 658, {34, 128}},
      {662, 662, {26, 10}}, {664, 664, {26, 10}}, {665, 666, {8, 8}}, {667, 669, {64, 64}},
      {672, 678, {64, 64}}, {680, 680, {64, 64}}, {682, 692, {64, 64}}, {694, 694, {13, 13}},
      {695, 695, {15, 15}}, {696, 696, {21, 21}}, {697, 697, {31, 31}}, {698, 698, {41, 41}},
      {699, 699, {51, 51}}, {700, 700, {13, 13}}, {705, 705, {51, 51}}, {723, 724, {64, 64}},
      {727, 730, {64, 64}}, {731, 733, {32, 32}}, {735, 737, {64, 64}}, {738, 738, {18, 36}},
      {748, 752, {64, 64}}, {780, 780, {18, 18}}, {781, 781, {26, 24}},
  };
  for (const Image& range : images) {
    for (std::uint32_t id = range.first; id <= range.last; ++id) {
      if (id == 649 || id == 650) continue;
      SCOPED_TRACE(id);
      // A new bitmap for each id keeps the size and alpha flag of the last image from hiding a
      // failed load.
      Bitmap bitmap;
      bitmap.LoadResource(id);
      EXPECT_EQ(bitmap.Size(), range.size);
      EXPECT_TRUE(bitmap.hasAlpha);
    }
  }
  // The digit glyphs: 192 high, 48 to 152 wide.
  for (std::uint32_t id = 706; id <= 722; ++id) {
    SCOPED_TRACE(id);
    Bitmap glyph;
    glyph.LoadResource(id);
    EXPECT_EQ(glyph.height, 192);
    EXPECT_GE(glyph.width, 48);
    EXPECT_LE(glyph.width, 152);
  }
}

TEST(SkinResources, CursorsAndTheProgramIconLoad) {
  // A null name gives the running executable, so the resources have to be linked into the test
  // program itself.
  HINSTANCE program = GetModuleHandleW(nullptr);
  for (int id : {502, 503, 504, 505, 506, 507, 508, 509, 512, 513, 514, 515}) {
    SCOPED_TRACE(id);
    HCURSOR cursor = static_cast<HCURSOR>(LoadImageW(program, MAKEINTRESOURCEW(id), IMAGE_CURSOR, 32, 32, 0));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that the caller must delete. The colour one is null for a
    // monochrome cursor, so both are checked before they are freed.
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_LT(info.xHotspot, 32u);
    EXPECT_LT(info.yHotspot, 32u);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    // The cursor was loaded without sharing, so it belongs to the test and is destroyed here.
    DestroyCursor(cursor);
  }
  for (int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    HICON icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(500), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
  }
}

class LoadedSkinTest : public ::testing::Test {
 protected:
  LoadedSkinTest() {
    // Plain black and white for text and selection make the expected channel values easy to work
    // out: 0 for the one, the premultiplied maximum for the other.
    ThemePalette& palette = CurrentThemePalette();
    palette.Set(ThemePalette::kButtonFace, MakeColor(150, 150, 150));
    palette.Set(ThemePalette::kText, MakeColor(0, 0, 0));
    palette.Set(ThemePalette::kSelectionText, MakeColor(255, 255, 255));
    palette.Set(ThemePalette::kSecondSelectionText, MakeColor(255, 255, 0));
    skin->Load();
  }
  std::unique_ptr<SkinBitmaps> skin = std::make_unique<SkinBitmaps>();
};

TEST_F(LoadedSkinTest, LoadMakesTheOwnColourMembersAndTheCursors) {
  for (const CursorRecord& record : skin->cursors) {
    SCOPED_TRACE(record.resourceId);
    EXPECT_NE(record.handle, nullptr);
  }
  EXPECT_EQ(skin->knobMasks[0].Size(), (PixelSize{13, 13}));
  EXPECT_EQ(skin->knobFaces[5].Size(), (PixelSize{51, 51}));
  // A mask is a disc: opaque in its centre, clear in its corners.
  EXPECT_EQ(Bgra(skin->knobMasks[3], 15, 15)[3], 255);
  EXPECT_EQ(Bgra(skin->knobMasks[3], 0, 0)[3], 0);
  EXPECT_EQ(skin->glyphImages[16].height, 192);
  // Alpha scaled by 63/256 and premultiplied: white becomes (62, 62, 62, 62).
  EXPECT_EQ(skin->halfDisc.Size(), (PixelSize{18, 36}));
  // Both steps round down: the alpha is 255 * 63 >> 8 = 62, and the colour under it is 255 * 62 >>
  // 8 = 61, so the channels end one below the alpha.
  EXPECT_EQ(Bgra(skin->halfDisc, 1, 18), (std::array<int, 4>{61, 61, 61, 62}));
  // The cursor marks keep their colours: a cell's centre is opaque, its top
  // corner clear; the playing row is green, the punching row red.
  ASSERT_EQ(skin->cursorMarks[0].Size(), (PixelSize{18, 18}));
  // The large sheet has two columns 13 wide and three rows 8 high. The pixels below take the same
  // point (6, 6) in different cells by adding 13 to x or 8 and 16 to y.
  ASSERT_EQ(skin->cursorMarks[1].Size(), (PixelSize{26, 24}));
  Bitmap& large = skin->cursorMarks[1];
  EXPECT_EQ(Bgra(large, 6, 6)[3], 255);
  EXPECT_EQ(Bgra(large, 0, 0)[3], 0);
  const std::array<int, 4> playing = Bgra(large, 6, 8 + 6), punching = Bgra(large, 6, 16 + 6);
  EXPECT_GT(playing[1], playing[2]);
  EXPECT_GT(punching[2], punching[1]);
  // The hovered column is lighter than the normal one.
  EXPECT_GT(Bgra(large, 13 + 6, 6)[1], Bgra(large, 6, 6)[1]);

  struct Element {
    int index;
    PixelSize size;
  };
  const Element elements[] = {{0, {18, 18}}, {11, {18, 18}}, {12, {12, 12}}, {18, {9, 18}}, {19, {4, 18}},
                              {20, {4, 18}}};
  for (const Element& e : elements) {
    SCOPED_TRACE(e.index);
    Bitmap& icon = skin->toolbarElementIcons[static_cast<std::size_t>(e.index)];
    EXPECT_EQ(icon.Size(), e.size);
  }
  // Masks: black, the shape in the alpha.
  Bitmap& play = skin->toolbarElementIcons[15];
  EXPECT_EQ(Bgra(play, 9, 9)[0], 0);
  EXPECT_GT(Bgra(play, 9, 9)[3], 200);
}

TEST_F(LoadedSkinTest, DropArrowsTakeTheTextAndSelectionColoursAndRecolourAlone) {
  skin->Rebuild({21, 1.0});
  Bitmap& dark = skin->dropArrow[0];
  Bitmap& light = skin->dropArrow[1];
  // The width of 8 is the drop arrow size at interface scale 1.0.
  ASSERT_EQ(dark.Size(), (PixelSize{8, 6}));
  ASSERT_EQ(light.Size(), (PixelSize{8, 6}));
  // The triangle's middle, alpha at most 95/256 of opaque.
  const std::array<int, 4> ink = Bgra(light, 4, 3);
  EXPECT_GT(ink[3], 60);
  EXPECT_LE(ink[3], 95);
  // White ink is premultiplied, so at alpha 95 a channel holds 255 * 95 >> 8 = 94.
  EXPECT_EQ(ink[0], 255 * ink[3] >> 8);
  // Both arrows share one shape, so the black one has the same alpha and no colour.
  EXPECT_EQ(Bgra(dark, 4, 3), (std::array<int, 4>{0, 0, 0, ink[3]}));

  CurrentThemePalette().Set(ThemePalette::kSelectionText, MakeColor(0, 0, 255));
  // The address is kept to show that a changed colour reuses the pixel buffer; a new allocation
  // would leave earlier pointers dangling.
  const std::uint8_t* pixels = light.pixels;
  skin->Rebuild({21, 1.0});
  EXPECT_EQ(light.pixels, pixels);  // recoloured in place
  // The new colour is blue, which is the first byte. The alpha must still be the one read before
  // the change, so recolouring may not fade the shape.
  EXPECT_EQ(Bgra(light, 4, 3), (std::array<int, 4>{255 * ink[3] >> 8, 0, 0, ink[3]}));
}

TEST_F(LoadedSkinTest, ThemedMembersRealiseInTheirTintOnFirstUse) {
  skin->Rebuild({21, 1.0});
  Bitmap& red = skin->ObjectIcon(8, 2);
  // Rebuild only notes what the member should look like. The image is made by the GetRows call on
  // the next line.
  EXPECT_EQ(red.handle, nullptr);
  ASSERT_NE(red.GetRows(), nullptr);
  EXPECT_EQ(red.Size(), (PixelSize{21, 21}));
  int inked = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      const std::array<int, 4> p = Bgra(red, x, y);
      // Fainter edge pixels are left out; the check is about the solid part of the shape.
      if (p[3] < 200) continue;
      ++inked;
      EXPECT_EQ(p[0], 0);
      // Red carries the premultiplied maximum: 254 at alpha 255.
      EXPECT_EQ(p[2], 255 * p[3] >> 8);
    }
  // Without this count an empty image would pass, as the checks in the loop would not run.
  EXPECT_GT(inked, 20);

  // The digit font cuts its glyphs from the loaded images.
  SkinDigitFont font(skin.get());
  font.SetStyle(24, ThemeColorRef(ThemePalette::kText), kNoBackground);
  const std::wstring text = L"12:05";
  // Four digits 120 wide and a colon 48 wide, cut from 192 high to 24, give 4 * 15 + 6 = 66.
  EXPECT_EQ(font.TextWidth(text.data(), text.size()), 4 * (24 * 120 / 192) + 24 * 48 / 192);
}
