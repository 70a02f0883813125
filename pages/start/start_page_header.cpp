/*
 * Arranges the Start page's header buttons, paints the row behind them and passes their clicks on
 * by id. The constructor makes the buttons children of this widget; SetMetrics only stores sizes
 * and the font, and OnResized turns these and the measured labels into the plan. Paint reads that
 * same plan, so new metrics move neither faces nor separator until OnResized has run again. Clicks
 * come back from the buttons through HandleEvent.
 */
#include "pages/start/start_page_header.h"

#include "core/catalogue/text_catalogue.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "pages/project/page_header_row.h"

namespace {

constexpr std::uint32_t kFileLabelTextId = 65595;  // start.filemenu.label
constexpr std::uint32_t kViewLabelTextId = 65597;  // start.viewmenu.label
constexpr std::int32_t kLeftRoundedFace = 1;
constexpr std::int32_t kRightRoundedFace = 2;

// Each amount moves its own side outwards, so left and top also shift the origin: {10, 5, 50, 20}
// grown by 5, 5, 1, 5 becomes {5, 0, 56, 30}.
Rect Grown(const Rect& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
}

std::wstring Label(std::uint32_t textId, const wchar_t* fallback) {
  std::wstring text = GetText(textId);
  return text.empty() ? fallback : text;
}

}  // namespace

StartPageHeaderPlan PlanStartPageHeader(std::int32_t b, std::int32_t fileLabelWidth, std::int32_t viewLabelWidth,
                                        std::int32_t textPadding) {
  // With b = 21 the margin s is 105 / 18 = 5, each size button is 21 + 3 = 24 wide, the pair
  // starts 15 after the View face and the separator stands 7 after it, about midway.
  const std::int32_t s = b * 5 / 18;
  StartPageHeaderPlan plan;
  plan.fileFace = {s, s, fileLabelWidth + b + textPadding, b};
  plan.viewFace = {plan.fileFace.Right() + 1, s, viewLabelWidth + b + textPadding, b};
  const std::int32_t pairWidth = b + b / 7;
  plan.increaseFace = {plan.viewFace.Right() + 3 * s, s, pairWidth, b};
  plan.decreaseFace = {plan.increaseFace.Right() + 1, s, pairWidth, b};
  // Within a pair the facing sides grow by 1, the gap between the two faces; the outer sides grow
  // by the full margin s.
  plan.fileBound = Grown(plan.fileFace, s, s, 1, s);
  plan.viewBound = Grown(plan.viewFace, 1, s, s, s);
  plan.increaseBound = Grown(plan.increaseFace, s, s, 1, s);
  plan.decreaseBound = Grown(plan.decreaseFace, 1, s, s, s);
  plan.separatorX = plan.viewFace.Right() + 3 * s / 2;
  return plan;
}

StartPageHeader::StartPageHeader() {
  file_.InitWithLabel(kFileMenuId, Label(kFileLabelTextId, L"File"), this);
  file_.image = nullptr;
  view_.InitWithLabel(kViewMenuId, Label(kViewLabelTextId, L"View"), this);
  view_.image = nullptr;
  increase_.id = kIncreaseTileSizeId;
  increase_.SetFaceKind(kLeftRoundedFace);
  increase_.image = &ProgramSkin().plusTiny;
  increase_.acceptsRightClick = true;
  increase_.SetParent(this);
  decrease_.id = kDecreaseTileSizeId;
  decrease_.SetFaceKind(kRightRoundedFace);
  decrease_.image = &ProgramSkin().minusTiny;
  decrease_.acceptsRightClick = true;
  decrease_.SetParent(this);
}

StartPageHeader::~StartPageHeader() {
  // Members are destroyed after this body but before the Widget base, so the buttons are unlinked
  // while both ends still exist.
  decrease_.Detach();
  increase_.Detach();
  view_.Detach();
  file_.Detach();
}

void StartPageHeader::SetMetrics(std::int32_t buttonSize, std::int32_t textPadding, const Font* font) {
  buttonSize_ = buttonSize;
  textPadding_ = textPadding;
  file_.font = font;
  view_.font = font;
}

void StartPageHeader::OnResized() {
  const std::int32_t b = buttonSize_;
  plan_ = PlanStartPageHeader(b, MeasureWrappedTextIn(file_.font, file_.label, 0).width,
                              MeasureWrappedTextIn(view_.font, view_.label, 0).width, textPadding_);
  // Half of b on either side takes up the b that the plan adds to each label's width (10 + 10 of
  // 21).
  for (ButtonControl* button : {&file_, &view_})
    if (button->contentInsets[0] != b / 2 || button->contentInsets[2] != b / 2) button->SetHorizontalPadding(b / 2, b / 2);
  file_.SetFaceRect(plan_.fileFace, plan_.fileBound);
  view_.SetFaceRect(plan_.viewFace, plan_.viewBound);
  increase_.SetFaceRect(plan_.increaseFace, plan_.increaseBound);
  decrease_.SetFaceRect(plan_.decreaseFace, plan_.decreaseBound);
}

void StartPageHeader::Paint(Painter& painter, const Rect& clip) {
  PaintPageHeaderRow(painter, {0, 0, RectRef().width, RectRef().height}, {plan_.separatorX}, plan_.increaseFace,
                     clip);
}

bool StartPageHeader::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  if (press) return true;
  if (!click) return false;
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  // A click counts as handled even when no callback is set.
  if (sender != nullptr && onClick) onClick(sender->id);
  return true;
}
