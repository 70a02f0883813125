#pragma once
// The guide as a view: a header with the lock button above a scrolling
// markdown page. While it is shown it follows the user: the page of the
// highlighted menu item, else of the topmost modal dialog that has one,
// else of the widget under the mouse pointer or its nearest ancestor with a
// page. Locked, it keeps its page. It fills the help window and serves as
// the project window's help sidebar.

#include <cstdint>

#include "app/guide/markdown_view.h"
#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/scrolling/scroll_pane.h"
#include "gui/widgets/widget.h"

class GuideLook;
class GuidePageSources;
class GuideView;

// The strip above the page: tiled with the texture, holding the lock
// button, whose clicks lock and unlock the view.
class GuideHeaderPanel : public Widget {
 public:
  explicit GuideHeaderPanel(GuideView& view) : view_(view) {}
  bool HandleEvent(WidgetEvent& event) override;
  void Paint(Painter& painter, const Rect& clip) override;

 private:
  GuideView& view_;
};

class GuideView : public Widget {
 public:
  // The page shown while the catalogue has no guide.
  static constexpr std::wstring_view kNotLoadedPage =
      L"### Tarvik guide not loaded.\n\nPlease check the guide file setting on the Appearance page in the "
      L"Preferences dialog.";

  GuideView(GuideLook& look, GuidePageSources& sources);
  ~GuideView() override;

  void OnShown(bool shown) override;
  void OnResized() override;
  bool HandleEvent(WidgetEvent& event) override;
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOver(Painter& painter, const Rect& clip) override;

  // Shows the page of what the user deals with now, unless locked.
  void Refresh();
  void SetLocked(bool locked);
  // Shows the page of an id and locks the view on it, so that it stays
  // while the user reads; false (nothing changes) when the id has no page.
  bool ShowTopic(std::int32_t id);
  bool IsLocked() const { return markdown_.locked; }
  // F1 help: the page of what has the keyboard focus, whether or not the
  // view is locked: the topmost modal dialog's element or its own page,
  // else the focused widget or its nearest ancestor with a page. False
  // (nothing changes) when none has one.
  bool ShowContextTopic(Widget* focused);

  std::int32_t LastShownId() const { return lastShownId_; }
  MarkdownView& Markdown() { return markdown_; }
  ScrollPane& Pane() { return pane_; }
  GuideHeaderPanel& Header() { return header_; }
  ButtonControl& LockButton() { return lockButton_; }
  GuideLook& Look() const { return look_; }

 private:
  static void RefreshThunk(void* self) { static_cast<GuideView*>(self)->Refresh(); }
  static void RelayoutThunk(void* self) { static_cast<GuideView*>(self)->OnResized(); }

  void Show(std::int32_t id, const std::wstring& page);
  // True when the search is over: the page is the one shown, or a new one
  // was taken.
  bool TryPage(std::int32_t id, bool removeAccelerators);
  void Disconnect();
  void PlaceLockButton();
  void LayoutPage();

  GuideLook& look_;
  GuidePageSources& sources_;
  GuideHeaderPanel header_;
  ButtonControl lockButton_;
  ScrollPane pane_;
  MarkdownView markdown_;
  std::int32_t lastShownId_ = 0;
  std::int32_t lockRoundness_ = -1;
  std::int32_t lockCornerRadius_ = -1;
  SignalCallback refresh_{this, &RefreshThunk};
  SignalCallback relayout_{this, &RelayoutThunk};
};
