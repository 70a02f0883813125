/*
 * Ties an editor to the object it shows, either directly or as the inner object of an event in an
 * outer one. Setting the object stores the event's span, offset and stretch, which drive the time
 * conversions and the visible range in object time, and then connects the relay signals again.
 * When nested, most relays listen to the outer object, but the selection relay listens to the
 * inner one. Play state changes reach cursorTimer, whose handler joins the periodic timer during
 * playback and leaves it afterwards.
 */
#include "editor/view/editor_view.h"

#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/modifier_tool.h"
#include "editor/view/region.h"
#include "engine/play_timeline.h"
#include "gui/widgets/widget_window.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"
#include "model/tracks/track.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace {

// A sound about to be shown keeps the start of its first channel with
// samples in memory the longest: its first loaded block becomes the most
// recently used.
void TouchFirstLoadedBlock(const Sound& sound) {
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache == nullptr) return;
  for (SoundChannel* channel : sound.Channels()) {
    // Channels without blocks are passed over, but the first one that has blocks ends the search,
    // even if none of them is resident.
    if (channel == nullptr || channel->FirstBlock() == nullptr) continue;
    for (SampleBlock* block = channel->FirstBlock(); block != nullptr; block = channel->NextBlock(block)) {
      if (block->Residence() != BlockResidence::Resident) continue;
      cache->TouchBlock(*block);
      return;
    }
    return;
  }
}

}  // namespace

EditorView::EditorView(bool embedded) : embedded_(embedded) {
  id = kElementId;
  becameActive.SetPriority(-1);
  RangeChanged.SetPriority(kRangePriority);
  AcquireModifierToolSignal();
  ShowWholeObject();
}

EditorView::~EditorView() {
  // These signals call back into this view, so they are closed before any member their handlers
  // use is destroyed, and before the modifier tool signal is released.
  ToolChanged.Close();
  RangeChanged.Close();
  cursorTimer.Close();
  becameActive.Close();
  pendingProfileAction.Close();
  ReleaseModifierToolSignal();
}

