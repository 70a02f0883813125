// A window showing every group of the skin, in each of the program's colour
// themes, captured from the virtual display (24 bits deep) and compared
// pixel for pixel with the reference pictures beside the picture fixtures.
//
// After a deliberate change of the artwork or of how the skin is made, set
// TARVIK_SKIN_SHEETS to a folder: the test then writes the captures there as
// BMP files instead of comparing, and tests/gui/skin/sheets_to_png.py turns
// them into the new references.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "gui/controls/built_in_color_themes.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/skin/skin_digit_font.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// Window, clip, capture and reference share this size, so changing it calls for new references.
constexpr PixelSize kSheetSize{1280, 320};
constexpr int kGap = 2;

// Left to right, a new row when the next item does not fit.
class Flow {
 public:
  Flow(Painter& painter, int width) : painter_(painter), width_(width) {}

  void Place(Bitmap& bitmap, PixelSize size = {}) {
    // A width of zero, the default, means the bitmap's own size.
    if (size.width == 0) size = bitmap.Size();
    // A 21 wide item at x 1260 would end at 1281, past the limit of 1278, so it starts a new row.
    // Height is not checked: rows can run off the bottom of the sheet.
    if (x_ + size.width > width_ - kGap) NewRow();
    const Rect all{0, 0, kSheetSize.width, kSheetSize.height};
    // At its own size a bitmap is blended pixel for pixel; any other size goes through the
    // stretching call, so the sheet covers both ways of drawing.
    if (size == bitmap.Size())
      painter_.DrawBitmapAlpha({x_, y_}, bitmap, 255);
    else
      painter_.DrawBitmapStretched({x_, y_, size.width, size.height}, all, bitmap, 255);
    Advance(size);
  }
  template <std::size_t N>
  void PlaceAll(std::array<Bitmap, N>& bitmaps) {
    for (Bitmap& b : bitmaps) Place(b);
  }
  void Advance(PixelSize size) {
    x_ += size.width + kGap;
    if (size.height > rowHeight_) rowHeight_ = size.height;
  }
  void NewRow() {
    // The tallest item decides the step: a first row 21 high starts at 2 and the next at 2 + 21 +
    // 4 = 27.
    y_ += rowHeight_ + 2 * kGap;
    x_ = kGap;
    rowHeight_ = 0;
  }
  Point At() const { return {x_, y_}; }

 private:
  Painter& painter_;
  int width_;
  int x_ = kGap;
  int y_ = kGap;
  int rowHeight_ = 0;
};

// The pointers are borrowed. The window reads them on each paint, so the objects must live until
// it is destroyed.
struct Sheet {
  SkinBitmaps* skin;
  SkinDigitFont* ink;
  SkinDigitFont* boxed;
};

// The order of the calls is the layout of the picture. Adding, moving or resizing a group shifts
// what follows it, and the references then no longer match.
void PaintSheet(HDC dc, const Sheet& sheet) {
  SkinBitmaps& s = *sheet.skin;
  Painter painter;
  painter.InitBorrowed(dc, nullptr);
  const Rect all{0, 0, kSheetSize.width, kSheetSize.height};
  // The window is not erased beforehand, so this fill is what removes the previous theme. Without
  // it the blended images would pile up over the last picture.
  painter.FillSolidRect(all, ThemeColorRef(ThemePalette::kPanelBackground), all);
  Flow flow(painter, kSheetSize.width);
  flow.PlaceAll(s.dropArrow);
  for (Bitmap* b : {&s.upArrow, &s.leftArrow, &s.minimizeGlyph, &s.maximizeGlyph, &s.closeGlyph, &s.eyeIcon,
                    &s.homeIcon})
    flow.Place(*b);
  flow.PlaceAll(s.ringArcA);
  flow.PlaceAll(s.ringArcB);
  flow.PlaceAll(s.checkMark);
  flow.PlaceAll(s.smallCheckMark);
  flow.PlaceAll(s.pin);
  for (Bitmap* b : {&s.noteSheetTinted, &s.noteSheet, &s.ringArcSmallA, &s.ringArcSmallB, &s.barIcon, &s.barIconDim})
    flow.Place(*b);
  flow.PlaceAll(s.plusIcon);
  flow.PlaceAll(s.plusCircle);
  flow.PlaceAll(s.noCircle);
  flow.PlaceAll(s.headphones);
  flow.PlaceAll(s.noteTools);
  flow.PlaceAll(s.velocityTools);
  flow.PlaceAll(s.curveTools);
  flow.PlaceAll(s.playIconSmall);
  flow.Place(s.searchIconSmall);
  flow.PlaceAll(s.scrollToggles);
  for (Bitmap* b : {&s.plusTiny, &s.minusTiny, &s.halfDisc}) flow.Place(*b);
  flow.NewRow();
  flow.PlaceAll(s.objectIcons);
  flow.NewRow();
  flow.PlaceAll(s.trackLetters);
  flow.NewRow();
  // Masks and faces are placed in pairs by one index, so there must be at least as many faces as
  // masks.
  for (std::size_t i = 0; i < s.knobMasks.size(); ++i) {
    flow.Place(s.knobMasks[i]);
    flow.Place(s.knobFaces[i]);
  }
  flow.PlaceAll(s.toolbarElementIcons);
  for (Bitmap& b : s.toolIcons) flow.Place(b, {32, 32});
  flow.Place(s.colorWheel, {32, 32});
  flow.Place(s.zoomIcon, {32, 32});
  flow.NewRow();
  // The halves are whole numbers: the 67 x 128 metronome is drawn at 33 x 64.
  for (Bitmap& b : s.transportIcons) flow.Place(b, {b.width / 2, b.height / 2});
  for (Bitmap& b : s.transportIconsOwn) flow.Place(b, {b.width / 2, b.height / 2});
  // The text runs through the digits and signs, then a space, which takes the room of a 0, and a
  // letter, which takes none.
  const std::wstring digits = L"0123456789.,+-/:% 1a2";
  const Point at = flow.At();
  sheet.ink->DrawTextAt(painter, at, all, digits.data(), digits.size());
  const int inkWidth = sheet.ink->TextWidth(digits.data(), digits.size());
  flow.Advance({inkWidth, sheet.ink->Height()});
  const std::wstring clock = L"12:05";
  const Rect box{at.x + inkWidth + 8, at.y, 120, 40};
  // The boxed font composes its glyphs on the selection colour beforehand, so the box needs that
  // same colour or the glyphs would show as rectangles.
  painter.FillSolidRect(box, ThemeColorRef(ThemePalette::kSelection), all);
  sheet.boxed->DrawTextAligned(painter, box, all, kTextCenterHorizontally | kTextCenterVertically, clock.data(),
                               clock.size());
  painter.Finish();
}

