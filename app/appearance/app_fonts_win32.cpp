/*
 * Uses each recorded description as the key that decides whether a font is still current, so
 * Update can be called repeatedly at little cost.
 */
#include "app/appearance/app_fonts.h"

namespace {

constexpr FontDescription kFixedFont{9, 0, 0, L"MS Shell Dlg"};
constexpr std::int32_t kBaseHeights[] = {12, 14, 16};
constexpr const wchar_t* kBaseFaces[] = {L"Microsoft Sans Serif", L"MS Shell Dlg", L"MS Shell Dlg"};

}  // namespace

AppFonts::AppFonts() {
  descriptions_[0] = kFixedFont;
  for (std::size_t i = 1; i < kCount; ++i) {
    faces_[i] = kBaseFaces[i - 1];
    descriptions_[i] = FontDescription{kBaseHeights[i - 1], 0, kFontSizeInPixels, faces_[i]};
  }
}

void AppFonts::Make(int index) {
  fonts_[static_cast<std::size_t>(index)].Create(descriptions_[static_cast<std::size_t>(index)]);
  ++creations_;
}

void AppFonts::Update(const AppFontPlan& plan) {
  for (std::size_t i = 1; i < kCount; ++i) {
    faces_[i] = plan.faces[i - 1];
    descriptions_[i].faceName = faces_[i];
  }
  if (fonts_[0].Handle() == nullptr) Make(0);
  for (std::size_t i = 1; i < kCount; ++i) {
    const std::int32_t height = plan.heights[i - 1];
    // A new face alone does not get past this test, so ForgetHeights has to run before the Update
    // that should show it.
    if (fonts_[i].Handle() != nullptr && descriptions_[i].size == height) continue;
    // Recorded before Make, which creates the font from the description.
    descriptions_[i].size = height;
    Make(static_cast<int>(i));
  }
}

void AppFonts::ForgetHeights() {
  // Heights planned from a factor of 1 or more are at least 12, so 0 matches none of them.
  for (std::size_t i = 1; i < kCount; ++i) descriptions_[i].size = 0;
}
