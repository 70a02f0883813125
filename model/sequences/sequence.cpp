/*
 * Holds a sequence's events, ranges and rate, and tells listeners of changes through signals.
 * Event edits run in an EventEditScope; BeginChange and EndChange nest and put off the notices of
 * a batch to the outermost end. The range setters for selection, loop and punch share three Store
 * helpers, which clamp and order the values and report whether anything changed, so that unchanged
 * values emit nothing. Deletion runs through OnDelete, which frees the events; the destructor
 * merely unlinks what is left.
 */
#include "model/sequences/sequence.h"

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/saturating_math.h"
#include "engine/play_timeline.h"
#include "model/copying/copy_pass.h"
#include "model/copying/source_swap.h"
#include "model/sequences/arrangement_uses.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/model_settings.h"
#include "model/objects/model_signals.h"
#include "model/events/track_event_list.h"
#include "model/objects/object_icon.h"

namespace {
// Moves a range position to the copy's own zero: with from at 1000, 1500 becomes 500 and 800
// becomes 0.
std::int64_t ShiftedRangeValue(std::int64_t value, std::int64_t from) {
  const std::int64_t v = value - from;
  return v < 1 ? 0 : v;
}
}  // namespace

Sequence::Sequence(LockToken& token) : sampleRate_(DefaultSampleRate()), history_(*this) {
  SetType(ObjectType::Sequence);
  InitName(GetText(text_id::text_sequence_newsequence));
}

// Copies the part that begins at from. Events are chosen by where they start, so one that begins
// earlier and reaches into the part is left out.
Sequence::Sequence(LockToken& token, const Sequence& source, std::int64_t from, std::int64_t length)
    : DatabaseObject(source),
      kind_(source.kind_),
      sampleRate_(source.sampleRate_),
      tickBased_(source.tickBased_),
      loopEnabled_(source.loopEnabled_),
      punchInEnabled_(source.punchInEnabled_),
      punchOutEnabled_(source.punchOutEnabled_),
      history_(*this) {
  SetType(ObjectType::Sequence);
  selectionStart_ = ShiftedRangeValue(source.selectionStart_, from);
  selectionEnd_ = ShiftedRangeValue(source.selectionEnd_, from);
  loopStart_ = ShiftedRangeValue(source.loopStart_, from);
  loopEnd_ = ShiftedRangeValue(source.loopEnd_, from);
  punchStart_ = ShiftedRangeValue(source.punchStart_, from);
  punchEnd_ = ShiftedRangeValue(source.punchEnd_, from);
  // A negative length stands for everything up to the source's end, and for nothing when from lies
  // past it.
  if (length < 0) length = std::max<std::int64_t>(0, source.endPosition_ - from);
  if (source.GetType() == ObjectType::Arrangement) return;  // arrangements copy their events themselves

  EventEditScope scope(token, *this);
  scope.Begin();
  // A whole copy skips the position test, so an event exactly at the end is kept: with the end at
  // 960 the test would drop one at 960.
  const bool whole = from == 0 && length >= source.endPosition_;
  Event* previous = nullptr;
  for (Event* e = source.events_.First(); e != nullptr; e = source.events_.Next(e)) {
    if (!whole && (e->position < from || e->position >= from + length)) continue;
    Event* copy = Event::Clone(e);
    if (copy == nullptr) continue;
    copy->position -= whole ? 0 : from;
    scope.Insert(copy, previous);
    previous = copy;
  }
  scope.Commit();
}

Sequence::~Sequence() {
  // The events are owned by the object but deleted by its deletion upkeep;
  // whatever is left is only unlinked here.
  events_.UnlinkAll();
  sourceUsers_.UnlinkAll();
}

void Sequence::CreatePlayTimeline() {
  if (playTimeline_ == nullptr) playTimeline_ = std::make_unique<PlayTimeline>(this, this);
}

bool Sequence::IsPlaying() const noexcept {
  return playTimeline_ != nullptr && playTimeline_->playing.load(std::memory_order_acquire);
}

// Both directions saturate: a far position at a low rate or a tiny tempo
// lies beyond the 64-bit range of microseconds.
std::int64_t Sequence::FromMicroseconds(LockToken& token, std::int64_t microseconds) const {
  if (tickBased_) {
    // Written as a negation so that a NaN tempo also gives 0, like a zero or negative one.
    if (!(ticksPerMicrosecond_ > 0.0)) return 0;
    return SaturatingInt64(static_cast<double>(microseconds) * ticksPerMicrosecond_);
  }
  // Half a second at a rate of 44100 gives 500000 * 44100 / 1000000 = 22050 samples.
  return ScaleSaturated(microseconds, EffectiveSampleRate(), 1000000);
}

