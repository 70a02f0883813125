/*
 * Runs the buttons of the menu bar. OnResized gathers the measures from the frame's environment,
 * lets PlanMenuBar compute the places and attaches or detaches the window buttons. HandleEvent
 * turns a click into a frame or window action or into ShowMenu, which runs a popup and routes the
 * chosen command. The frame is looked up through the parent chain at each use, so the panel stores
 * no pointer to it.
 */
#include "pages/frame/menu_bar_panel.h"

#include <string>

#include "core/catalogue/text_catalogue.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/window_application.h"
#include "pages/frame/frame_menus.h"
#include "pages/frame/menu_bar_layout.h"
#include "pages/frame/project_window_frame.h"

namespace {

// In the order of the Button enum, since one index picks both the id and the entry of buttons_.
constexpr std::int32_t kIds[MenuBarPanel::kButtonCount] = {
    MenuBarPanel::kProductMenu, MenuBarPanel::kSetupMenu, MenuBarPanel::kWindowMenu, MenuBarPanel::kAutoHide,
    MenuBarPanel::kMinimize,    MenuBarPanel::kRestore,   MenuBarPanel::kClose};
// The catalogue's label texts of the three menu buttons (app.*menu.label).
constexpr std::uint32_t kLabelIds[3] = {65538, 65540, 65542};
constexpr std::int32_t kImageFace = 5;

std::int32_t Measured(const FrameEnvironment* env, const std::wstring& text) {
  return env != nullptr && env->textWidth ? env->textWidth(text) : 0;
}

}  // namespace

MenuBarPanel::MenuBarPanel() {
  for (int i = 0; i < 3; ++i) {
    buttons_[static_cast<std::size_t>(i)].InitWithLabel(kIds[i], GetText(kLabelIds[i]), this);
    buttons_[static_cast<std::size_t>(i)].image = nullptr;
  }
  SkinBitmaps& skin = ProgramSkin();
  Bitmap* images[4] = {&skin.pin[0], &skin.minimizeGlyph, &skin.maximizeGlyph, &skin.closeGlyph};
  // These buttons get no parent here, so they stay out of the bar until OnResized finds the window
  // maximised.
  for (int i = kAutoHideButton; i < kButtonCount; ++i) {
    ButtonControl& button = buttons_[static_cast<std::size_t>(i)];
    button.id = kIds[i];
    button.SetFaceKind(kImageFace);
    button.image = images[i - kAutoHideButton];
  }
}

MenuBarPanel::~MenuBarPanel() {
  // Taken off the panel while both still exist: the array is destroyed before the Widget base.
  for (int i = kButtonCount - 1; i >= 0; --i) buttons_[static_cast<std::size_t>(i)].Detach();
}

void MenuBarPanel::ShowAutoHide(bool on) {
  ButtonControl& button = buttons_[kAutoHideButton];
  Bitmap* image = &ProgramSkin().pin[on ? 1 : 0];
  // An unchanged image needs no repaint.
  if (button.image == image) return;
  button.image = image;
  button.InvalidateAll();
}