EditorView* EditorView::Of(Widget* widget) noexcept {
  // The first widget with the editor's id decides: if it is not an EditorView the result is null,
  // and the walk does not go on to an outer editor.
  for (Widget* w = widget; w != nullptr; w = w->Parent())
    if (w->id == kElementId) return dynamic_cast<EditorView*>(w);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Object and nesting.

Sequence* EditorView::GetEditedObject(const LockToken& token) const {
  return dynamic_cast<Sequence*>(GetSubject(token));
}

// SetEditedObject stores a Sequence in this reference, which is what the static cast relies on.
Sequence* EditorView::GetOuterObject() const noexcept { return static_cast<Sequence*>(outerObject_.Get()); }

Arrangement* EditorView::GetEditedArrangement(const LockToken& token) const {
  return dynamic_cast<Arrangement*>(GetSubject(token));
}

Sound* EditorView::GetEditedSound(const LockToken& token) const { return dynamic_cast<Sound*>(GetSubject(token)); }

Track* EditorView::GetOuterEventTrack() const noexcept { return static_cast<Track*>(outerTrack_.Get()); }

Track* EditorView::GetFocusTrack(const LockToken& token) const {
  Arrangement* arrangement = GetEditedArrangement(token);
  return arrangement != nullptr ? arrangement->GetFocusTrack() : nullptr;
}

int EditorView::GetProfileKind() const {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = GetEditedObject(token);
  if (object == nullptr) return 0;
  const int kind = static_cast<int>(object->GetKind());
  // Object kinds 0 to 3 become profile kinds 1 to 4, which leaves 0 free for no object or a kind
  // outside that range.
  return kind >= 0 && kind <= 3 ? kind + 1 : 0;
}

void EditorView::SetEditedObject(LockToken& token, Sequence* outer, Event* outerEvent) {
  // Dropping the old object first makes the later SetObject count as a change even when the same
  // inner object is opened through another event. Otherwise it would return early and keep relays
  // and regions from the previous nesting.
  SetObject(token, nullptr);
  ObjectChanged.DisconnectFromAll();
  Sequence* inner = nullptr;
  if (outer != nullptr && outerEvent != nullptr) {
    outerObject_.Set(outer);
    outerStart_ = outerEvent->position;
    outerEnd_ = outerEvent->position + outerEvent->length;
    outerOffset_ = 0;
    stretch_ = 1.0;
    outerTrack_.Reset();
    if (outerEvent->IsSource()) {
      auto& source = static_cast<SourceEvent&>(*outerEvent);
      outerOffset_ = source.sourceOffset;
      // A stretch counts only when the flag is set and the value is positive; otherwise it stays
      // 1.0. The conversions divide by it, so zero must not get through.
      if ((source.flags & event_flags::kStretched) != 0 && source.stretch > 0.0) stretch_ = source.stretch;
      if (source.track != nullptr) outerTrack_.Set(static_cast<Track*>(source.track));
      // The inner object stays null if the source is no Sequence. The outer object and span remain
      // set then, but nothing is shown as edited.
      inner = dynamic_cast<Sequence*>(static_cast<DatabaseObject*>(source.source.Get()));
    }
    ObjectChanged.ConnectTo(outer->Changed);
  } else {
    outerObject_.Reset();
    outerTrack_.Reset();
    outerStart_ = outerEnd_ = outerOffset_ = 0;
    stretch_ = 1.0;
  }
  // The outer reference, span and stretch must be in place by now, because SetObject reads the
  // outer object for the time base and the relays.
  if (inner != nullptr) SetObject(token, inner);
  UpdateNestedMapping(token);
  ObjectChanged.Emit();
  LayoutChanged.Post();
}

void EditorView::SetObject(LockToken& token, DatabaseObject* object) {
  // Compared before the base class call, which replaces the subject.
  const bool changed = subject.Get() != static_cast<RefTarget*>(object);
  ScrollView::SetObject(token, object);
  if (!changed) return;
  if (const auto* sound = dynamic_cast<const Sound*>(object)) TouchFirstLoadedBlock(*sound);
  for (const auto& region : GetRegions()) region->OnObjectChanged(token, object);
  const Sequence* outer = GetOuterObject();
  const auto* sequence = dynamic_cast<const Sequence*>(object);
  // The time axis runs in the outer object's time when nested, so the outer object decides between
  // ticks and other units. With no object at all, ticks are assumed.
  tickBased_ = outer != nullptr ? outer->IsTickBased() : sequence != nullptr ? sequence->IsTickBased() : true;
  ConnectSignals(token, true);
  ShowWholeObject();
}

void EditorView::EndNesting() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  SetEditedObject(token, nullptr, nullptr);
  // SetObject tells the regions only when the subject changes; this call reaches them even if the
  // subject was already null.
  for (const auto& region : GetRegions()) region->OnObjectChanged(token, nullptr);
  ShowWholeObject();
}

void EditorView::UpdateNestedMapping(LockToken& token) {
  const Sequence* object = GetEditedObject(token);
  const Sequence* outer = GetOuterObject();
  if (object == nullptr) {
    innerEnd_ = startLimit_ = objectStart_ = objectEnd_ = objectLength_ = 0;
  } else {
    if (outer != nullptr) {
      // The outer event's end in inner time. The stretch applies from inner to outer, so the way
      // back uses its inverse: 2.0 becomes 0.5.
      innerEnd_ = stretch_ != 1.0
                      ? ConvertPositionStretched(token, *outer, *object, outerEnd_, outerStart_, outerOffset_, 1.0 / stretch_)
                      : ConvertPosition(token, *outer, *object, outerEnd_, outerStart_, outerOffset_);
      startLimit_ = ToViewTime(token, 0);
    } else {
      innerEnd_ = 0;
      startLimit_ = 0;
    }
    objectStart_ = FromViewTime(token, axis_.Start());
    // Converting can round, so the object range is widened by one unit where it would fall inside
    // the visible range. If the axis starts at 1000 and the converted start maps back to 1001, the
    // start moves one earlier; the end is treated likewise.
    if (ToViewTime(token, objectStart_) > axis_.Start()) --objectStart_;
    objectEnd_ = FromViewTime(token, axis_.End());
    if (ToViewTime(token, objectEnd_) < axis_.End()) ++objectEnd_;
    objectLength_ = objectEnd_ - objectStart_;
  }
  const auto* sequence = object;
  tickBased_ = outer != nullptr ? outer->IsTickBased() : sequence != nullptr ? sequence->IsTickBased() : true;
}

