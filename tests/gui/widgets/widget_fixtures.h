#pragma once
// Headless widget trees: a stand-in window that records what the tree asks
// of it, and widgets that log the slots called on them.

#include <string>
#include <vector>

#include "gui/widgets/widget.h"
#include "gui/widgets/widget_window.h"

struct FakeWindow : WidgetWindow {
  bool IsWindowShown() const override { return shown; }
  void InvalidateClient(const Rect& rect) override { invalidated.push_back(rect); }
  void CaptureSystemMouse() override { ++captures; }
  void ReleaseSystemMouse() override { ++releases; }
  void PostRehover() override { ++rehovers; }
  void TakeSystemFocus() override { ++systemFocusRequests; }
  bool HandleCommand(int commandId) override {
    log->push_back("window:" + std::to_string(commandId));
    return commandId == handledCommand;
  }
  bool CursorClientPosition(Point& point) override {
    point = cursor;
    return true;
  }
  std::uint32_t ModifierFlags() override { return modifiers; }
  void DiscardPendingClicks(const Rect& rect) override { discarded.push_back(rect); }

  bool shown = true;
  std::vector<Rect> invalidated;
  int captures = 0, releases = 0, rehovers = 0, systemFocusRequests = 0;
  int handledCommand = -1;
  Point cursor;
  std::uint32_t modifiers = 0;
  std::vector<Rect> discarded;
  std::vector<std::string>* log = nullptr;
};

// Logs "name:slot" for the slots the tests follow; answers true where told.
class LoggingWidget : public Widget {
 public:
  LoggingWidget(std::string name, std::vector<std::string>& log, Rect rect = {0, 0, 10, 10})
      : name_(std::move(name)), log_(log) {
    SetRect(rect);
  }

  void OnShown(bool shown) override { Log(shown ? "shown" : "hidden"); }
  void OnFocusChanged(bool focused) override { Log(focused ? "focus" : "unfocus"); }
  void OnResized() override { Log("resized"); }
  void Paint(Painter&, const Rect& clip) override { Log("paint" + Text(clip)); }
  void PaintOver(Painter&, const Rect&) override { Log("over"); }
  void OnMouseEnter(Point) override { Log("enter"); }
  void OnMouseLeave() override { Log("leave"); }
  void OnCaptureLost() override { Log("lost"); }
  void OnHoverChanged(bool hovered) override {
    Log(hovered ? "hover" : "unhover");
    Widget::OnHoverChanged(hovered);
  }
  bool OnLeftDown(WidgetEvent& e) override { return Log("leftdown", e); }
  bool OnLeftUp(WidgetEvent& e) override { return Log("leftup", e); }
  bool OnRightDown(WidgetEvent& e) override { return Log("rightdown", e); }
  bool OnX2Up(WidgetEvent& e) override { return Log("x2up", e); }
  bool OnMouseMove(WidgetEvent& e) override { return Log("move@" + std::to_string(e.x) + "," + std::to_string(e.y), e); }
  bool OnKey(int key, int) override {
    Log("key" + std::to_string(key));
    return key == takesKey;
  }
  bool HandleEvent(WidgetEvent& e) override {
    Log("event@" + std::to_string(e.x));
    return e.code == takesEvent;
  }
  bool HandleCommand(int commandId) override {
    Log("command");
    return commandId == takesCommand;
  }

  std::uint32_t takesEvent = 0;
  int takesKey = -1;
  int takesCommand = -1;
  bool takesMouse = false;

 private:
  static std::string Text(const Rect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + ")";
  }
  void Log(const std::string& what) { log_.push_back(name_ + ":" + what); }
  bool Log(const std::string& what, WidgetEvent& e) {
    Log(what + ((e.flags & kEventDoubleClick) != 0 ? "+double" : ""));
    return takesMouse;
  }

  std::string name_;
  std::vector<std::string>& log_;
};