void MenuBarPanel::OnResized() {
  ProjectWindowFrame* frame = FindProjectWindowFrame(this);
  // Null while the panel hangs outside a frame; the defaults of MenuBarLayoutInput then stand and
  // the labels measure 0.
  const FrameEnvironment* env = frame != nullptr ? &frame->Environment() : nullptr;
  MenuBarLayoutInput in;
  in.width = RectRef().width;
  in.height = RectRef().height;
  if (env != nullptr && env->buttonSize) in.buttonSize = env->buttonSize();
  // Integer arithmetic: 21 * 5 / 18 gives 5. ProjectWindowFrame uses the same formula for its own
  // gap, so change both together.
  in.gap = in.buttonSize * 5 / 18;
  if (env != nullptr && env->textPadding) in.textPadding = env->textPadding();
  for (int i = 0; i < 3; ++i)
    in.labelWidths[static_cast<std::size_t>(i)] = Measured(env, GetText(kLabelIds[i]));
  in.maximized = frame != nullptr && frame->IsMaximized();
  const MenuBarLayout plan = PlanMenuBar(in);

  const std::int32_t half = in.buttonSize / 2;
  for (int i = 0; i < 3; ++i) {
    ButtonControl& button = buttons_[static_cast<std::size_t>(i)];
    // Drawn in the font the labels were measured in.
    if (env != nullptr) button.font = env->font;
    if (button.contentInsets[0] != half || button.contentInsets[2] != half) {
      button.SetHorizontalPadding(half, half);
      button.InvalidateAll();
    }
    button.SetFaceRect(plan.menus[static_cast<std::size_t>(i)].face, plan.menus[static_cast<std::size_t>(i)].bound);
  }
  if (plan.windowButtons) {
    for (int i = 0; i < 4; ++i) {
      const MenuBarButtonPlace& place = plan.window[static_cast<std::size_t>(i)];
      buttons_[static_cast<std::size_t>(kAutoHideButton + i)].SetFaceRect(place.face, place.bound);
    }
    // The four buttons come and go together, so the close button's parent can answer for all of
    // them. Their rectangles are already set when they join the bar.
    if (!WindowButtonsShown())
      for (int i = kAutoHideButton; i < kButtonCount; ++i) buttons_[static_cast<std::size_t>(i)].SetParent(this);
  } else if (WindowButtonsShown()) {
    for (int i = kAutoHideButton; i < kButtonCount; ++i) buttons_[static_cast<std::size_t>(i)].Detach();
  }
}

bool MenuBarPanel::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  if (!click && !press) return false;
  // Only the click acts; a press is just reported as handled. Left and right buttons do the same.
  if (press) return true;
  ProjectWindowFrame* frame = FindProjectWindowFrame(this);
  if (frame == nullptr) return true;
  const Widget* sender = reinterpret_cast<const Widget*>(event.data1);
  if (sender == nullptr) return true;
  const FrameEnvironment& env = frame->Environment();
  switch (sender->id) {
    case kProductMenu:
    case kSetupMenu:
    case kWindowMenu: ShowMenu(sender->id); break;
    case kAutoHide: frame->SetAutoHideMenuBar(!frame->Settings().autoHideMenuBar); break;
    case kMinimize:
      if (env.minimizeWindow) env.minimizeWindow();
      break;
    case kRestore:
      if (env.restoreWindow) env.restoreWindow();
      break;
    case kClose:
      if (env.closeWindow) env.closeWindow();
      break;
    default: break;
  }
  return true;
}

void MenuBarPanel::ShowMenu(std::int32_t menuId) {
  int index = menuId == kProductMenu ? 0 : menuId == kSetupMenu ? 1 : menuId == kWindowMenu ? 2 : -1;
  if (index < 0) return;
  ProjectWindowFrame* frame = FindProjectWindowFrame(this);
  if (frame == nullptr) return;
  const FrameEnvironment& env = frame->Environment();
  FrameMenuState state;
  std::wstring about = CurrentWindowApplication().GetMenuText(32768);
  // The catalogue's text steps in when the application gives none. Just the first {} is then
  // replaced, and a text without one stays as it is.
  if (about.empty()) about = GetText(32768);
  if (const std::size_t at = about.find(L"{}"); at != std::wstring::npos) about.replace(at, 2, L"Tarvik");
  state.aboutText = about;
  state.linkProjectWindows = env.linkProjectWindows ? env.linkProjectWindows() : false;
  state.currentScreen = env.currentScreen ? env.currentScreen() : 0;
  // Brings a hidden bar into view before the popup opens at its button, and stops the tick so that
  // the bar can't hide while the menu runs.
  frame->HoldMenuBar();
  const int chosen = RunFrameMenu(buttons_[static_cast<std::size_t>(index)], menuId, state);
  frame->ReleaseMenuBar();
  // Routed after the release, so the command starts with the bar back under auto-hide control.
  if (chosen != 0) RouteCommand(chosen);
}
