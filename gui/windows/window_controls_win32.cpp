// A window's dialog controls: binding the wrappers to their controls,
// finding controls (also on page sets), owner drawing, control commands and
// notifications turned into control events, and edit field colours.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "gui/painter/painter.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/window_base.h"

namespace {

HWND ControlHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

struct ControlTextTarget {
  HWND dialog;
  WindowApplication* application;
};

BOOL CALLBACK GiveControlText(HWND child, LPARAM param) {
  const auto& target = *reinterpret_cast<const ControlTextTarget*>(param);
  const int id = GetDlgCtrlID(child);
  if (id <= 0 || GetDlgItem(target.dialog, id) != child) return TRUE;  // only direct items
  const std::wstring text = target.application->GetControlText(id);
  if (!text.empty()) SetDlgItemTextW(target.dialog, id, text.c_str());
  return TRUE;
}

}  // namespace

void* WindowBase::FindControl(int controlId) const {
  if (hwnd_ != nullptr)
    if (HWND control = GetDlgItem(ControlHwnd(hwnd_), controlId)) return control;
  for (ControlWrapper* w = controls_.First(); w != nullptr; w = controls_.Next(w))
    if (w->Kind() == kControlPageSet)
      if (void* control = w->FindPageControl(controlId)) return control;
  return nullptr;
}

void WindowBase::GetControlPosition(int controlId, Rect& rect) const {
  void* control = FindControl(controlId);
  if (control != nullptr && hwnd_ != nullptr) ControlWrapper::RectInWindow(control, hwnd_, rect);
}

void WindowBase::AttachControls(void* dialog) {
  const auto controlOf = [&](int id) -> void* {
    return dialog != nullptr ? GetDlgItem(ControlHwnd(dialog), id) : FindControl(id);
  };
  // Page sets first: their pages hold controls of the second pass.
  for (ControlWrapper* w = controls_.First(); w != nullptr; w = controls_.Next(w))
    if (w->Kind() == kControlPageSet && !w->IsAttached()) w->Attach(controlOf(w->ControlId()));
  for (ControlWrapper* w = controls_.First(); w != nullptr; w = controls_.Next(w))
    if (w->Kind() != kControlPageSet && !w->IsAttached() && w->ControlId() != 0) w->Attach(controlOf(w->ControlId()));
  HWND texts = ControlHwnd(dialog != nullptr ? dialog : hwnd_);
  if (texts == nullptr) return;
  ControlTextTarget target{texts, &CurrentWindowApplication()};
  EnumChildWindows(texts, GiveControlText, reinterpret_cast<LPARAM>(&target));
}

void WindowBase::HandleDestroyed() {
  hwnd_ = nullptr;
  for (ControlWrapper* w = controls_.First(); w != nullptr; w = controls_.Next(w)) w->Attach(nullptr);
}

bool WindowBase::HandleDrawItem(void* drawItemStruct) {
  auto& item = *static_cast<DRAWITEMSTRUCT*>(drawItemStruct);
  ControlWrapper* wrapper = ControlWrapper::FromHandle(item.hwndItem);
  if (wrapper == nullptr) return false;
  if (item.CtlType == ODT_BUTTON) {
    if (wrapper->Kind() == kControlPushButton) return wrapper->DrawItem(&item);
    if (wrapper->Kind() != kControlOwnerDrawn) return false;
    const Rect r{item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
                 item.rcItem.bottom - item.rcItem.top};
    Painter painter;
    painter.InitBorrowed(item.hDC, nullptr);
    painter.SetWidgetRect(r);
    wrapper->Paint(painter, {0, 0, r.width, r.height});
    painter.Finish();
    return true;
  }
  if (item.CtlType == ODT_LISTBOX && item.itemID != static_cast<UINT>(-1) && wrapper->Kind() == kControlListBox)
    return wrapper->DrawItem(&item);
  return false;
}

bool WindowBase::OnCommand(std::uintptr_t wParam, void* control) {
  if (control == nullptr) return wParam < 0x20000 && RouteCommand(LOWORD(wParam));
  WidgetEvent event{kEventControlCommand, ModifierFlags()};
  ControlWrapper* wrapper = ControlWrapper::FromHandle(control);
  if (wrapper == nullptr) {
    OnControlEvent(LOWORD(wParam), event);
    // A plain click of a modal dialog's standard button (OK, Cancel, Yes,
    // No...) is left to the dialog, which ends on it.
    return (flags_ & kWindowModalDialog) == 0 || wParam < IDOK || wParam > IDCLOSE;
  }
  if (OnControlCommand(*wrapper, HIWORD(wParam), event)) OnControlEvent(wrapper->ControlId(), event);
  return true;
}

