/*
 * Creates, shows, moves, paints and destroys a window through Win32 while mirroring its state in
 * the object. The constructor enters the manager's lists and then creates the handle, except for a
 * modal dialog, which receives its handle through HandleDialogStart. Requests such as SetFrameRect
 * go to the system, and the resulting messages refresh the cached rectangles in HandleMoved and
 * HandleSized. Two flags must be kept apart: shown_ means visible now, while open_ also covers a
 * window hidden because it belongs to another screen. LoadPlacement and SavePlacement carry both,
 * with the position, through the setup file.
 */
#include "gui/windows/window_base.h"

#include <windows.h>

#include <string>


#include "core/setup/ini_file.h"
#include "core/system/font.h"
#include "gui/painter/painter.h"
#include "gui/widgets/mouse_button_dispatch.h"
#include "gui/widgets/widget.h"
#include "gui/windows/dialog_proc.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/placement_values.h"
#include "gui/windows/window_class_record.h"
#include "gui/windows/window_manager.h"

namespace {

HWND AsHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

// RECT holds edges and Rect holds origin and size: edges 10, 20, 110, 70 become x 10, y 20, width
// 100, height 50.
Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
RECT ToRECT(const Rect& r) { return {r.x, r.y, r.Right(), r.Bottom()}; }

PixelSize PrimaryScreenSize() {
  HDC screen = GetDC(nullptr);
  const PixelSize size{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
  ReleaseDC(nullptr, screen);
  return size;
}

// On a 1920x1080 screen a 500x300 window lands at 710, 390. A window larger than the screen gets a
// negative origin, so it overhangs equally on both sides.
Rect CentredOnPrimaryScreen(PixelSize size) {
  const PixelSize screen = PrimaryScreenSize();
  return {(screen.width - size.width) / 2, (screen.height - size.height) / 2, size.width, size.height};
}

int CurrentScreenNumber() {
  WindowManager* manager = CurrentWindowManager();
  return manager != nullptr ? manager->CurrentScreen() : 0;
}

void* MainWindowHandle() {
  WindowManager* manager = CurrentWindowManager();
  return manager != nullptr && manager->mainWindow != nullptr ? manager->mainWindow->Hwnd() : nullptr;
}

}  // namespace

// The window joins the lists before its handle exists, so creation messages already find it
// registered. Virtual calls made while this constructor runs reach only WindowBase's versions,
// because the derived part is not built yet. The change signal comes last, when listeners can see
// the finished entry.
WindowBase::WindowBase(WindowClassRecord* cls, int dialogResourceId, std::uint32_t flags)
    : class_(cls), dialogResourceId_(dialogResourceId), flags_(flags) {
  updateRegion_ = CreateRectRgn(0, 0, 1, 1);
  WindowManager* manager = CurrentWindowManager();
  if (manager != nullptr) {
    if ((flags & kWindowMain) != 0) manager->mainWindow = this;
    manager->Windows().PushBack(this);
  }
  if (cls != nullptr) {
    cls->Windows().PushBack(this);
    if (cls->IsWindowType() && manager != nullptr) manager->WindowOrder().PushBack(this);
  }
  if ((flags & kWindowModalDialog) == 0) CreateHandle();
  if (cls != nullptr && manager != nullptr) manager->windowListChanged.Emit();
}

// A dialog resource takes precedence over the window class. With neither, or when the system
// refuses, hwnd_ stays null and the object goes on without a window.
void WindowBase::CreateHandle() {
  if (class_ != nullptr) class_->EnsureRegistered();
  // While this is set, HandleMoved and HandleSized still refresh the rectangles but do not call
  // OnMoved or OnResized.
  creating_ = true;
  if (dialogResourceId_ != 0) {
    HWND owner = (flags_ & kWindowMain) != 0 ? nullptr : AsHwnd(MainWindowHandle());
    hwnd_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogResourceId_), owner, &DialogProc,
                               reinterpret_cast<LPARAM>(this));
  } else if (class_ != nullptr && class_->Atom() != 0) {
    const bool main = (flags_ & kWindowMain) != 0;
    DWORD style;
    // Popup wins over main, and main over the single flags. For example, kWindowMinMaxBoxes with
    // kWindowResizable (0x6) gives caption, system menu, both boxes and a sizing border. No style
    // includes WS_VISIBLE, so the window stays hidden until it is shown explicitly.
    if ((flags_ & kWindowPopup) != 0) {
      style = WS_POPUP;
    } else if (main) {
      style = WS_OVERLAPPEDWINDOW;
    } else {
      style = WS_CAPTION | WS_SYSMENU;
      if ((flags_ & (kWindowMinMaxBoxes | kWindowProjectFrame)) != 0) style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      if ((flags_ & kWindowResizable) != 0) style |= WS_THICKFRAME;
    }
    // Every supported system is Windows 7 or later: no tool-window style.
    const DWORD exStyle = (flags_ & kWindowTopmost) != 0 ? WS_EX_TOPMOST : 0;
    // Owned windows stay above the main window in the z-order. HandActivationOver also recognises
    // the program's windows by this owner.
    HWND owner = main ? nullptr : AsHwnd(MainWindowHandle());
    hwnd_ = CreateWindowExW(exStyle, MAKEINTATOM(class_->Atom()), L"", style, 20, 20, 500, 300, owner, nullptr,
                            GetModuleHandleW(nullptr), this);
  }
  if (hwnd_ != nullptr) {
    if ((flags_ & kWindowAcceptsFiles) != 0) RegisterDropTarget();
    if ((flags_ & kWindowGestures) != 0) {
      // Pen flicks off.
      const ATOM atom = GlobalAddAtomW(L"MicrosoftTabletPenServiceProperty");
      SetPropW(AsHwnd(hwnd_), L"MicrosoftTabletPenServiceProperty", reinterpret_cast<HANDLE>(0x10000));
      if (atom != 0) GlobalDeleteAtom(atom);
    }
    WindowManager* manager = CurrentWindowManager();
    // The touch function is reached through a pointer in the manager; when that is null, the
    // window simply goes without touch registration.
    if ((flags_ & kWindowTouch) != 0 && manager != nullptr && manager->registerTouchWindow != nullptr)
      reinterpret_cast<BOOL(WINAPI*)(HWND, ULONG)>(manager->registerTouchWindow)(AsHwnd(hwnd_), 0);
  }
  creating_ = false;
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(AsHwnd(hwnd_), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The sizes of the creation messages arrived before the window was
    // attached to its handle.
    RECT r;
    if (GetWindowRect(AsHwnd(hwnd_), &r)) frameRect_ = FromRECT(r);
    if (GetClientRect(AsHwnd(hwnd_), &r)) clientRect_ = FromRECT(r);
    // The window's own device context keeps the font (CS_OWNDC).
    if (Font* font = DefaultFont(); font != nullptr && font->Handle() != nullptr && dialogResourceId_ == 0) {
      HDC dc = GetDC(AsHwnd(hwnd_));
      SelectObject(dc, static_cast<HGDIOBJ>(font->Handle()));
      ReleaseDC(AsHwnd(hwnd_), dc);
    }
  }
}

