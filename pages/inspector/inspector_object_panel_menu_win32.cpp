/*
 * Builds an object panel's menu, shows it at the panel's button and runs the chosen command on the
 * panel's track; no choice or no editor runs nothing.
 */
#include "editor/trackmenu/track_menu.h"
#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"
#include "pages/inspector/inspector_object_panel.h"
#include "pages/inspector/track_inspector.h"

void InspectorObjectPanel::ShowPanelMenu() {
  TrackInspector* inspector = Inspector();
  if (inspector == nullptr) return;
  PopupMenu menu;
  if (!inspector->BuildPanelMenu(menu, kind_)) return;
  const int chosen = MenuButton::ShowMenu(menu_, menu);
  if (chosen != 0 && inspector->Editor() != nullptr) TrackMenu::Execute(*inspector->Editor(), chosen, track_);
}
