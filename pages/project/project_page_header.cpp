/*
 * Lays out, paints and serves the three buttons of the page's header row: File, properties and
 * stickie note. OnResized measures the File label and computes a plan, which places the buttons
 * and later tells Paint where the separators go, so a layout must precede the first useful paint.
 * Clicks climb to the enclosing ProjectPage, which owns the project and carries out the commands.
 */
#include "pages/project/project_page_header.h"

#include "core/catalogue/text_catalogue.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"
#include "gui/windows/popup_menu.h"
#include "model/project/project.h"
#include "pages/project/page_header_row.h"
#include "pages/project/page_menu.h"
#include "pages/project/project_page.h"
#include "pages/project/project_page_services.h"
#include "pages/windows/stickie_note_opener.h"

namespace {

constexpr std::uint32_t kFileLabelTextId = 65602;  // project.filemenu.label
constexpr std::int32_t kPropertiesFace = 1;
constexpr std::int32_t kNoteFace = 2;
// Must stay equal to the first project command in project_page.cpp, or the page will not forward
// it as the properties command.
constexpr int kProjectPropertiesCommand = 32919;

Rect Grown(const Rect& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
}

std::wstring FileLabel() {
  std::wstring text = GetText(kFileLabelTextId);
  return text.empty() ? L"File" : text;
}

}  // namespace

// With b 36, label width 30 and padding 10, s is 10 and the File face spans x 10 to 86. The pair
// faces are 41 wide and start at 116 and 158, and the separators fall at 101 and 214. The first
// one is halfway across the gap of 3 * s.
ProjectPageHeaderPlan PlanProjectPageHeader(std::int32_t b, std::int32_t fileLabelWidth, std::int32_t textPadding) {
  const std::int32_t s = b * 5 / 18;
  ProjectPageHeaderPlan plan;
  plan.fileFace = {s, s, fileLabelWidth + b + textPadding, b};
  plan.fileBound = Grown(plan.fileFace, s, s, s, s);
  const std::int32_t pairWidth = b + b / 7;
  plan.propertiesFace = {plan.fileFace.x + plan.fileFace.width + 3 * s, s, pairWidth, b};
  plan.noteFace = {plan.propertiesFace.x + pairWidth + 1, s, pairWidth, b};
  // The inner sides grow by a single pixel because the two faces stand one pixel apart; growing
  // them by s would lay each bound over its neighbour's face.
  plan.propertiesBound = Grown(plan.propertiesFace, s, s, 1, s);
  plan.noteBound = Grown(plan.noteFace, 1, s, s, s);
  plan.firstSeparatorX = plan.fileFace.x + plan.fileFace.width + 3 * s / 2;
  plan.secondSeparatorX = plan.noteFace.x + plan.noteFace.width + 3 * s / 2;
  return plan;
}

ProjectPageHeader::ProjectPageHeader(const ProjectPageEnvironment& environment) : env_(environment) {
  file_.InitWithLabel(kFileMenuId, FileLabel(), this);
  file_.image = nullptr;
  properties_.id = kPropertiesId;
  properties_.SetFaceKind(kPropertiesFace);
  properties_.SetLabel(L"...");
  properties_.SetParent(this);
  note_.id = kStickieNoteId;
  note_.SetFaceKind(kNoteFace);
  note_.SetParent(this);
}

ProjectPageHeader::~ProjectPageHeader() {
  // The buttons are members of the header, so they leave its child list before they are destroyed.
  note_.Detach();
  properties_.Detach();
  file_.Detach();
}

void ProjectPageHeader::OnResized() {
  const std::int32_t b = env_.ButtonSize();
  // Without a padding callback the value equals the spacing that the plan uses.
  const std::int32_t padding = env_.textPadding ? env_.textPadding() : b * 5 / 18;
  file_.font = env_.font;
  // The label is measured in the same font the button was just given, so the face fits the text
  // drawn on it.
  const std::int32_t labelWidth = MeasureWrappedTextIn(env_.font, file_.label, 0).width;
  plan_ = PlanProjectPageHeader(b, labelWidth, padding);
  // The padding is set just when it differs, so a repeated layout at the same button size does not
  // touch it.
  if (file_.contentInsets[0] != b / 2 || file_.contentInsets[2] != b / 2) file_.SetHorizontalPadding(b / 2, b / 2);
  file_.SetFaceRect(plan_.fileFace, plan_.fileBound);
  properties_.SetFaceRect(plan_.propertiesFace, plan_.propertiesBound);
  note_.SetFaceRect(plan_.noteFace, plan_.noteBound);
}

void ProjectPageHeader::Paint(Painter& painter, const Rect& clip) {
  PaintPageHeaderRow(painter, {0, 0, RectRef().width, RectRef().height},
                     {plan_.firstSeparatorX, plan_.secondSeparatorX}, plan_.fileFace, clip);
}

bool ProjectPageHeader::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  // Presses are consumed without action; the work happens on the click, where left and right are
  // treated alike.
  if (press) return true;
  if (!click) return false;
  // The event carries the clicked widget as a pointer in data1, and its id selects the action.
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  ProjectPage* page = FindEnclosingProjectPage(this);
  if (sender == nullptr || page == nullptr) return true;
  if (sender->id == kFileMenuId) ShowMenu(kFileMenuId);
  if (sender->id == kPropertiesId) page->HandleCommand(kProjectPropertiesCommand);
  if (sender->id == kStickieNoteId && page->GetProject() != nullptr) OpenStickieNote(page->GetProject());
  return true;
}

void ProjectPageHeader::ShowMenu(std::int32_t menuId) {
  ProjectPage* page = FindEnclosingProjectPage(this);
  // Also reached from the page's HandleCommand, so the id and the project are checked here and not
  // just in HandleEvent.
  if (menuId != kFileMenuId || page == nullptr || page->GetProject() == nullptr) return;
  const int chosen = ShowPageMenu(file_, [page](PopupMenu& menu) { page->BuildFileMenu(menu); });
  // Zero means that nothing was chosen. Other ids go through the page's command routing, as the
  // menu may hold commands beyond the project's own range.
  if (chosen != 0) page->RouteCommand(chosen);
}