// Teardown runs from the outside in: the manager's pointers, then the visible state, the lists,
// and finally the handle. OnShown(false) sent from here reaches only WindowBase's empty version,
// so a derived class that needs it must hide the window before its own destructor ends.
WindowBase::~WindowBase() {
  WindowManager* manager = CurrentWindowManager();
  if (manager != nullptr) {
    for (WindowBase** p : {&manager->mainWindow, &manager->focusedWindow, &manager->mouseWindow,
                           &manager->rightPressWindow})
      if (*p == this) *p = nullptr;
    std::erase(manager->modalStack, this);
  }
  if (DragImage* drag = CurrentDragImage()) drag->ForgetWindow(this);
  // Hiding while the handle still exists lets HandActivationOver choose the next active window
  // instead of leaving it to the system.
  if (shown_) HideBody();
  // The root widget is only detached here, not deleted.
  if (root_ != nullptr) root_->SetWindow(nullptr);
  IntrusiveList<WindowBase, WindowListTag>::Unlink(this);
  IntrusiveList<WindowBase, WindowOrderTag>::Unlink(this);
  IntrusiveList<WindowBase, WindowClassTag>::Unlink(this);
  DeleteObject(static_cast<HGDIOBJ>(updateRegion_));
  // OLE registers a drop target by window handle, so this has to come before DestroyWindow.
  RevokeDropTarget();
  if (hwnd_ != nullptr) {
    // Messages sent while the handle goes find no object any more.
    SetWindowLongPtrW(AsHwnd(hwnd_), GWLP_USERDATA, 0);
    DestroyWindow(AsHwnd(hwnd_));
    hwnd_ = nullptr;
  }
  // Sent after the unlinking, so listeners walking the lists no longer meet this window.
  if (class_ != nullptr && manager != nullptr) manager->windowListChanged.Emit();
  rehover_.Close();
  signal.Close();
  // The wrappers stay alive, unbound from this window.
  while (ControlWrapper* w = controls_.First()) {
    if (w->IsAttached()) w->Attach(nullptr);
    w->Unlink();
  }
}