LRESULT CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 1 tells Windows the background is done, as PaintSheet fills it itself.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint marks the area as painted. Without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(hwnd, &ps);
    const auto* sheet = reinterpret_cast<const Sheet*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The pointer is null until the test stores it, so an earlier paint draws nothing.
    if (sheet != nullptr) PaintSheet(dc, *sheet);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ApplyTheme(int theme) {
  // The folder is declared first and so destroyed last, after the file object that reads from it.
  tarvik_test::TempFolder folder;
  const std::wstring path = folder.Path(L"theme.ini");
  tarvik_test::WriteFileBytes(path, BuiltInColorThemeText(theme));
  IniFile file(path);
  ColorSetup setup;
  // The defaults go in before the theme text, so the theme's own entries have the last word.
  setup.SetStartupDefaults();
  setup.Load(file);
}

}  // namespace

TEST(SkinSheet, EveryGroupLooksAsItsReferenceInEachTheme) {
  // The themes go into the process-wide palette; the tests after this one
  // paint with the palette they started with.
  const ThemePalette paletteBefore = CurrentThemePalette();
  auto skin = std::make_unique<SkinBitmaps>();
  skin->Load();
  SkinDigitFont ink(skin.get());
  SkinDigitFont boxed(skin.get());
  Sheet sheet{skin.get(), &ink, &boxed};

  WNDCLASSW cls{};
  cls.lpfnWndProc = &SheetProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"TarvikSkinSheet";
  cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  RegisterClassW(&cls);
  // A popup has no frame, so client and window coordinates agree and the capture starts at the
  // sheet's corner. Topmost keeps other windows from covering it.
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, cls.lpszClassName, L"Skin", WS_POPUP, 0, 0, kSheetSize.width,
                              kSheetSize.height, nullptr, nullptr, cls.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // The pointer is stored before the window is shown, so the first visible paint finds its sheet.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&sheet));
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);

  const char* update = std::getenv("TARVIK_SKIN_SHEETS");
  for (int theme = 1; theme <= kBuiltInColorThemeCount; ++theme) {
    SCOPED_TRACE(theme);
    // The theme must be in the palette before Rebuild compares colours and before the fonts are
    // styled, or the sheet would show the previous theme's colours.
    ApplyTheme(theme);
    skin->Rebuild({21, 1.0});
    ink.SetStyle(24, ThemeColorRef(ThemePalette::kText), kNoBackground);
    boxed.SetStyle(30, ThemeColorRef(ThemePalette::kSelectionText), ThemeColorRef(ThemePalette::kSelection));
    InvalidateRect(hwnd, nullptr, FALSE);
    // UpdateWindow delivers the paint message at once and returns when it has been handled, so the
    // capture sees the finished sheet.
    UpdateWindow(hwnd);
    const std::vector<std::uint8_t> shot = CaptureRect(hwnd, {0, 0, kSheetSize.width, kSheetSize.height});
    const std::string name = "skin_sheet_" + std::to_string(theme);
    if (update != nullptr) {
      WriteShotBmp(std::string(update) + "\\" + name + ".bmp", kSheetSize, shot);
      // In this mode the picture is saved and not compared, so a run that writes sheets says
      // nothing about whether they are right.
      continue;
    }
    const ShotComparison compared = CompareWithReference(shot, kSheetSize, name + ".png");
    // Pixel counts mean something only between pictures of one size, so a mismatch ends the test
    // here.
    ASSERT_TRUE(compared.referenceMatchesSize);
    EXPECT_EQ(compared.differingPixels, 0)
        << "first at " << compared.firstDifference.x << ", " << compared.firstDifference.y;
  }
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(hwnd);
  UnregisterClassW(cls.lpszClassName, cls.hInstance);
  CurrentThemePalette() = paletteBefore;
}
