/*
 * Computes faces and heights from its arguments alone and creates no font.
 */
#include "app/appearance/app_fonts.h"

AppFontPlan PlanAppFonts(double fontScaleFactor, std::wstring_view fontName, bool vistaOrLater) {
  AppFontPlan plan;
  const double f = fontScaleFactor;
  // The casts cut toward zero and only the third height rounds to nearest: a factor of 1.5 gives
  // 18, 21 (from 21.75) and 27.
  plan.heights = {static_cast<std::int32_t>(12.0 * f), static_cast<std::int32_t>(14.5 * f),
                  static_cast<std::int32_t>(18.0 * f + 0.5)};
  for (std::size_t i = 0; i < plan.faces.size(); ++i) {
    if (!fontName.empty())
      plan.faces[i] = fontName;
    else if (vistaOrLater)
      plan.faces[i] = L"Segoe UI";
    else
      plan.faces[i] = i == 0 ? L"Microsoft Sans Serif" : L"MS Shell Dlg";
  }
  return plan;
}
