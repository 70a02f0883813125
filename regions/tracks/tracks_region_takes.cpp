// The takes of the Tracks pane's composite events: the take menu of a
// name bar and the step to the next take.
#include <string>
#include <vector>

#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "regions/tracks/composite_takes.h"
#include "regions/tracks/tracks_region.h"

namespace {

// Answers null both for no event and for an event that is not a source, so callers need a single
// test.
SourceEvent* AsSourceEvent(Event* event) {
  return event != nullptr && event->IsSource() ? static_cast<SourceEvent*>(event) : nullptr;
}

}  // namespace

// Ids run from firstId in the order CollectTakeEvents gives: three takes from 500 get 500, 501 and
// 502. The returned count tells the caller how many ids were used, 0 when no source event is
// hovered.
int TracksRegion::AddTakeMenuItems(LockToken& token, MenuBuilder& menu, int firstId) {
  EditorView* view = View();
  Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(token) : nullptr;
  const SourceEvent* composite = AsSourceEvent(hoverZone_ != nullptr ? hoverZone_->GetEvent() : nullptr);
  if (arrangement == nullptr || composite == nullptr) return 0;
  std::vector<SourceEvent*> takes;
  CollectTakeEvents(token, *composite, takes);
  for (std::size_t i = 0; i < takes.size(); ++i) {
    const int id = firstId + static_cast<int>(i);
    menu.AddItemLiteral(id, TakeName(*takes[i]));
    if (IsCurrentTake(token, *arrangement, *composite, *takes[i])) menu.CheckItem(id, true);
  }
  return static_cast<int>(takes.size());
}

void TracksRegion::SelectNextTake(LockToken& token) {
  EditorView* view = View();
  Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(token) : nullptr;
  SourceEvent* composite = AsSourceEvent(hoverZone_ != nullptr ? hoverZone_->GetEvent() : nullptr);
  // The leading :: is needed, as the member of the same name would otherwise hide the free
  // function.
  if (arrangement != nullptr && composite != nullptr) ::SelectNextTake(token, *arrangement, *composite);
}

// Takes its own exclusive lock, unlike the two methods above, which are handed a token. It works
// on the context event, not the hovered zone, and collects the takes afresh, so index counts in
// CollectTakeEvents order.
void TracksRegion::ChooseTake(int index) {
  EditorView* view = View();
  // A negative index must stop here, because the cast to size_t below would turn -1 into a huge
  // number.
  if (view == nullptr || index < 0) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = view->GetEditedArrangement(token);
  SourceEvent* composite = AsSourceEvent(ContextEvent(token));
  if (arrangement == nullptr || composite == nullptr) return;
  std::vector<SourceEvent*> takes;
  CollectTakeEvents(token, *composite, takes);
  SetCompositeTake(token, *arrangement, *composite, static_cast<std::size_t>(index), takes);
}
