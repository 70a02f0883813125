#pragma once
// One dialog control bound to a window (windows tree): its id, kind and
// flags, the window it belongs to, its rectangle in the window's client
// coordinates and its window handle. The window's command, notification,
// drawing and colour paths dispatch to the hooks below; the kinds of
// control override the hooks of their kind. A wrapper is linked into its
// window's control list and outlives its control window.

#include <cstdint>

#include "core/lists/intrusive_list.h"
#include "gui/geometry/rect.h"

class Painter;
class WindowBase;

struct ControlWrapperTag {};

enum ControlKind : std::int32_t {
  kControlOwnerDrawn = 0,
  kControlPushButton = 1,
  kControlCheckBox = 2,
  kControlRadioButton = 3,
  kControlEdit = 4,
  kControlOther = 5,
  kControlComboBox = 6,
  kControlListBox = 7,
  kControlPageSet = 8,
};

enum ControlFlags : std::uint32_t {
  kControlDisabled = 0x1,
  kControlPressed = 0x2,         // owner-drawn buttons: the stored state of a toggle
  kControlToggle = 0x4,          // owner-drawn buttons that stay pressed
  kControlTabStop = 0x8,
  kControlCommandOnPress = 0x20,  // owner-drawn buttons: the command comes on the press
  kControlFocusRepaint = 0x40,   // list boxes: selected rows repaint on focus changes
  kControlNumeric = 0x100,       // edit fields holding a number
  kControlBuddy = 0x200,         // the next control in z-order is a buddy (an up-down)
  kControlMultiSelect = 0x400,   // list boxes with several selected rows
  kControlEndRow = 0x800,        // list boxes ending in an empty row that is never counted
  kControlForwardMoves = 0x1000,  // list boxes: mouse moves go to the window
  kControlNoTabItems = 0x2000,   // page sets switched by the program only
};

class ControlWrapper : public ListNode<ControlWrapperTag> {
 public:
  ControlWrapper(ControlKind kind, int controlId, std::uint32_t flags) : kind_(kind), id_(controlId), flags_(flags) {}
  virtual ~ControlWrapper();
  ControlWrapper(const ControlWrapper&) = delete;
  ControlWrapper& operator=(const ControlWrapper&) = delete;

  // Binds the wrapper to a control window, or unbinds it (null): the
  // control's user data points back here, its rectangle is read relative
  // to the window's client area, it is enabled from the disabled flag and
  // the tab-stop flag follows its style.
  virtual void Attach(void* hwnd);
  // Links the wrapper into the window's control list; attaches it at once
  // when the window already has its control.
  void Bind(WindowBase& window, int controlId, std::uint32_t flags);
  // Leaves the window's list (the window is going; the wrapper stays).
  void Unlink();
  // Disabling takes the pressed or checked look away first, and the focus
  // of a focused control goes to its window; a buddy repaints.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return (flags_ & kControlDisabled) == 0; }
  // The control holds the keyboard focus.
  bool HasFocus() const;
  // A key message of the control offered to the owning window first (its
  // dialog key handling in a modal dialog): true when the window took it.
  bool OfferKeyToWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  // The control's own window procedure.
  std::intptr_t CallPrevious(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  // The pressed or checked look of button kinds.
  virtual void SetChecked(bool checked) { (void)checked; }

  // Owner-drawn items: true when drawn. Owner-drawn statics (kind 0) paint
  // through Paint on a painter over the item's device context.
  virtual bool DrawItem(void* drawItemStruct) { (void)drawItemStruct; return false; }
  virtual void Paint(Painter& painter, const Rect& rect) { (void)painter; (void)rect; }
  // Radio buttons and check boxes.
  virtual bool IsChecked() const { return false; }
  // Numeric edit fields.
  virtual double Value() const { return 0.0; }
  virtual void SetValue(double value) { (void)value; }
  virtual void RewriteValueText() {}
  double minimum = 0.0;
  double maximum = 0.0;
  bool editing = false;
  bool settingText = false;  // the program writes the control's text
  // List boxes: a new current row.
  virtual void OnSelectionChanged(int index) { (void)index; }
  int lastIndex = -1;
  // Page sets (kind 8): the control of an id on one of the pages, and the
  // page of a tab shown.
  virtual void* FindPageControl(int controlId) const { (void)controlId; return nullptr; }
  virtual bool HasPages() const { return false; }
  virtual void ShowPage(int index) { (void)index; }
  // Edit fields with a background of their own: the brush (null: the
  // system's colours) and its colour.
  virtual void* BackgroundBrush() const { return nullptr; }
  virtual std::uint32_t BackgroundColor() const { return 0; }

  ControlKind Kind() const { return kind_; }
  int ControlId() const { return id_; }
  std::uint32_t Flags() const { return flags_; }
  void* Hwnd() const { return hwnd_; }
  bool IsAttached() const { return hwnd_ != nullptr; }
  WindowBase* Window() const { return window_; }
  const Rect& ControlRect() const { return rect_; }
  // The window procedure the wrapper replaced, restored when it goes.
  void* previousProc = nullptr;
  // The wrapper created the control and destroys it with itself.
  bool ownsControl = false;

  // A control's rectangle in the client coordinates of a window; false
  // (rect unchanged) when it cannot be read.
  static bool RectInWindow(void* control, void* window, Rect& rect);
  // The wrapper of a control window, or null.
  static ControlWrapper* FromHandle(void* hwnd);

 protected:
  void SetFlag(std::uint32_t flag, bool on) { flags_ = on ? flags_ | flag : flags_ & ~flag; }
  // Installs a window procedure on the control; the first one replaced is
  // kept and put back when the wrapper goes.
  void Subclass(std::intptr_t (*proc)(struct HWND__*, unsigned, std::uintptr_t, std::intptr_t));
  // The owning window's default font on the control.
  void ApplyWindowFont();

 private:
  friend class WindowBase;
  ControlKind kind_;
  int id_;
  std::uint32_t flags_;
  WindowBase* window_ = nullptr;
  Rect rect_;
  void* hwnd_ = nullptr;
};
