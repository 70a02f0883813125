/*
 * Runs a colour dialog on a copy of the caller's colour, preferring an instance that already
 * exists over a temporary one.
 */
#include "dialogs/properties/color_chooser.h"

#include "gui/windows/common_color_dialog.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_class_record.h"

namespace {

constexpr char kColorDialogType[] = "Color Dialog";

CommonColorDialog* OpenInstance(WindowClassRecord* type) {
  if (type == nullptr) return nullptr;
  auto& windows = type->Windows();
  for (WindowBase* window = windows.First(); window != nullptr; window = windows.Next(window))
    if (auto* dialog = dynamic_cast<CommonColorDialog*>(window)) return dialog;
  return nullptr;
}

}  // namespace

bool ChooseColorFor(WindowBase& owner, ColorValue& color) {
  WindowClassRecord* type = WindowClassRecord::FindWindowType(kColorDialogType);
  CommonColorDialog* dialog = OpenInstance(type);
  // Built after the search, so the search cannot return it; it serves only when none was found.
  CommonColorDialog own(type);
  if (dialog == nullptr) dialog = &own;
  // The dialog gets the resolved colour; the caller's value stays untouched on cancel.
  dialog->color = ResolveThemeColor(color);
  if (RunModalDialog(*dialog, &owner) == 0) return false;
  color = dialog->color;
  return true;
}