std::int64_t EditorView::ToViewTime(LockToken& token, std::int64_t objectTime) const {
  const Sequence* outer = GetOuterObject();
  const Sequence* object = GetEditedObject(token);
  // Without nesting, view time and object time are the same.
  if (outer == nullptr || object == nullptr) return objectTime;
  // The origins trade places compared with FromViewTime: the offset inside the object lines up
  // with the event's start in the outer one.
  return ConvertPositionAuto(token, *object, *outer, objectTime, outerOffset_, outerStart_, stretch_);
}

std::int64_t EditorView::FromViewTime(LockToken& token, std::int64_t viewTime) const {
  const Sequence* outer = GetOuterObject();
  const Sequence* object = GetEditedObject(token);
  if (outer == nullptr || object == nullptr) return viewTime;
  if (stretch_ != 1.0)
    return ConvertPositionStretched(token, *outer, *object, viewTime, outerStart_, outerOffset_, 1.0 / stretch_);
  return ConvertPosition(token, *outer, *object, viewTime, outerStart_, outerOffset_);
}

void EditorView::SelectSingleEvent(LockToken& token, Event* event) {
  Sequence* object = GetEditedObject(token);
  if (object == nullptr || event == nullptr) return;
  EventEditScope scope(token, *object);
  scope.Begin();
  scope.DeselectAll();
  scope.SetSelected(event, true);
  scope.Commit();
}

// ---------------------------------------------------------------------------
// Signals.

void EditorView::DisconnectRelays() {
  RangeChanged.DisconnectFromAll();
  SelectionChanged.DisconnectFromAll();
  LoopChanged.DisconnectFromAll();
  PunchChanged.DisconnectFromAll();
  TempoMapChanged.DisconnectFromAll();
  FocusTrackChanged.DisconnectFromAll();
  TrackMoveRelay.DisconnectFromAll();
  cursorTimer.DisconnectFromAll();
  // The line above drops the periodic timer too, so the flag must follow. If it stayed true,
  // CursorTimerThunk would not join the timer again.
  cursorTimerConnected_ = false;
}

void EditorView::ConnectSignals(LockToken& token, bool tellRegions) {
  // Starting from no connections lets this be called repeatedly without doubling any. A hidden
  // editor, or one without an object, ends up with no relays from here.
  DisconnectRelays();
  ScrollView::ConnectSubjectSignals(token, false);
  Sequence* object = GetEditedObject(token);
  if (IsShown() && object != nullptr) {
    // The object whose time axis and playback the view follows: the outer one when nested, else
    // the edited one.
    Sequence* c = GetOuterObject() != nullptr ? GetOuterObject() : object;
    const EditorViewServices& services = GetEditorViewServices();
    RangeChanged.ConnectTo(c->EventsChanged);
    SelectionChanged.ConnectTo(object->SelectionRangeChanged);
    LoopChanged.ConnectTo(c->LoopChanged);
    PunchChanged.ConnectTo(c->PunchChanged);
    if (services.enginePunchChanged != nullptr) PunchChanged.ConnectTo(*services.enginePunchChanged);
    if (auto* arrangement = dynamic_cast<Arrangement*>(c)) {
      TempoMapChanged.ConnectTo(arrangement->TempoMapChanged);
      FocusTrackChanged.ConnectTo(arrangement->FocusTrackChanged);
      TrackMoveRelay.ConnectTo(arrangement->StructureChanged);
    }
    cursorTimer.ConnectTo(c->PlayPositionChanged);
    cursorTimer.ConnectTo(c->PlaybackEnded);
    // The engine tells when playback ends, not when it starts: the object's
    // play timeline tells both, and the cursor then follows on the timer.
    if (PlayTimeline* timeline = c->GetPlayTimeline()) cursorTimer.ConnectTo(timeline->PlayStateChanged);
    if (services.engineStateChanged != nullptr) cursorTimer.ConnectTo(*services.engineStateChanged);
  }
  if (tellRegions)
    for (const auto& region : GetRegions()) region->ConnectSignals(token);
  // Sent even when nothing was connected, so listeners read the new state. The posted cursorTimer
  // also puts the periodic timer back if the object is already playing.
  RangeChanged.Post();
  cursorTimer.Post();
  SelectionChanged.Emit();
  LoopChanged.Emit();
  PunchChanged.Emit();
  TempoMapChanged.Emit();
  FocusTrackChanged.Emit();
}

