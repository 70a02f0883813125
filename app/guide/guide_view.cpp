/*
 * Keeps a page of the guide in step with what the user is doing. Signals connected in OnShown lead
 * to Refresh, which picks an id, fetches its text and hands it to Show; Show stores the id, sets
 * the markdown and lays everything out through OnResized. The lock, kept in the markdown view,
 * stops Refresh but not ShowTopic or ShowContextTopic, which call Show directly.
 */
#include "app/guide/guide_view.h"

#include <algorithm>

#include "app/guide/guide_look.h"
#include "app/guide/guide_page_sources.h"
#include "core/catalogue/text_ids.h"

namespace {

// The widest the page's column gets at a font scale of 1.
constexpr double kGuideColumnWidth = 500.0;

bool IsLockButtonEvent(std::uint32_t code) {
  return code >= kEventControlPressed && code <= kEventControlRightClicked;
}

}  // namespace

bool GuideHeaderPanel::HandleEvent(WidgetEvent& event) {
  if (!IsLockButtonEvent(event.code)) return false;
  // Right clicks toggle too, since the view's constructor makes the button accept them. Other
  // control events in the range are consumed without effect.
  if ((event.code == kEventControlClicked || event.code == kEventControlRightClicked) &&
      event.data1 == reinterpret_cast<std::uintptr_t>(&view_.LockButton()))
    view_.SetLocked(!view_.IsLocked());
  return true;
}

GuideView::GuideView(GuideLook& look, GuidePageSources& sources)
    : look_(look), sources_(sources), header_(*this), markdown_(look) {
  id = static_cast<std::int32_t>(text_id::help_page);
  lockButton_.id = static_cast<std::int32_t>(text_id::help_lock);
  lockButton_.acceptsRightClick = true;
  lockButton_.image = look.LockImage(false);
  lockButton_.highlightImage = look.LockImage(true);
  header_.SetParent(this);
  lockButton_.SetParent(&header_);
  pane_.SetParent(this);
  markdown_.SetParent(&pane_.Content());
}

// Signals are cut and pending callbacks cancelled first, so that no refresh or relayout runs while
// the widgets are being taken apart.
GuideView::~GuideView() {
  Disconnect();
  markdown_.Detach();
  lockButton_.Detach();
}

void GuideView::Disconnect() {
  refresh_.DisconnectFromAll();
  relayout_.DisconnectFromAll();
  refresh_.CancelPending();
  relayout_.CancelPending();
}

void GuideView::OnShown(bool shown) {
  if (!shown) return Disconnect();
  for (Signal* source : {sources_.HoverChanged(), sources_.ModalStackChanged(), sources_.MenuSelectionChanged()})
    if (source != nullptr) refresh_.ConnectTo(*source);
  if (Signal* metrics = look_.MetricsChanged()) relayout_.ConnectTo(*metrics);
  relayout_.ConnectTo(pane_.TouchModeChanged());
  if (sources_.HasGuide()) {
    Refresh();
    return;
  }
  // Laid out at once: a window's view is sized before it is shown, and a
  // page left for the next resize would stay blank until the user resizes.
  markdown_.SetText(kNotLoadedPage);
  LayoutPage();
}

void GuideView::Refresh() {
  if (IsLocked() || !IsShown() || !sources_.HasGuide()) return;
  if (const std::int32_t command = sources_.HighlightedMenuCommand(); command != 0) {
    // A highlighted command decides alone: its text is shown even when empty, and dialogs and
    // hovered widgets are not asked.
    if (command != lastShownId_) Show(command, sources_.GuideText(static_cast<std::uint32_t>(command), true));
    return;
  }
  const std::vector<ModalHelp> dialogs = sources_.ModalDialogs();
  if (dialogs.empty()) {
    for (Widget* widget = sources_.HoveredWidget(); widget != nullptr; widget = widget->Parent())
      if (widget->id != 0 && TryPage(widget->id, false)) return;
    return;
  }
  for (const ModalHelp& dialog : dialogs) {
    if (dialog.helpIdChanged != nullptr) refresh_.ConnectTo(*dialog.helpIdChanged);
    // An element's id replaces the dialog's own, so an element without a page moves the search on
    // to the next dialog. ShowContextTopic tries both ids instead.
    const std::int32_t helpId = dialog.elementHelpId != 0 ? dialog.elementHelpId : dialog.helpId;
    if (helpId != 0 && TryPage(helpId, false)) return;
  }
}

