#pragma once
// Internal drags without a system: a desktop that records the image's
// moves, the cursor and the capture and places the pointer where the test
// says, windows at screen rectangles with a widget tree, and widgets that
// log the drag queries they answer.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/widget.h"
#include "gui/widgets/widget_tree_input.h"
#include "gui/windows/drag_desktop.h"
#include "gui/windows/drag_image.h"
#include "tests/gui/widgets/widget_fixtures.h"

using DragLog = std::vector<std::string>;

class RecordingDragDesktop : public DragDesktop {
 public:
  RecordingDragDesktop() { SetDragDesktop(this); }
  ~RecordingDragDesktop() override { SetDragDesktop(nullptr); }

  void* CreateImage(const std::wstring& text, const Bitmap*, PixelSize& size) override {
    if (!makesImages) return nullptr;
    texts.push_back(text);
    size = imageSize;
    ++imagesMade;
    return &imageToken;
  }
  void DestroyImage(void* image) override {
    if (image != nullptr) ++imagesDestroyed;
  }
  bool BeginImageDrag(void*, Point hot) override {
    hotSpot = hot;
    ++imageDrags;
    return true;
  }
  void EndImageDrag() override { ++imageDragEnds; }
  bool ShowImage(Point screen) override {
    imageShown = true;
    imageAt = screen;
    return true;
  }
  void MoveImage(Point screen) override { imageAt = screen; }
  void HideImage() override { imageShown = false; }
  bool PaintingOverwritesImage() override { return drawsOnTheDesktop; }
  bool CursorPosition(Point& screen) override {
    screen = pointer;
    return true;
  }
  WidgetWindow* WindowAt(Point screen) override;
  PixelSize DragRectangle() override { return {4, 4}; }
  void SetCursor(void* cursor) override { cursorShown = cursor; }
  std::uint32_t Modifiers() override { return modifiers; }

  struct Placed {
    WidgetWindow* window;
    Rect client;  // on the screen
  };
  std::vector<Placed> windows;
  bool makesImages = true;
  bool drawsOnTheDesktop = true;
  PixelSize imageSize{40, 20};
  int imageToken = 0;
  std::vector<std::wstring> texts;
  int imagesMade = 0, imagesDestroyed = 0, imageDrags = 0, imageDragEnds = 0;
  bool imageShown = false;
  Point imageAt{-1, -1};
  Point hotSpot;
  Point pointer;
  void* cursorShown = nullptr;
  std::uint32_t modifiers = 0;
};

// A window whose client area lies at a place on the screen; it answers
// drags itself or (8) leaves them to its widgets.
class DragTestWindow : public FakeWindow {
 public:
  DragTestWindow(std::string name, DragLog& log, RecordingDragDesktop& desktop, Rect client)
      : name_(std::move(name)), log_(log), client_(client) {
    desktop.windows.push_back({this, client});
  }

  int OnDragOver(WidgetEvent&, bool drop, int) override {
    if (answer != kDragAskWidgets) log_.push_back(name_ + (drop ? ":drop" : ":over"));
    return answer;
  }
  void OnDragLeave() override { log_.push_back(name_ + ":leave"); }
  Widget* WidgetAt(Point clientPoint) override { return ::WidgetAt(root, clientPoint); }
  Point ScreenToClient(Point s) override { return {s.x - client_.x, s.y - client_.y}; }
  Point ClientToScreen(Point c) override { return {c.x + client_.x, c.y + client_.y}; }
  bool HoldsSystemCapture() const override { return holdsCapture; }
  void CaptureSystemMouse() override {
    FakeWindow::CaptureSystemMouse();
    holdsCapture = true;
  }
  void ReleaseSystemMouse() override {
    FakeWindow::ReleaseSystemMouse();
    holdsCapture = false;
  }
  void UpdateCursor() override { ++cursorUpdates; }

  Widget* root = nullptr;
  int answer = kDragAskWidgets;
  bool holdsCapture = false;
  int cursorUpdates = 0;

 private:
  std::string name_;
  DragLog& log_;
  Rect client_;
};

inline WidgetWindow* RecordingDragDesktop::WindowAt(Point screen) {
  for (const Placed& p : windows)
    if (screen.x >= p.client.x && screen.x < p.client.Right() && screen.y >= p.client.y && screen.y < p.client.Bottom())
      return p.window;
  return nullptr;
}

// Logs "name:over@x,y", "name:drop@x,y" (own coordinates) and "name:leave".
class DragTargetWidget : public Widget {
 public:
  DragTargetWidget(std::string name, DragLog& log, Rect rect, int answer)
      : answer(answer), name_(std::move(name)), log_(log) {
    SetRect(rect);
  }
  int OnDragOver(WidgetEvent& e, bool drop, int allowed) override {
    log_.push_back(name_ + (drop ? ":drop@" : ":over@") + std::to_string(e.x) + "," + std::to_string(e.y));
    lastFlags = e.flags;
    lastAllowed = allowed;
    return (answer == kDragCopy && (e.flags & kEventCtrl) == 0) ? kDragMove : answer;
  }
  void OnDragLeave() override { log_.push_back(name_ + ":leave"); }

  // Copy answers copy only while Ctrl is held, move otherwise.
  int answer;
  std::uint32_t lastFlags = 0;
  int lastAllowed = 0;

 private:
  std::string name_;
  DragLog& log_;
};
