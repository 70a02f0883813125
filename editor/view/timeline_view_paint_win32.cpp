/*
 * Fills the strip below the last shown pane with the panel background and, when no profile is set,
 * writes two lines of text from the top left corner.
 */
#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/no_profile_message.h"
#include "editor/view/region.h"
#include "editor/view/timeline_view.h"
#include "gui/painter/painter.h"

void TimelineView::Paint(Painter& painter, const Rect& clip) {
  int bottom = 0;
  // The panes are stacked downwards, so the last one sets the result; with none shown it stays 0
  // and the whole view is filled. In a view 300 high, panes ending at 240 leave 60.
  for (int i = 0; i < ShownRegionCount(); ++i) bottom = GetRegions()[static_cast<std::size_t>(i)]->RectRef().Bottom();
  const Rect free{0, bottom, RectRef().width, RectRef().height - bottom};
  if (!free.IsEmpty()) painter.FillSolidRect(free, ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground)), clip);
  if (Profile() != nullptr) return;
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(ResolveThemeColor(ThemeColorRef(ThemePalette::kText)));
  const PixelSize line = painter.TextExtent(kNoProfileLine.data(), kNoProfileLine.size());
  const Point first{kNoProfileMargin, kNoProfileMargin};
  painter.DrawTextAt(first, clip, kNoProfileLine.data(), kNoProfileLine.size());
  const Point second{kNoProfileMargin, kNoProfileMargin + line.height + kNoProfileSpacing};
  painter.DrawTextAt(second, clip, kRestoreProfilesLine.data(), kRestoreProfilesLine.size());
}