bool GuideView::TryPage(std::int32_t pageId, bool removeAccelerators) {
  // The page already shown ends the search without setting its text again. Otherwise the walk up
  // from a widget would go past it to an ancestor's page.
  if (pageId == lastShownId_) return true;
  const std::wstring page = sources_.GuideText(static_cast<std::uint32_t>(pageId), removeAccelerators);
  if (page.empty()) return false;
  Show(pageId, page);
  return true;
}

void GuideView::Show(std::int32_t pageId, const std::wstring& page) {
  lastShownId_ = pageId;
  markdown_.SetText(page);
  OnResized();
}

bool GuideView::ShowTopic(std::int32_t id) {
  if (!sources_.HasGuide()) return false;
  const std::wstring page = sources_.GuideText(static_cast<std::uint32_t>(id), false);
  if (page.empty()) return false;
  Show(id, page);
  SetLocked(true);
  return true;
}

// Show is called even for the page already shown, and dialogs without a page do not end the
// search: the focused widget and its ancestors come next.
bool GuideView::ShowContextTopic(Widget* focused) {
  if (!sources_.HasGuide()) return false;
  const auto show = [this](std::int32_t id) {
    if (id == 0) return false;
    const std::wstring page = sources_.GuideText(static_cast<std::uint32_t>(id), false);
    if (page.empty()) return false;
    Show(id, page);
    return true;
  };
  for (const ModalHelp& dialog : sources_.ModalDialogs())
    if (show(dialog.elementHelpId) || show(dialog.helpId)) return true;
  for (Widget* widget = focused; widget != nullptr; widget = widget->Parent())
    if (show(widget->id)) return true;
  return false;
}

void GuideView::SetLocked(bool locked) {
  if (locked == markdown_.locked) return;
  markdown_.locked = locked;
  lockButton_.SetHighlighted(locked);
  // Refresh did nothing while the view was locked, so unlocking catches up with the current menu
  // item, dialog or widget.
  if (!locked) Refresh();
}

bool GuideView::HandleEvent(WidgetEvent& event) { return IsLockButtonEvent(event.code); }

void GuideView::PlaceLockButton() {
  const AppMetrics& m = look_.Metrics();
  if (m.ButtonRoundness != lockRoundness_ || m.CornerRadius != lockCornerRadius_) {
    lockRoundness_ = m.ButtonRoundness;
    lockCornerRadius_ = m.CornerRadius;
    lockButton_.faceVariant = m.ButtonRoundness;
    lockButton_.ReleaseFaceImages();
  }
  lockButton_.font = look_.FontFor(MarkdownFont::kBody);
  lockButton_.SetRect({m.Gap, m.Gap, m.ButtonWidth + 2 * m.CornerRadius, m.ButtonSize});
}

void GuideView::LayoutPage() {
  const std::int32_t column = static_cast<std::int32_t>(kGuideColumnWidth * look_.Metrics().FontScaleFactor);
  const Rect& pane = pane_.RectRef();
  // At a font scale of 1.5 the column is 750 wide. The page is first laid out over the full pane
  // width; if it comes out taller than the pane, scrolling is turned on and the text is wrapped
  // again to the viewport's width, which is read after that switch.
  markdown_.Layout(column, pane.width);
  if (markdown_.RectRef().height > pane.height) {
    pane_.SetScrollDirections(ScrollPane::kScrollVertically);
    markdown_.Layout(column, pane_.Viewport().RectRef().width);
  } else {
    pane_.SetScrollDirections(0);
  }
  pane_.SetContentSize(markdown_.RectRef().width, markdown_.RectRef().height);
}

void GuideView::OnResized() {
  relayout_.CancelPending();
  const AppMetrics& m = look_.Metrics();
  const Rect& rect = RectRef();
  header_.SetRect({0, 0, rect.width, m.HeaderHeight});
  PlaceLockButton();
  // The pane needs its rectangle before LayoutPage, which reads it. A view 20 high with a header
  // of 30 gives the pane a height of 0, not -10.
  pane_.SetRect({0, m.HeaderHeight, rect.width, std::max(rect.height - m.HeaderHeight, 0)});
  LayoutPage();
}