std::int64_t Sequence::ToMicroseconds(LockToken& token, std::int64_t position) const {
  if (tickBased_) {
    if (!(ticksPerMicrosecond_ > 0.0)) return 0;
    return SaturatingInt64(static_cast<double>(position) / ticksPerMicrosecond_);
  }
  return ScaleSaturated(position, 1000000, EffectiveSampleRate());
}

std::int32_t Sequence::EffectiveSampleRate() const noexcept {
  if (sampleRate_ > 0) return sampleRate_;
  const std::int32_t fallback = DefaultSampleRate();
  return fallback > 0 ? fallback : kFallbackSampleRate;
}

bool Sequence::PerformAction(LockToken&, std::unique_ptr<UndoItem> action) {
  return history_.Push(std::move(action));
}

namespace {
// The number after a trailing "." and up to 6 digits (none counts as 0), or
// -1 when the name does not end so. The digit run never reaches the first
// character.
int TrailingNumber(const std::wstring& name, std::size_t& baseLength) {
  std::size_t i = name.size();
  std::size_t digits = 0;
  // A seventh digit is read only to tell longer runs from six: "Kick.1234567" is refused, while
  // "Kick.007" gives 7 and a base length of 4. The limit also keeps the number inside an int.
  while (i > 0 && digits < 7 && name[i - 1] >= L'0' && name[i - 1] <= L'9') {
    --i;
    ++digits;
  }
  if (digits > 6 || i < 1 || name[i - 1] != L'.') return -1;
  baseLength = i - 1;
  int n = 0;
  for (std::size_t k = i; k < name.size(); ++k) n = n * 10 + (name[k] - L'0');
  return n;
}
}  // namespace

// Numbers the name one above the highest number found among objects of the same type with the same
// base. "Kick" stays as it is when no such name exists, becomes "Kick.1" beside a "Kick", and
// "Kick.5" beside a "Kick.4". A wanted "Kick.2" becomes at least "Kick.3", even when it was free.
void Sequence::MakeUniqueChildName(LockToken& token, const std::wstring& wanted, const DatabaseObject* searchRoot,
                                   const std::vector<DatabaseObject*>* extra, bool alwaysNumber) {
  int n = alwaysNumber ? 0 : -1;
  std::wstring base = wanted;
  std::size_t baseLength = 0;
  const int own = TrailingNumber(wanted, baseLength);
  if (own >= 0) {
    base = wanted.substr(0, baseLength);
    n = own;
  }
  auto consider = [&](const DatabaseObject* o) {
    // The object itself may be in the searched tree; its own name must not push the number up.
    if (o == this || o->GetType() != GetType()) return;
    const std::wstring& name = o->GetName();
    if (name == wanted && n < 0) n = 0;
    std::size_t len = 0;
    const int number = TrailingNumber(name, len);
    if (number >= 0 && len == base.size() && name.compare(0, len, base) == 0) n = std::max(n, number);
  };
  if (searchRoot != nullptr)
    for (DatabaseObject* o = searchRoot->FindFirst(GetType()); o != nullptr; o = FindNext(searchRoot, o)) consider(o);
  if (extra != nullptr)
    for (const DatabaseObject* o : *extra)
      if (o != nullptr) consider(o);
  SetName(token, n < 0 ? wanted : base + L"." + std::to_wstring(n + 1));
}

void Sequence::SetSampleRate(LockToken& token, std::int32_t rate) {
  if (rate <= 0) rate = DefaultSampleRate();
  if (rate <= 0) rate = kFallbackSampleRate;
  if (rate == sampleRate_) return;
  sampleRate_ = rate;
  if (GetType() == ObjectType::Sound) {
    SetContentDirty(true);
    ModifiedChanged.Emit();
  } else {
    MarkModified(token, true);
  }
  Changed.Emit();
  SampleRateChanged.Emit();
}

void Sequence::SetTickBased(LockToken& token, bool on) {
  if (on == tickBased_) return;
  // Stored positions and lengths are not converted; only the unit in which the time conversions
  // read them changes.
  tickBased_ = on;
  LengthChanged.Emit();
}