// The user data is cast unchecked, so the handle must be one whose user data this class set. Zero
// gives null, as for a window whose destructor has cleared it.
WindowBase* WindowBase::FromHandle(void* hwnd) {
  return reinterpret_cast<WindowBase*>(GetWindowLongPtrW(AsHwnd(hwnd), GWLP_USERDATA));
}

void WindowBase::HandleDialogStart(void* hwnd) {
  AdoptDialogHandle(hwnd);
  AttachControls(hwnd);
}

// Brings the object to the state CreateHandle leaves behind, for a handle made elsewhere. OnMoved
// and OnResized are not called.
void WindowBase::AdoptDialogHandle(void* hwnd) {
  hwnd_ = hwnd;
  SetWindowLongPtrW(AsHwnd(hwnd), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  RECT r;
  if (GetWindowRect(AsHwnd(hwnd), &r)) frameRect_ = FromRECT(r);
  if (GetClientRect(AsHwnd(hwnd), &r)) clientRect_ = FromRECT(r);
}

// The system has already hidden the dialog, so only the flag, the notification and the widgets
// have to follow.
void WindowBase::HandleDialogHidden() {
  open_ = false;
  OnShown(false);
  if (root_ != nullptr) root_->SetShown(false);
}

// Replaces the widget tree without deleting the old one; null leaves the window without widgets.
// Focus is read before the old root is detached, so it can pass to the new one. A shown old root
// is invalidated while still attached, so that its area gets repainted.
void WindowBase::SetRootWidget(Widget* root) {
  const bool wasFocused = root_ != nullptr && root_->IsFocused();
  if (root_ != nullptr) {
    if (root_->IsShown()) {
      root_->InvalidateAll();
      root_->SetShown(false);
    }
    root_->SetWindow(nullptr);
  }
  root_ = root;
  if (root_ == nullptr) return;
  root_->AttachToWindow(this);
  if (wasFocused) root_->SetChainFocused(true);
}

// ---------------------------------------------------------------------------
// Showing and hiding.

bool WindowBase::Show() {
  if (hwnd_ == nullptr) return false;
  if (shown_) return true;
  // No monitor touches the window, for instance after a display was unplugged, so it is centred at
  // its present size. This runs while shown_ is still false, which makes SetFrameRect move it
  // without showing it.
  if (MonitorFromWindow(AsHwnd(hwnd_), MONITOR_DEFAULTTONULL) == nullptr)
    SetFrameRect(CentredOnPrimaryScreen({frameRect_.width, frameRect_.height}));
  // ShowWindow sends messages before it returns, and their handlers must already see the window as
  // shown.
  shown_ = true;
  ShowWindow(AsHwnd(hwnd_), showState_);
  BringWindowToTop(AsHwnd(hwnd_));
  open_ = true;
  screenNumber_ = CurrentScreenNumber();
  OnShown(true);
  if (root_ != nullptr && root_->IsVisible()) root_->SetShown(true);
  return true;
}

bool WindowBase::Hide() { return HideBody(); }

void WindowBase::Present() {
  if (hwnd_ == nullptr) return;
  // Show is enough here: the three values showState_ takes (normal, minimised, maximised) all
  // activate the window.
  if (!shown_ && !open_) {
    Show();
    return;
  }
  // Open but not shown means the window belongs to another screen. The manager's screenSwitch
  // callback is preferred; SetCurrentScreen is used when none is set.
  if (!shown_) {
    WindowManager* manager = CurrentWindowManager();
    if (manager != nullptr && manager->screenSwitch)
      manager->screenSwitch(screenNumber_);
    else if (manager != nullptr)
      manager->SetCurrentScreen(screenNumber_);
  }
  BringWindowToTop(AsHwnd(hwnd_));
  SetFocus(AsHwnd(hwnd_));
}

// Does the hiding for both Hide and the destructor. A window that is not shown returns at once
// with its open flag untouched, so one waiting on another screen stays open.
bool WindowBase::HideBody() {
  if (!shown_) return true;
  // Activation moves on before the window disappears; otherwise the system would pick the next
  // active window, possibly one of another program.
  if ((flags_ & kWindowMain) == 0 && hwnd_ != nullptr && GetActiveWindow() == AsHwnd(hwnd_)) HandActivationOver();
  shown_ = false;
  if (hwnd_ != nullptr) ShowWindow(AsHwnd(hwnd_), SW_HIDE);
  open_ = false;
  OnShown(false);
  if (root_ != nullptr) root_->SetShown(false);
  return true;
}

// Focuses the nearest window of the program in z-order. The upward walk skips hidden owned windows
// and stops at the first foreign one, which starts a downward walk under the same rules. With the
// order A (owned), X (foreign), this, B (owned, hidden), C (owned), X ends the way up, B is
// skipped and C gets the focus.
void WindowBase::HandActivationOver() {
  HWND main = AsHwnd(MainWindowHandle());
  const auto ownedByMain = [main](HWND h) { return main != nullptr && GetWindow(h, GW_OWNER) == main; };
  HWND found = nullptr;
  bool forwards = false;
  for (HWND h = GetWindow(AsHwnd(hwnd_), GW_HWNDPREV); h != nullptr; h = GetWindow(h, GW_HWNDPREV)) {
    if (h == main || (ownedByMain(h) && IsWindowVisible(h))) {
      found = h;
      break;
    }
    if (!ownedByMain(h)) {
      forwards = true;
      break;
    }
  }
  if (forwards) {
    for (HWND h = GetWindow(AsHwnd(hwnd_), GW_HWNDNEXT); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
      if (h == main || (ownedByMain(h) && IsWindowVisible(h))) {
        found = h;
        break;
      }
      if (!ownedByMain(h)) break;
    }
  }
  // Also reached when the upward walk met only hidden owned windows up to the top. Without a main
  // window nothing counts as owned, and the focus is left alone.
  if (found == nullptr) found = main;
  if (found != nullptr) SetFocus(found);
}

// Updates flags, notification and widgets only, without touching shown_ or the system window.
// LoadPlacement uses it once SetWindowPlacement has changed the visibility.
void WindowBase::SetOpen(bool open) {
  open_ = open;
  if (open) screenNumber_ = CurrentScreenNumber();
  OnShown(open);
  if (root_ != nullptr) root_->SetShown(open && root_->IsVisible());
}

// ---------------------------------------------------------------------------
// Geometry.

void WindowBase::SetFrameRect(const Rect& rect) {
  if (hwnd_ == nullptr) {
    frameRect_ = rect;
    return;
  }
  // The rectangle becomes the restored position, so a maximised window stays maximised. Reading
  // the placement first preserves its other fields. frameRect_ is not written here; it follows
  // from the move and size messages.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(AsHwnd(hwnd_), &placement);
  placement.rcNormalPosition = ToRECT(rect);
  // GetWindowPlacement reports a normal show command even for a hidden window, so writing it back
  // unchanged would make the window appear.
  placement.showCmd = shown_ ? showState_ : SW_HIDE;
  SetWindowPlacement(AsHwnd(hwnd_), &placement);
}

// Grows a client rectangle by the borders and caption; a window without a handle is measured with
// a plain caption style. With 8-pixel borders and 31 pixels on top, 0, 0, 400x300 becomes -8, -31,
// 416x339.
void WindowBase::ClientToFrameRect(Rect& rect) const {
  DWORD style = WS_CHILD | WS_CAPTION;
  DWORD exStyle = 0;
  if (hwnd_ != nullptr) {
    style = static_cast<DWORD>(GetWindowLongW(AsHwnd(hwnd_), GWL_STYLE));
    exStyle = static_cast<DWORD>(GetWindowLongW(AsHwnd(hwnd_), GWL_EXSTYLE));
  }
  RECT r = ToRECT(rect);
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  rect = FromRECT(r);
}

void WindowBase::CenterOnMainWindow() {
  WindowManager* manager = CurrentWindowManager();
  const WindowBase* main = manager != nullptr ? manager->mainWindow : nullptr;
  Rect r = frameRect_;
  if (main != nullptr) {
    // With the main window at 100, 100 sized 1000x800, a 400x300 window goes to 400, 350.
    const Rect& m = main->frameRect_;
    r.x = m.x + (m.width - r.width) / 2;
    r.y = m.y + (m.height - r.height) / 2;
  } else {
    r = CentredOnPrimaryScreen({r.width, r.height});
  }
  SetFrameRect(r);
}

void WindowBase::Invalidate(const Rect& rect) {
  if (hwnd_ == nullptr || rect.IsEmpty()) return;
  const RECT r = ToRECT(rect);
  // FALSE suppresses the system's background erase, which would flicker; HandlePaint draws the
  // background itself.
  InvalidateRect(AsHwnd(hwnd_), &r, FALSE);
}

void WindowBase::UpdateNow() {
  if (hwnd_ != nullptr) UpdateWindow(AsHwnd(hwnd_));
}

void WindowBase::HandleMoved() {
  RECT r;
  if (GetWindowRect(AsHwnd(hwnd_), &r)) frameRect_ = FromRECT(r);
  if (!creating_) OnMoved();
}

void WindowBase::HandleSized(int sizeType) {
  // Other size types, sent when some other window is maximised or restored, leave the state alone.
  // For a minimised window the rectangles read below are those of the minimised window, which is
  // why SavePlacement asks for the restored position.
  if (sizeType == SIZE_MAXIMIZED)
    showState_ = SW_MAXIMIZE;
  else if (sizeType == SIZE_MINIMIZED)
    showState_ = SW_SHOWMINIMIZED;
  else if (sizeType == SIZE_RESTORED)
    showState_ = SW_SHOWNORMAL;
  RECT r;
  if (GetWindowRect(AsHwnd(hwnd_), &r)) frameRect_ = FromRECT(r);
  if (GetClientRect(AsHwnd(hwnd_), &r)) clientRect_ = FromRECT(r);
  if (!creating_) OnResized();
}

// ---------------------------------------------------------------------------
// Painting.

void WindowBase::HandlePaint() {
  HWND hwnd = AsHwnd(hwnd_);
  PAINTSTRUCT ps;
  // The region must be copied before BeginPaint, which empties the window's update region.
  const int region = GetUpdateRgn(hwnd, static_cast<HRGN>(updateRegion_), FALSE);
  if (region == ERROR || region == NULLREGION) {
    // Even with nothing to draw, the pair is needed to validate the window; otherwise WM_PAINT
    // would keep coming.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return;
  }
  HDC dc = BeginPaint(hwnd, &ps);
  Rect paint = FromRECT(ps.rcPaint);
  if (!IntersectRect(paint, {0, 0, clientRect_.width, clientRect_.height})) {
    EndPaint(hwnd, &ps);
    return;
  }
  const Rect client{0, 0, clientRect_.width, clientRect_.height};
  Painter painter;
  painter.InitBorrowed(dc, updateRegion_);
  painter.SetWidgetRect(client);
  // The back buffer is used only with a widget tree. Background, widgets and overlay are then all
  // drawn between BeginBackBuffer and EndBackBuffer, which needs the same ticket.
  const int ticket = root_ != nullptr ? painter.BeginBackBuffer(paint) : 0;
  PaintBackground(painter, paint);
  if (root_ != nullptr) {
    Rect part = paint;
    if (IntersectRect(part, root_->RectRef())) {
      // Widgets paint in their own coordinates: with the root at 10, 20, a part at 30, 50 is
      // passed on as 20, 30.
      part.x -= root_->RectRef().x;
      part.y -= root_->RectRef().y;
      root_->PaintTree(painter, part);
    }
  }
  // The tree may leave another widget's rectangle set, and the overlay draws in client
  // coordinates.
  painter.SetWidgetRect(client);
  PaintOverlay(painter, paint);
  if (root_ != nullptr) painter.EndBackBuffer(ticket);
  // The painter only borrows the device context, so it must finish before EndPaint releases it.
  painter.Finish();
  EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------
// Placement.

void WindowBase::ApplyPlacement(const Rect& normal, bool visible, bool centreOffMonitor) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(AsHwnd(hwnd_), &placement);
  RECT r = ToRECT(normal);
  // Any overlap with a monitor keeps the saved position; only a rectangle wholly outside, such as
  // one on a removed display, is centred on the primary screen.
  if (centreOffMonitor && MonitorFromRect(&r, MONITOR_DEFAULTTONULL) == nullptr)
    r = ToRECT(CentredOnPrimaryScreen({normal.width, normal.height}));
  placement.rcNormalPosition = r;
  placement.showCmd = visible ? showState_ : SW_HIDE;
  SetWindowPlacement(AsHwnd(hwnd_), &placement);
}

// Missing keys leave the current values in place. A failing LoadSettings ends the call before the
// frame state and position are read.
bool WindowBase::LoadPlacement(IniFile& ini, std::string_view section) {
  if (auto v = ini.GetValue(section, "WindowListIndex"))
    if (auto n = ParseLeadingInt(*v)) windowListIndex_ = *n;

  if ((flags_ & kWindowMain) != 0) {
    const bool wasShown = shown_;
    if (!LoadSettings(ini, section)) return false;
    if (auto v = ini.GetValue(section, "WindowFrame")) showState_ = ShowStateFromFrameText(*v);
    if (auto v = ini.GetValue(section, "WindowPos")) {
      const Rect rect = ParseWindowPos(*v).value_or(frameRect_);
      if (hwnd_ != nullptr) {
        // Set before the placement is applied, because SetWindowPlacement sends messages at once.
        // The notifications below run only if the window was hidden before.
        shown_ = true;
        ApplyPlacement(rect, true, true);
        if (!wasShown) {
          open_ = true;
          screenNumber_ = CurrentScreenNumber();
          OnShown(true);
          if (root_ != nullptr && root_->IsVisible()) root_->SetShown(true);
        }
      } else {
        frameRect_ = rect;
      }
    }
    // The main window always tries to end up shown, even with no saved position; without a handle,
    // Show makes the result false.
    return shown_ ? true : Show();
  }

  if (auto v = ini.GetValue(section, "ScreenNo"))
    if (auto n = ParseLeadingInt(*v)) screenNumber_ = *n;
  if (auto v = ini.GetValue(section, "Open")) open_ = *v == "1" && RestoresOpen();
  // With Open=1 and ScreenNo=2 while screen 1 is current, the window stays hidden but open, and
  // Present can later switch to its screen.
  const bool visible = open_ && screenNumber_ == CurrentScreenNumber();
  if (!visible) {
    // Hiding a shown window clears open_, so the flag is carried across the call.
    const bool keepOpen = open_;
    Hide();
    open_ = keepOpen;  // hidden for its screen, not closed
  }
  if (!LoadSettings(ini, section)) return false;
  if (auto v = ini.GetValue(section, "WindowFrame")) showState_ = ShowStateFromFrameText(*v);
  if (auto v = ini.GetValue(section, "WindowPos")) {
    if (const std::optional<Rect> rect = ParseWindowPos(*v)) {
      if (hwnd_ != nullptr) {
        const bool wasShown = shown_;
        shown_ = visible;
        ApplyPlacement(*rect, visible, true);
        // SetWindowPlacement has already changed the window itself, so SetOpen only has to bring
        // the flags and widgets in line. A window hidden for its screen has both values false and
        // skips this, which preserves its open flag.
        if (visible != wasShown) SetOpen(visible);
      } else {
        frameRect_ = *rect;
      }
    }
  }
  return true;
}

bool WindowBase::SavePlacement(IniFile& ini, std::string_view section) {
  const bool main = (flags_ & kWindowMain) != 0;
  ini.SetValue(section, "WindowListIndex", std::to_string(windowListIndex_));
  if (!main) ini.SetValue(section, "ScreenNo", std::to_string(screenNumber_));
  if (showState_ == SW_MAXIMIZE)
    ini.SetValue(section, "WindowFrame", "Maximized");
  else if (showState_ == SW_SHOWMINIMIZED)
    ini.SetValue(section, "WindowFrame", "Minimized");
  Rect rect = frameRect_;
  // In these states frameRect_ is the maximised or minimised frame. A window restoring to 100, 100
  // at 800x600 is saved as "100,100,800,600" even while it fills the screen.
  if (hwnd_ != nullptr && (showState_ == SW_MAXIMIZE || showState_ == SW_SHOWMINIMIZED)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(AsHwnd(hwnd_), &placement)) rect = FromRECT(placement.rcNormalPosition);
  }
  ini.SetValue(section, "WindowPos", std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
                                                    std::to_string(rect.height));
  // Either flag counts, so a window hidden on another screen is still saved as open.
  if (!main) ini.SetValue(section, "Open", shown_ || open_ ? "1" : "0");
  return SaveSettings(ini, section);
}

bool WindowBase::OnMouseButton(WidgetEvent& event) { return DispatchMouseButton(*this, event); }
