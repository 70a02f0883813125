// Which page the guide view shows: the highlighted menu item first, else
// the topmost modal dialog with a page, else the hovered widget or its
// nearest ancestor with one; the lock, the page shown without a guide, the
// reactions while shown and hidden, and the view's own layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/guide/guide_view.h"
#include "core/signals/signal_queue.h"
#include "tests/app/guide/guide_fakes.h"

namespace {

class GuideViewFollow : public ::testing::Test {
 protected:
  GuideViewFollow() {
    sources.pages = {{5, L"#### Menu five\n\nWhat five does."},
                     {8, L"#### Panel eight\n\nThe panel."},
                     {9, L"#### Button nine\n\nThe button."},
                     {30, L"#### Dialog thirty\n\nThe dialog."},
                     {41, L"#### Field forty-one\n\nThe field."}};
    panel.id = 8;
    middle.id = 7;  // no page
    button.id = 0;
    middle.SetParent(&panel);
    button.SetParent(&middle);
    root.SetRect({0, 0, 400, 300});
    root.SetShown(true);
  }
  ~GuideViewFollow() override { view.Detach(); }

  void ShowView() {
    view.SetParent(&root);
    view.SetRect({0, 0, 400, 300});
  }
  std::wstring Shown() const {
    const auto& elements = const_cast<GuideView&>(view).Markdown().Elements();
    return elements.empty() ? std::wstring() : elements.front().text;
  }
  void Deliver() { SignalQueue::DeliverPending(); }

  FixedGuideLook look;
  ScriptedGuideSources sources;
  Widget root, panel, middle, button;
  GuideView view{look, sources};
};

TEST_F(GuideViewFollow, HoveredWidgetGivesItsNearestPage) {
  sources.hovered = &button;
  ShowView();
  EXPECT_EQ(Shown(), L"Panel eight") << "id 0 skipped, id 7 without a page passed over";
  EXPECT_EQ(view.LastShownId(), 8);
  ASSERT_FALSE(sources.requests.empty());
  EXPECT_FALSE(sources.requests.back().removeAccelerators);

  // Nothing with a page under the pointer: the page stays.
  Widget stray;
  sources.hovered = &stray;
  sources.hoverChanged.Emit();
  Deliver();
  EXPECT_EQ(Shown(), L"Panel eight");

  // The same element again is not asked for.
  sources.hovered = &panel;
  sources.requests.clear();
  view.Refresh();
  EXPECT_TRUE(sources.requests.empty());
}

TEST_F(GuideViewFollow, MenuItemComesFirstWithoutAccelerators) {
  sources.hovered = &panel;
  sources.menuCommand = 5;
  sources.dialogs = {{30, 0, nullptr}};
  ShowView();
  EXPECT_EQ(Shown(), L"Menu five");
  ASSERT_EQ(sources.requests.size(), 1u);
  EXPECT_TRUE(sources.requests[0].removeAccelerators);

  sources.menuCommand = 0;
  sources.menuSelectionChanged.Emit();
  Deliver();
  EXPECT_EQ(Shown(), L"Dialog thirty") << "with the menu closed the dialog's page";
}

TEST_F(GuideViewFollow, ModalDialogsFromTheTopDown) {
  Signal topChanged, lowerChanged;
  sources.hovered = &panel;  // ignored while dialogs run
  // The topmost has no ids; the next points at an element without a page
  // (its own page is not tried); the lowest points at a field with one.
  sources.dialogs = {{0, 0, &topChanged}, {30, 77, &lowerChanged}, {12, 41, nullptr}};
  ShowView();
  EXPECT_EQ(Shown(), L"Field forty-one");

  // Each dialog passed on the way down now wakes the view.
  sources.dialogs = {{0, 0, &topChanged}, {30, 0, &lowerChanged}, {12, 41, nullptr}};
  lowerChanged.Emit();
  Deliver();
  EXPECT_EQ(Shown(), L"Dialog thirty");
  sources.dialogs[0].elementHelpId = 9;
  topChanged.Emit();
  Deliver();
  EXPECT_EQ(Shown(), L"Button nine");
}

TEST_F(GuideViewFollow, LockKeepsThePageUntilReleased) {
  sources.menuCommand = 5;
  ShowView();
  view.SetLocked(true);
  EXPECT_TRUE(view.LockButton().IsHighlighted());
  sources.menuCommand = 0;
  sources.hovered = &panel;
  sources.menuSelectionChanged.Emit();
  Deliver();
  EXPECT_EQ(Shown(), L"Menu five");

  view.SetLocked(false);
  EXPECT_FALSE(view.LockButton().IsHighlighted());
  EXPECT_EQ(Shown(), L"Panel eight") << "unlocking follows again at once";
}

TEST_F(GuideViewFollow, ATopicAskedForIsShownAndKept) {
  ShowView();
  EXPECT_TRUE(view.ShowTopic(30));
  EXPECT_EQ(Shown(), L"Dialog thirty");
  EXPECT_TRUE(view.IsLocked()) << "it stays while the user reads it";
  sources.hovered = &panel;
  sources.hoverChanged.Emit();
  Deliver();
  EXPECT_EQ(Shown(), L"Dialog thirty");

  EXPECT_FALSE(view.ShowTopic(7)) << "no page";
  EXPECT_EQ(Shown(), L"Dialog thirty");
  sources.hasGuide = false;
  EXPECT_FALSE(view.ShowTopic(5));
}

TEST_F(GuideViewFollow, ContextTopicIsTheFocusedElementsEvenWhenLocked) {
  sources.hovered = &panel;
  ShowView();
  view.ShowTopic(5);
  Widget stray;
  button.id = 9;
  struct Case {
    std::vector<ModalHelp> dialogs;
    Widget* focused;
    bool shown;
    const wchar_t* page;
  } cases[] = {
      {{}, &button, true, L"Button nine"},
      {{}, &middle, true, L"Panel eight"},  // 7 has no page: its parent's
      {{{30, 0, nullptr}}, &button, true, L"Dialog thirty"},
      {{{30, 41, nullptr}}, &button, true, L"Field forty-one"},
      {{}, &stray, false, L"Field forty-one"},  // nothing with a page: kept
      {{}, nullptr, false, L"Field forty-one"},
  };
  for (const Case& c : cases) {
    sources.dialogs = c.dialogs;
    EXPECT_EQ(view.ShowContextTopic(c.focused), c.shown) << c.page;
    EXPECT_EQ(Shown(), c.page);
    EXPECT_TRUE(view.IsLocked()) << "the lock is the caller's";
  }
  sources.hasGuide = false;
  sources.dialogs.clear();
  EXPECT_FALSE(view.ShowContextTopic(&button));
}

TEST_F(GuideViewFollow, LockButtonClicksToggleAndButtonEventsStop) {
  ShowView();
  const auto send = [&](std::uint32_t code, Widget& from) {
    WidgetEvent event{code, 0, 0, 0, reinterpret_cast<std::uintptr_t>(&view.LockButton()), 0.0};
    return from.SendEvent(event);
  };
  EXPECT_TRUE(send(kEventControlClicked, view.LockButton()));
  EXPECT_TRUE(view.IsLocked());
  EXPECT_TRUE(send(kEventControlRightClicked, view.LockButton()));
  EXPECT_FALSE(view.IsLocked());
  for (std::uint32_t code : {kEventControlPressed, kEventControlRightPressed}) {
    EXPECT_TRUE(send(code, view.LockButton()));
    EXPECT_FALSE(view.IsLocked()) << "a press alone does not lock";
  }
  // Button events from the page do not reach the window either.
  EXPECT_TRUE(send(kEventControlClicked, view.Markdown()));
  EXPECT_FALSE(view.IsLocked());
}

TEST_F(GuideViewFollow, WithoutAGuideTheNotLoadedPage) {
  sources.hasGuide = false;
  sources.hovered = &panel;
  // Sized before it is shown, as a window's view is: the page is laid out
  // at once, not only at the next resize.
  view.SetRect({0, 0, 400, 300});
  view.SetParent(&root);
  const auto& elements = view.Markdown().Elements();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].kind, MarkdownKind::kHeading);
  EXPECT_EQ(elements[0].level, 3);
  EXPECT_EQ(elements[0].text, L"Tarvik guide not loaded.");
  EXPECT_EQ(elements[1].text,
            L"Please check the guide file setting on the Appearance page in the Preferences dialog.");
  EXPECT_GT(elements[1].y, elements[0].y);
  EXPECT_GT(elements[1].height, 0);
  sources.hoverChanged.Emit();
  Deliver();
  EXPECT_TRUE(sources.requests.empty()) << "nothing follows the user";
}

