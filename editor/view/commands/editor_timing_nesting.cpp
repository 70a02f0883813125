/*
 * Describes where the edited object lies in the outer arrangement, or gives nothing when the outer
 * object is missing, no arrangement, or the edited object itself.
 */
#include "editor/view/commands/editor_timing_nesting.h"

#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"

std::optional<TimingNesting> EditorTimingNesting(const EditorView& view, const LockToken& token) {
  const Sequence* outer = view.GetOuterObject();
  if (outer == nullptr || dynamic_cast<const Arrangement*>(outer) == nullptr || outer == view.GetEditedObject(token))
    return std::nullopt;
  return TimingNesting{outer, view.OuterEventStart(), view.OuterEventOffset(), view.OuterStretch()};
}
