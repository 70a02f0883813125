/*
 * Lays out and paints a title above a scroll pane whose content is the new project form. The form
 * sits inside the pane's content widget, so its width follows the viewport while its height
 * decides whether the pane scrolls. While the panel is shown, changes in the form's content or the
 * pane's touch mode trigger OnResized through relayout. The environment is held by reference and
 * must outlive the panel.
 */
#include "pages/project/new_project_panel.h"

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "pages/project/project_page_services.h"

namespace {

constexpr std::uint32_t kTitleTextId = 65614;  // newproject.title

}  // namespace

NewProjectPanel::NewProjectPanel(const ProjectPageEnvironment& environment) : env_(environment), form_(environment) {
  id = kElementId;
  title_.text = GetText(kTitleTextId);
  if (title_.text.empty()) title_.text = L"New Project";
  title_.textFlags = kTextWrapped;
  title_.textColor = ThemeColorRef(ThemePalette::kText);
  if (env_.services != nullptr) title_.font = env_.services->newProject.titleFont;
  title_.SetParent(this);
  pane_.SetParent(this);
  form_.SetParent(&pane_.Content());
  SetFocusChild(&pane_);
}

NewProjectPanel::~NewProjectPanel() {
  // Connections and pending calls go first, so that no layout can run while the form is being
  // taken out of the pane.
  relayout.DisconnectFromAll();
  relayout.CancelPending();
  form_.Detach();
}

void NewProjectPanel::OnShown(bool shown) {
  // Clearing first lets repeated calls with shown true start from an empty set of connections;
  // hiding simply stops here.
  relayout.DisconnectFromAll();
  relayout.CancelPending();
  if (shown) {
    relayout.ConnectTo(form_.contentChanged);
    relayout.ConnectTo(pane_.TouchModeChanged());
  }
}

void NewProjectPanel::OnResized() {
  relayout.CancelPending();
  const std::int32_t b = env_.ButtonSize();
  // A button size of 36 gives u = 10 and a header of 56. A 400 by 500 panel then places the pane
  // at 10, 66 with size 380 by 424, which leaves a margin of 10 at the bottom.
  const std::int32_t u = b * 5 / 18;
  const std::int32_t header = b + 2 * u;
  const Rect& r = RectRef();
  title_.SizeToText(std::max(r.width - 5 * u, 1));
  title_.SetPosition(5 * u, (header - title_.RectRef().height) / 2);
  pane_.SetRect({u, u + header, std::max(r.width - 2 * u, 0), std::max(r.height - 2 * u - header, 0)});

  // Each layout starts without scrolling, so a form that has become shorter loses it again. If the
  // form is too tall, scrolling is turned on and the form is laid out a second time, because the
  // viewport's width may have changed.
  pane_.SetScrollDirections(0);
  pane_.Layout();
  form_.Layout(pane_.Viewport().RectRef().width);
  if (form_.RectRef().height > pane_.Viewport().RectRef().height) {
    pane_.SetScrollDirections(ScrollPane::kScrollVertically);
    pane_.Layout();
    form_.Layout(pane_.Viewport().RectRef().width);
  }
  pane_.SetContentSize(form_.RectRef().width, form_.RectRef().height);
}

void NewProjectPanel::Paint(Painter& painter, const Rect& clip) {
  ShadeSet shades;
  MakeColorShades(shades, ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground)));
  painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, shades[4], clip);
}