void EditorView::ToolChangedThunk(void* self) {
  auto* view = static_cast<EditorView*>(self);
  if (WidgetWindow* window = view->Window()) window->UpdateCursor();
}

void EditorView::RangeChangedThunk(void* self) { static_cast<EditorView*>(self)->UpdateCursors(false); }

void EditorView::CursorTimerThunk(void* self) {
  auto* view = static_cast<EditorView*>(self);
  const bool playing = view->UpdateCursors(true);
  Signal* timer = GetEditorViewServices().periodicTimer;
  if (timer == nullptr) return;
  // The timer is joined only while the object plays and the editor is shown, so an idle editor
  // gets no ticks, and the flag prevents a second connection.
  if (playing && view->IsShown() && !view->cursorTimerConnected_) {
    view->cursorTimer.ConnectTo(*timer);
    view->cursorTimerConnected_ = true;
  } else if (!playing && view->cursorTimerConnected_) {
    view->cursorTimer.DisconnectFrom(*timer);
    view->cursorTimerConnected_ = false;
  }
}

void EditorView::BecameActiveThunk(void* self) {
  auto* view = static_cast<EditorView*>(self);
  const EditorViewServices& services = GetEditorViewServices();
  if (!services.selectPlayTarget) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // Only an arrangement is made the play target; with any other object nothing happens.
  if (Arrangement* arrangement = view->GetEditedArrangement(token)) services.selectPlayTarget(arrangement);
}

void EditorView::PendingProfileThunk(void* self) { static_cast<EditorView*>(self)->RunPendingProfileAction(); }

// ---------------------------------------------------------------------------
// Widget slots.

void EditorView::OnShown(bool shown) {
  TimelineView::OnShown(shown);
  Signal* modifier = ModifierToolSignal();
  if (shown) {
    if (modifier != nullptr) ToolChanged.ConnectTo(*modifier);
    cursorTimer.Post();
    const EditorViewServices& services = GetEditorViewServices();
    // Becoming the play target on show needs both the automatic setting and a place in the main
    // window; a missing service counts as no.
    if (services.autoPower && services.autoPower() && services.inMainWindow && services.inMainWindow(*this))
      becameActive.Post();
  } else {
    if (modifier != nullptr) ToolChanged.DisconnectFrom(*modifier);
    cursorTimer.DisconnectFromAll();
    cursorTimer.CancelPending();
    cursorTimerConnected_ = false;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // Regions are not told from here, only the editor's own relays are renewed for the new
  // visibility.
  ConnectSignals(token, false);
}

void EditorView::OnFocusChanged(bool) { InvalidateAll(); }

bool EditorView::HandleEvent(WidgetEvent& event) {
  // New metrics can change sizes in pixels, so the view measures itself at once and leaves the
  // layout to a posted signal.
  if (event.code == kEventMetricsChanged) {
    OnResized();
    LayoutChanged.Post();
  }
  return false;
}
