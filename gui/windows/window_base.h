#pragma once
// Every top-level window and dialog of the program (windows tree): owns the
// window handle and one root widget, keeps the frame and client rectangles,
// the placement in the setup file, the show state and the window's places
// in the window manager's lists, paints the widget tree and turns window
// input into calls on the window and its widgets. GUI thread only.
//
// A window object lives before and after its window handle; without one,
// every operation skips the system calls.

#include <cstdint>
#include <string_view>

#include "core/lists/intrusive_list.h"
#include "gui/controls/control_wrapper.h"
#include "core/signals/signal.h"
#include "gui/geometry/rect.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_window.h"

class IniFile;
class OleDropTarget;
class PopupMenu;
class Painter;
class Widget;
class WindowClassRecord;
struct CursorRecord;

struct WindowListTag {};   // the manager's list of every window
struct WindowOrderTag {};  // the manager's list of windows of registered types
struct WindowClassTag {};  // the class record's windows

enum WindowFlags : std::uint32_t {
  kWindowMain = 0x1,
  kWindowMinMaxBoxes = 0x2,
  kWindowResizable = 0x4,
  kWindowTopmost = 0x8,
  kWindowPopup = 0x10,
  kWindowProjectFrame = 0x20,  // frameless when maximised, kept below the other owned windows
  kWindowAcceptsFiles = 0x40,
  kWindowGestures = 0x80,
  kWindowTouch = 0x100,
  kWindowModalDialog = 0x80000000u,
};