TEST_F(GuideViewFollow, HiddenViewNoLongerListens) {
  sources.hovered = &panel;
  ShowView();
  root.SetShown(false);
  sources.hovered = &button;
  sources.pages[8] = L"#### Changed\n\nx";
  sources.requests.clear();
  for (Signal* s : {&sources.hoverChanged, &sources.modalStackChanged, &sources.menuSelectionChanged}) s->Emit();
  Deliver();
  EXPECT_TRUE(sources.requests.empty());

  // Shown again on the same element: the page is not rebuilt.
  sources.hovered = &panel;
  root.SetShown(true);
  EXPECT_TRUE(sources.requests.empty());
  EXPECT_EQ(Shown(), L"Panel eight");
}

TEST_F(GuideViewFollow, LayoutOfHeaderButtonAndPage) {
  look.metrics.Gap = 11;
  look.metrics.ButtonWidth = 45;
  look.metrics.ButtonSize = 40;
  look.metrics.CornerRadius = 3;
  look.metrics.HeaderHeight = 62;
  look.metrics.FontScaleFactor = 1.5;
  sources.hovered = &panel;
  ShowView();
  view.SetRect({0, 0, 1000, 400});
  EXPECT_EQ(view.Header().RectRef(), (Rect{0, 0, 1000, 62}));
  EXPECT_EQ(view.LockButton().GetRect(), (Rect{11, 11, 45 + 6, 40}));
  EXPECT_EQ(view.Pane().RectRef(), (Rect{0, 62, 1000, 338}));
  EXPECT_EQ(view.Markdown().Elements()[0].x, 125) << "a 750-pixel column centred in 1000";
  EXPECT_EQ(view.Pane().ScrollFlags(), 0u) << "a short page needs no scroll bar";

  // A page taller than the pane: the bar shows and the text wraps to the
  // width left beside it.
  sources.pages[9] = L"#### Long\n\n" + std::wstring(3000, L'x');
  sources.hovered = &button;
  button.id = 9;
  sources.hoverChanged.Emit();
  Deliver();
  EXPECT_EQ(view.Pane().ScrollFlags(), ScrollPane::kScrollVertically);
  const std::int32_t beside = view.Pane().Viewport().RectRef().width;
  EXPECT_LT(beside, 1000);
  EXPECT_EQ(view.Markdown().Elements()[1].x, std::max((beside - 750) / 2, 10));
  EXPECT_EQ(view.Pane().Content().RectRef().height, view.Markdown().RectRef().height);
  EXPECT_GT(view.Markdown().RectRef().height, 338);

  // The metrics signal lays the view out again.
  look.metrics.HeaderHeight = 40;
  look.metricsChanged.Emit();
  Deliver();
  EXPECT_EQ(view.Pane().RectRef().y, 40);
}

}  // namespace