void Sequence::MarkRangeChanged(LockToken& token, Signal& signal, bool markModified) {
  // Marked first, so that the signal's listeners run after the change is recorded.
  if (markModified) MarkModified(token, true);
  signal.Emit();
}

void Sequence::SetLoopEnabled(LockToken& token, bool on) {
  if (on == loopEnabled_) return;
  loopEnabled_ = on;
  MarkRangeChanged(token, LoopChanged, true);
}

void Sequence::SetPunchInEnabled(LockToken& token, bool on) {
  if (on == punchInEnabled_) return;
  punchInEnabled_ = on;
  MarkRangeChanged(token, PunchChanged, true);
}

void Sequence::SetPunchOutEnabled(LockToken& token, bool on) {
  if (on == punchOutEnabled_) return;
  punchOutEnabled_ = on;
  MarkRangeChanged(token, PunchChanged, true);
}

namespace {
// Range setters shared by selection, loop and punch. Each returns whether
// the range changed.
bool StoreStart(std::int64_t& start, std::int64_t& end, std::int64_t position) {
  position = std::max<std::int64_t>(0, position);
  if (position == start) return false;
  start = position;
  // The end follows a start set beyond it: 100 to 200 with start 300 becomes 300 to 300.
  if (end < start) end = start;
  return true;
}
bool StoreEnd(std::int64_t& start, std::int64_t& end, std::int64_t position) {
  position = std::max<std::int64_t>(0, position);
  if (position == end) return false;
  end = position;
  if (start > end) start = end;
  return true;
}
bool StoreRange(std::int64_t& start, std::int64_t& end, std::int64_t a, std::int64_t b) {
  a = std::max<std::int64_t>(0, a);
  b = std::max<std::int64_t>(0, b);
  // The two ends may come in either order: 300 and 100 are stored as 100 to 300.
  if (a > b) std::swap(a, b);
  if (a == start && b == end) return false;
  start = a;
  end = b;
  return true;
}
}  // namespace

void Sequence::DeselectAllEvents(LockToken& token) {
  if (selectedCount_ == 0) return;
  EventEditScope scope(token, *this);
  scope.Begin();
  scope.DeselectAll();
  scope.Commit();
}

void Sequence::SetSelectionStart(LockToken& token, std::int64_t position) {
  // Checked before the events are deselected, so that setting the same start again leaves their
  // selection alone.
  if (std::max<std::int64_t>(0, position) == selectionStart_) return;
  DeselectAllEvents(token);
  if (StoreStart(selectionStart_, selectionEnd_, position)) SelectionRangeChanged.Emit();
}

void Sequence::SetSelectionEnd(LockToken& token, std::int64_t position) {
  if (std::max<std::int64_t>(0, position) == selectionEnd_) return;
  DeselectAllEvents(token);
  if (StoreEnd(selectionStart_, selectionEnd_, position)) SelectionRangeChanged.Emit();
}

void Sequence::SetSelectionRange(LockToken& token, std::int64_t a, std::int64_t b) {
  // Worked out on copies, so that the selected events are dropped before the range changes. A new
  // range of 0 to 0 leaves them selected, since GetSelectionExtent takes an end below 1 as no time
  // range.
  std::int64_t s = selectionStart_, e = selectionEnd_;
  if (!StoreRange(s, e, a, b)) return;
  if (e > 0) DeselectAllEvents(token);
  selectionStart_ = s;
  selectionEnd_ = e;
  SelectionRangeChanged.Emit();
}

void Sequence::SetLoopStart(LockToken& token, std::int64_t position) {
  if (StoreStart(loopStart_, loopEnd_, position)) MarkRangeChanged(token, LoopChanged, true);
}
void Sequence::SetLoopEnd(LockToken& token, std::int64_t position) {
  if (StoreEnd(loopStart_, loopEnd_, position)) MarkRangeChanged(token, LoopChanged, true);
}
void Sequence::SetLoopRange(LockToken& token, std::int64_t a, std::int64_t b) {
  if (StoreRange(loopStart_, loopEnd_, a, b)) MarkRangeChanged(token, LoopChanged, true);
}
void Sequence::SetPunchStart(LockToken& token, std::int64_t position) {
  if (StoreStart(punchStart_, punchEnd_, position)) MarkRangeChanged(token, PunchChanged, true);
}
void Sequence::SetPunchEnd(LockToken& token, std::int64_t position) {
  if (StoreEnd(punchStart_, punchEnd_, position)) MarkRangeChanged(token, PunchChanged, true);
}
void Sequence::SetPunchRange(LockToken& token, std::int64_t a, std::int64_t b) {
  if (StoreRange(punchStart_, punchEnd_, a, b)) MarkRangeChanged(token, PunchChanged, true);
}