// Turns a control's notification into its control event; false when the
// notification sends none.
bool WindowBase::OnControlCommand(ControlWrapper& wrapper, unsigned notification, WidgetEvent& event) {
  const int id = wrapper.ControlId();
  switch (wrapper.Kind()) {
    case kControlOwnerDrawn:
    case kControlPushButton:
      if (notification == BN_DOUBLECLICKED) event.flags |= kEventDoubleClick;
      return notification == BN_CLICKED || notification == BN_DOUBLECLICKED;
    case kControlCheckBox:
      return notification == BN_CLICKED;
    case kControlRadioButton:
      return notification == BN_CLICKED && wrapper.IsChecked();
    case kControlEdit:
      if (notification == EN_SETFOCUS) {
        wrapper.editing = false;
        OnControlFocus(id, true);
        return false;
      }
      if (notification == EN_KILLFOCUS) {
        if (wrapper.editing) {
          wrapper.editing = false;
          if ((wrapper.Flags() & kControlNumeric) != 0) wrapper.RewriteValueText();
          WidgetEvent end{kEventEditEnded, event.flags};
          OnControlEvent(id, end);
        }
        OnControlFocus(id, false);
        return false;
      }
      if (notification == EN_CHANGE && !wrapper.settingText) {
        if (!wrapper.editing) {
          wrapper.editing = true;
          WidgetEvent begin{kEventEditBegins, event.flags};
          OnControlEvent(id, begin);
        }
        event.code = kEventEditChanged;
        return true;
      }
      return false;
    case kControlComboBox:
      return notification == CBN_SELCHANGE;
    case kControlListBox: {
      if (notification != LBN_SELCHANGE) return false;
      HWND list = ControlHwnd(wrapper.Hwnd());
      const UINT ask = (wrapper.Flags() & kControlMultiSelect) != 0 ? LB_GETCARETINDEX : LB_GETCURSEL;
      const int index = list != nullptr ? static_cast<int>(SendMessageW(list, ask, 0, 0)) : -1;
      if (index != -1 && index != wrapper.lastIndex) {
        wrapper.lastIndex = index;
        wrapper.OnSelectionChanged(index);
      }
      return true;
    }
    default:
      return false;
  }
}

bool WindowBase::HandleNotify(void* header) {
  const auto& nm = *static_cast<const NMHDR*>(header);
  if (nm.code == UDN_DELTAPOS) {
    HWND buddy = reinterpret_cast<HWND>(SendMessageW(nm.hwndFrom, UDM_GETBUDDY, 0, 0));
    ControlWrapper* edit = ControlWrapper::FromHandle(buddy);
    if (edit == nullptr || edit->Kind() != kControlEdit || (edit->Flags() & kControlNumeric) == 0) return true;
    const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
    // A field without a range (equal ends) is not held to it.
    double value = edit->Value() + delta;
    if (edit->minimum != edit->maximum) value = std::max(std::min(value, edit->maximum), edit->minimum);
    edit->SetValue(value);
    const bool wasEditing = edit->editing;
    edit->editing = true;
    const std::uint32_t flags = ModifierFlags();
    if (!wasEditing) {
      WidgetEvent begin{kEventEditBegins, flags};
      OnControlEvent(edit->ControlId(), begin);
    }
    WidgetEvent step{kEventUpDownStep, flags};
    OnControlEvent(edit->ControlId(), step);
    return true;
  }
  if (nm.code == static_cast<UINT>(TCN_SELCHANGE)) {
    ControlWrapper* tabs = ControlWrapper::FromHandle(nm.hwndFrom);
    if (tabs == nullptr || tabs->Kind() != kControlPageSet) return false;
    if (tabs->HasPages()) tabs->ShowPage(static_cast<int>(SendMessageW(nm.hwndFrom, TCM_GETCURSEL, 0, 0)));
    WidgetEvent event{kEventControlCommand, ModifierFlags()};
    OnControlEvent(tabs->ControlId(), event);
    return true;
  }
  return false;
}

void* WindowBase::HandleControlColor(void* dc, void* control) {
  ControlWrapper* wrapper = ControlWrapper::FromHandle(control);
  if (wrapper == nullptr || wrapper->Kind() != kControlEdit) return nullptr;
  void* brush = wrapper->BackgroundBrush();
  if (brush != nullptr) SetBkColor(static_cast<HDC>(dc), wrapper->BackgroundColor());
  return brush;
}