class WindowBase : public WidgetWindow,
                   public ListNode<WindowListTag>,
                   public ListNode<WindowOrderTag>,
                   public ListNode<WindowClassTag> {
 public:
  WindowBase(WindowClassRecord* cls, int dialogResourceId, std::uint32_t flags);
  ~WindowBase() override;
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  // Slots.
  virtual bool LoadSettings(IniFile& /*ini*/, std::string_view /*section*/) { return true; }
  virtual bool SaveSettings(IniFile& /*ini*/, std::string_view /*section*/) { return true; }
  virtual bool Show();
  virtual bool Hide();
  // Rects in client coordinates.
  virtual void PaintBackground(Painter& /*painter*/, const Rect& /*rect*/) {}
  virtual void PaintOverlay(Painter& /*painter*/, const Rect& /*rect*/) {}
  virtual void OnShown(bool /*shown*/) {}
  virtual void OnMoved() {}
  virtual void OnResized() {}
  virtual void OnFocusChanged(bool /*focused*/) {}
  virtual bool OnKey(int /*virtualKey*/, int /*keyFlags*/) { return false; }
  bool HandleCommand(int /*commandId*/) override { return false; }
  virtual void OnControlFocus(int /*controlId*/, bool /*focused*/) {}
  virtual void OnControlEvent(int /*controlId*/, WidgetEvent& /*event*/) {}
  virtual bool OnMouseButton(WidgetEvent& event);
  virtual bool OnLeftDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnLeftUp(WidgetEvent& /*event*/) { return false; }
  virtual bool OnRightDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnRightUp(WidgetEvent& /*event*/) { return false; }
  virtual bool OnMiddleDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnMiddleUp(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX1Down(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX1Up(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX2Down(WidgetEvent& /*event*/) { return false; }
  virtual bool OnX2Up(WidgetEvent& /*event*/) { return false; }
  virtual bool OnMouseMove(WidgetEvent& /*event*/) { return false; }
  virtual bool OnWheel(WidgetEvent& /*event*/) { return false; }
  virtual bool OnHWheel(WidgetEvent& /*event*/) { return false; }
  // 8 asks the widgets.
  int OnDragOver(WidgetEvent& /*event*/, bool /*drop*/, int /*allowedEffects*/) override { return 8; }
  void OnDragLeave() override {}
  virtual void OnMouseLeave() {}
  virtual void OnCancelMode() {}
  virtual bool LoadPlacement(IniFile& ini, std::string_view section);
  // Whether a window saved open comes back shown by LoadPlacement; false
  // for a window whose content is not kept in the setup file.
  virtual bool RestoresOpen() const { return true; }
  virtual bool SavePlacement(IniFile& ini, std::string_view section);
  // WM_COMMAND: menus and accelerators route the command, controls send a
  // control event.
  virtual bool OnCommand(std::uintptr_t wParam, void* control);

  // Tree and state.
  void SetRootWidget(Widget* root);
  // Brings the window forward with the keyboard focus: a shown one to the
  // top, one hidden by a screen switch after switching to its layout, any
  // other one shown.
  void Present();
  Widget* RootWidget() const { return root_; }
  void SetOpen(bool open);
  // Only the open flag: a window hidden by a screen switch reopens later.
  void MarkOpen() { open_ = true; }
  void SetFrameRect(const Rect& rect);
  void ClientToFrameRect(Rect& rect) const;
  void CenterOnMainWindow();
  void Invalidate(const Rect& rect);
  void UpdateNow() override;

  // Message handlers of the window procedure.
  void HandlePaint();
  void HandleMoved();
  void HandleSized(int sizeType);
  void HandleMouseMove(std::uintptr_t wParam, int x, int y);
  bool HandleMouseButton(unsigned message, std::uintptr_t wParam, int x, int y);
  bool HandleMouseWheel(unsigned keys, int delta, int screenX, int screenY, bool horizontal);
  bool HandleKeyMessage(int virtualKey, unsigned keystrokeFlags);
  bool HandleDialogKey(int virtualKey, unsigned keystrokeFlags);
  bool HandleSetCursor();
  void HandleCancelMode();
  // WM_CAPTURECHANGED: the system capture went to newOwner (or nowhere).
  void HandleCaptureChanged(void* newOwner);
  bool HandleMouseActivate();
  void HandleFocus(bool focused);
  // The window handle went away (WM_NCDESTROY): the bound controls are
  // unbound.
  void HandleDestroyed();
  // A window made from a dialog resource starts (WM_INITDIALOG): it takes
  // the dialog's handle and rectangles and binds its controls.
  void HandleDialogStart(void* hwnd);
  // Takes a dialog's handle and rectangles (its user data points here).
  void AdoptDialogHandle(void* hwnd);
  // A system dialog running for this window: only the handle, the dialog's
  // user data stays the system's.
  void SetForeignHandle(void* hwnd) { hwnd_ = hwnd; }
  // The rectangles a system dialog had, kept without moving anything.
  void RememberRects(const Rect& frame, const Rect& client) {
    frameRect_ = frame;
    clientRect_ = client;
  }
  // The dialog was hidden by the system (SWP_HIDEWINDOW).
  void HandleDialogHidden();
  // WM_DRAWITEM (a DRAWITEMSTRUCT): true when drawn.
  bool HandleDrawItem(void* drawItemStruct);
  // WM_NOTIFY (an NMHDR): true when handled.
  bool HandleNotify(void* header);
  // WM_CTLCOLOREDIT / WM_CTLCOLORSTATIC: the brush of an edit field with a
  // background of its own, else null (default colours).
  void* HandleControlColor(void* dc, void* control);
  // WM_GESTURE (a GESTUREINFO): true when a widget took it.
  bool HandleGesture(const void* gestureInfo);

  // Input operations.
  Widget* WidgetAt(Point clientPoint) override;
  void UpdateCursor() override;
  void UpdateHoverAtCursor();
  bool CoalesceMouseMoves(bool leftDown, Point& out);
  bool RouteCommand(int commandId);
  bool GestureAt(WidgetEvent& event);

  // Dialog controls.
  using ControlList = IntrusiveList<ControlWrapper, ControlWrapperTag>;
  ControlList& Controls() { return controls_; }
  // A control of this window or of one of its page sets, or null.
  void* FindControl(int controlId) const;
  // The control's rectangle in client coordinates; unchanged without one.
  void GetControlPosition(int controlId, Rect& rect) const;
  // Binds the unbound wrappers to the controls of the dialog (null: found
  // through FindControl), page sets first, then gives the dialog's direct
  // items the application's texts for their ids.
  void AttachControls(void* dialog);

  // Popup menus, owned by the main window: the chosen command, 0 when the
  // menu was dismissed.
  int TrackPopupMenuAt(PopupMenu& menu, Point clientPoint, unsigned extraFlags);
  int TrackPopupMenuBelow(PopupMenu& menu, const Rect& clientRect, int margin);
  // At the right edge of the anchor, vertically centred on its middle,
  // keeping clear of the anchor.
  int TrackPopupMenuBeside(PopupMenu& menu, const Rect& anchor);

  // WidgetWindow.
  bool IsWindowShown() const override { return shown_; }
  bool IsMaximized() const override { return showState_ == 3; }
  void InvalidateClient(const Rect& rect) override { Invalidate(rect); }
  void CaptureSystemMouse() override;
  void ReleaseSystemMouse() override;
  void PostRehover() override;
  void TakeSystemFocus() override;
  bool CursorClientPosition(Point& point) override;
  std::uint32_t ModifierFlags() override;
  void DiscardPendingClicks(const Rect& clientRect) override;
  Point ScreenToClient(Point screen) override;
  Point ClientToScreen(Point client) override;
  bool HasSystemWindow() const override { return hwnd_ != nullptr; }
  bool HoldsSystemCapture() const override;

  // The window of a handle, when it is one of the program's plain windows.
  static WindowBase* FromHandle(void* hwnd);

  void* Hwnd() const { return hwnd_; }
  // The shell drop target (an IDropTarget) of a window that takes files,
  // or null.
  void* DropTargetInterface() const;
  std::uint32_t Flags() const { return flags_; }
  int DialogResourceId() const { return dialogResourceId_; }
  WindowClassRecord* ClassRecord() const { return class_; }
  bool IsShown() const { return shown_; }
  bool IsOpen() const { return open_; }
  int ShowState() const { return showState_; }
  const Rect& FrameRect() const { return frameRect_; }
  const Rect& ClientRect() const { return clientRect_; }
  int ScreenNumber() const { return screenNumber_; }
  void SetScreenNumber(int screen) { screenNumber_ = screen; }
  int WindowListIndex() const { return windowListIndex_; }
  void SetWindowListIndex(int index) { windowListIndex_ = index; }
  Point LastMousePosition() const { return lastMouse_; }
  CursorRecord* cursorOverride = nullptr;
  Signal signal;

  // Guide pages: the window's own (a dialog's resource id unless one is
  // set) and the one of the element it points at now (0: none).
  // helpIdChanged is emitted whenever either changes.
  std::int32_t HelpId() const { return helpId_ != 0 ? helpId_ : dialogResourceId_; }
  std::int32_t ElementHelpId() const { return elementHelpId_; }
  void SetHelpId(std::int32_t id);
  void SetElementHelpId(std::int32_t id);
  Signal helpIdChanged;

 private:
  void CreateHandle();
  bool HideBody();
  void HandActivationOver();
  void ApplyPlacement(const Rect& normal, bool visible, bool centreOffMonitor);
  void SetFrameTextKey(IniFile& ini, std::string_view section);
  void RegisterDropTarget();
  void RevokeDropTarget();
  bool OnControlCommand(ControlWrapper& wrapper, unsigned notification, WidgetEvent& event);
  static void Rehover(void* owner);

  WindowClassRecord* class_;
  int dialogResourceId_;
  std::uint32_t flags_;
  Widget* root_ = nullptr;
  int windowListIndex_ = 0;
  int screenNumber_ = 0;
  bool creating_ = false;
  void* hwnd_ = nullptr;
  bool open_ = false;
  bool shown_ = false;
  int showState_ = 1;
  Rect frameRect_{0, 0, 32767, 32767};
  Rect clientRect_;
  CursorRecord* currentCursor_ = nullptr;
  void* updateRegion_ = nullptr;
  Point lastMouse_{-1, -1};
  SignalCallback rehover_{this, &Rehover};
  ControlList controls_;
  OleDropTarget* dropTarget_ = nullptr;
  std::uint32_t gestureStartMs_ = 0;
  Point gestureStart_;
  std::int32_t gestureStartArgument_ = 0;
  std::int32_t helpId_ = 0;
  std::int32_t elementHelpId_ = 0;
};