// A time range wins over selected events. Without one the extent runs from the first selected
// event in list order to the furthest end: ranged events at 100 with length 50 and at 120 with
// length 10 give 100 to 150. When nothing is selected both values are 0 and the result is false.
bool Sequence::GetSelectionExtent(std::int64_t& start, std::int64_t& end) const {
  if (selectionEnd_ >= 1) {
    start = selectionStart_;
    end = selectionEnd_;
    return true;
  }
  start = end = 0;
  if (selectedCount_ == 0) return false;
  bool first = true;
  for (Event* e = events_.First(); e != nullptr; e = events_.Next(e)) {
    if (!e->IsSelected()) continue;
    if (first) {
      start = e->position;
      end = e->position;
      first = false;
    }
    end = std::max(end, e->IsRanged() ? e->position + e->length : e->position);
  }
  return true;
}

void Sequence::BeginChange() noexcept {
  if (changeDepth_ == 0) {
    // A batch's notice names no event: the last single one may be gone.
    changeFlags_ = change_flags::kBatchOpened;
    ForgetChangeEvent();
  }
  ++changeDepth_;
}

void Sequence::EndChange(LockToken& token) {
  if (changeDepth_ <= 0) return;
  // With two nested changes the depth goes 2, 1, 0, and only the last step gives notice for both.
  if (--changeDepth_ != 0) return;
  // Emitted even for a batch that changed no content; the flags decide only about the notices
  // after it.
  EventsChanged.Emit();
  if (changeFlags_ & change_flags::kContentMask) MarkModified(token, true);
  if (changeFlags_ & change_flags::kEndMoved) {
    LengthChanged.Emit();
    OnContentLengthChanged(token);
  }
  if (changeFlags_ & change_flags::kNotes) ModelSignals::Emit(&ModelSignals::EventsEdited);
}

void Sequence::ReleaseContent(LockToken& token) {
  // Emptied before the events are freed, since undo actions could still hold them.
  history_.Clear();
  ReleaseRefs();
  while (Event* e = events_.First()) {
    events_.Remove(e);
    if (e->IsSource()) {
      auto* user = static_cast<SourceEvent*>(e);
      // The source sequence keeps its users in a list of its own; an event freed while linked
      // there would leave a dangling link.
      if (DatabaseObject* source = user->Source()) static_cast<Sequence*>(source)->sourceUsers_.Remove(user);
    }
    if (TrackEventList* track = e->GetTrack()) track->events.Remove(e);
    Event::Delete(e, true);
  }
  currentEvent_ = nullptr;
  selectedCount_ = 0;
}

// Only references whose target was copied in the same pass, told by the stamp, move to the copies;
// others keep pointing at the originals.
void Sequence::RelinkAfterCopy(LockToken& token) {
  const std::int32_t stamp = copyStamp;
  EventEditScope scope(token, *this);
  scope.Begin();
  for (Event* e = FirstEvent(); e != nullptr;) {
    Event* next = NextEvent(e);
    if (e->IsParam()) {
      auto* param = static_cast<ParamEvent*>(e);
      if (DatabaseObject* copy = CopyMadeInPass(param->GetParameter(), stamp)) param->SetParameter(copy);
    } else if (DatabaseObject* copy = CopyMadeInPass(e->GetSource(), stamp)) {
      SwapEventSource(scope, e, copy);
    }
    e = next;
  }
  scope.Commit();
}

// The play timeline goes first, as it was made with pointers to this sequence. Then go the Seq
// events in arrangements that refer to it, then its own events, and last the base class does its
// part.
void Sequence::OnDelete(LockToken& token, DatabaseObject* projectRoot) {
  playTimeline_.reset();
  if (GetType() == ObjectType::Sequence) RemoveUsesFromArrangements(token, projectRoot, *this, EventKind::Seq);
  ReleaseContent(token);
  DatabaseObject::OnDelete(token, projectRoot);
}

const Bitmap* Sequence::GetIcon(int variant) const {
  // Every kind other than Notes gets the curve icon.
  return ObjectIconBitmap(kind_ == SequenceKind::Notes ? ObjectIcon::NoteSequence : ObjectIcon::CurveSequence, variant);
}
