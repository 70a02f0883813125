// Random sequences of edit actions with undo and redo on a generated
// arrangement: every undo and redo must give back exactly the state that
// the history position stood for, and undoing everything the start.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "actions/events/bundle_events_action.h"
#include "actions/events/delete_events_action.h"
#include "actions/events/move_events_action.h"
#include "actions/events/mute_events_action.h"
#include "actions/events/new_event_action.h"
#include "actions/events/scale_events_action.h"
#include "actions/events/size_event_action.h"
#include "actions/properties/event_placement_actions.h"
#include "actions/properties/event_property_actions.h"
#include "actions/segments/crop_segment_action.h"
#include "actions/segments/delete_segment_action.h"
#include "actions/segments/insert_blank_action.h"
#include "actions/segments/stretch_segment_action.h"
#include "actions/timing/adjust_timing_action.h"
#include "actions/timing/quantize_event_start_action.h"
#include "actions/timing/set_event_length_action.h"
#include "actions/timing/timing_adjustments_actions.h"
#include "model/objects/model_settings.h"
#include "tests/actions/action_fixture.h"
#include "tests/actions/select_events_step.h"

using namespace tarvik_test;

namespace {

// Everything an action may touch, in list order.
struct EventState {
  // The address is compared, so an undo has to bring back the same event object; a new one with
  // equal values counts as a difference.
  const Event* event;
  std::uint8_t kind, flags;
  std::int32_t bundle;
  std::int64_t position, positionAdjust, length, lengthAdjust;
  std::int64_t payload;  // note and velocity, point value, marker type
  // Track and source are compared by identity too.
  const void* track;
  const void* source;
  std::uint32_t sourceId;
  std::int64_t sourceOffset, sampleLength;
  bool operator==(const EventState&) const = default;
};

struct ArrangementState {
  std::vector<EventState> events;
  // The events of each track in the order of the track's own list, which an action has to keep in
  // step with the main list.
  std::vector<std::vector<const Event*>> trackLists;
  // The order of the pairs counts as well: a sequence that is removed and restored must return to
  // its old place among its siblings.
  std::vector<std::pair<const DatabaseObject*, std::int32_t>> children;  // with use counts
  std::int64_t end;
  std::int32_t selected;
  std::vector<SignatureEntry> signatures;
  std::vector<TempoEntry> tempos;
  // Compares the members one by one, so a field added here is checked without further code, though
  // FirstDifference needs a line to name it.
  bool operator==(const ArrangementState&) const = default;
};

// The first difference between two states, for the failure message.
std::string FirstDifference(const ArrangementState& a, const ArrangementState& b) {
  // A different count is reported first, because the loop below indexes both lists with the same
  // number.
  if (a.events.size() != b.events.size())
    return "event count " + std::to_string(a.events.size()) + " vs " + std::to_string(b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const EventState& x = a.events[i];
    const EventState& y = b.events[i];
    if (x == y) continue;
    auto field = [&](const char* name, std::int64_t u, std::int64_t v) {
      return std::string("event ") + std::to_string(i) + " kind " + std::to_string(x.kind) + " " + name + " " +
             std::to_string(u) + " vs " + std::to_string(v);
    };
    // Addresses would mean little in a message, so the positions of the two events are printed;
    // they can be equal.
    if (x.event != y.event) return field("record", x.position, y.position);
    if (x.position != y.position) return field("position", x.position, y.position);
    if (x.length != y.length) return field("length", x.length, y.length);
    if (x.flags != y.flags) return field("flags", x.flags, y.flags);
    if (x.bundle != y.bundle) return field("bundle", x.bundle, y.bundle);
    if (x.positionAdjust != y.positionAdjust) return field("start adjustment", x.positionAdjust, y.positionAdjust);
    if (x.lengthAdjust != y.lengthAdjust) return field("length adjustment", x.lengthAdjust, y.lengthAdjust);
    if (x.sampleLength != y.sampleLength) return field("sample length", x.sampleLength, y.sampleLength);
    // What is left is a difference in kind, payload, track, source, source id or source offset.
    // The numbers printed are the payloads, so two equal numbers point to one of the others.
    return field("payload, track or source", x.payload, y.payload);
  }
  if (a.trackLists != b.trackLists) return "track lists";
  if (a.children != b.children) {
    std::string text = "children";
    // Each child is written as id/use count, so a changed order can be told from a changed count.
    for (const auto& c : a.children) text += " " + std::to_string(c.first->GetId()) + "/" + std::to_string(c.second);
    text += " vs";
    for (const auto& c : b.children) text += " " + std::to_string(c.first->GetId()) + "/" + std::to_string(c.second);
    return text;
  }
  if (a.end != b.end) return "end " + std::to_string(a.end) + " vs " + std::to_string(b.end);
  if (a.selected != b.selected) return "selected count";
  // "none" means that the states are equal.
  return a.signatures != b.signatures ? "signatures" : (a.tempos != b.tempos ? "tempos" : "none");
}

// A selection change as an undo step of its own, so that the selection is
// part of what the history restores.
// Selects a random third of the owner's events.
std::unique_ptr<EditAction> RandomSelection(Sequence& owner, std::mt19937& random) {
  std::vector<std::pair<Event*, bool>> picks;
  // Each event is drawn on its own, so the share is a third on average. Events that are not picked
  // go in with false, and the step thus says for each event whether it is to be selected.
  for (Event* e = owner.FirstEvent(); e != nullptr; e = owner.NextEvent(e)) picks.push_back({e, random() % 3 == 0});
  return std::make_unique<SelectEventsStep>(std::move(picks));
}

class UndoRedoPropertyTest : public ActionTest {
 protected:
  // A run performs at most 150 actions, far fewer than this limit, so no step drops out of the
  // history and undo can get back to the start.
  UndoRedoPropertyTest() { SetSeqUndoLevels(100000); }
  // The limit is not part of the fixture and would otherwise stay raised for the tests that
  // follow.
  ~UndoRedoPropertyTest() override { SetSeqUndoLevels(kDefaultSeqUndoLevels); }

  // Gives 0 to n - 1. n must be above zero and fit into 32 bits, since it is the divisor.
  std::int64_t Pick(std::int64_t n) { return static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(n)); }

  // Puts the starting contents in directly, without actions, so that undoing everything ends at
  // this state and not at an empty arrangement.
  void Generate() {
    auto* signature = CreateEventOf<TempoEvent>();
    signature->Set(0, 3, 4, 1200000);
    Put(signature);
    auto* later = CreateEventOf<TempoEvent>();
    // Position 196608 lies behind the generated events, which start at 199 * 512 = 101888 at the
    // latest. It gives the tempo map a second entry to restore.
    later->Set(49152 * 4, 4, 4, 900000);
    Put(later);
    std::vector<Sequence*> sequences;
    std::vector<TestSound*> sounds;
    // A few sequences and sounds serve many events, so the use counts go above one and deleting
    // one user need not free the source.
    for (int i = 0; i < 4; ++i) sequences.push_back(NewChild<Sequence>());
    for (int i = 0; i < 3; ++i) sounds.push_back(NewChild<TestSound>());
    for (int i = 0; i < 40; ++i) {
      const std::int64_t at = Pick(200) * 512;  // coarse positions make ties
      switch (Pick(5)) {
        case 0: Marker(at, Pick(2) * 4096); break;
        case 1: Seq(at, 1 + Pick(30000), sequences[Pick(4)], tracks[Pick(3)]); break;
        case 2: SoundOn(at, 1 + Pick(30000), sounds[Pick(3)], tracks[Pick(3)]); break;
        // Takes the draws 3 and 4, so about two fifths of the events are notes.
        default: {
          // A third of the notes have length 0, and the others run from 1 to 8000. The pitches lie
          // between 40 and 79.
          NoteEvent* n = Note(at, Pick(3) == 0 ? 0 : 1 + Pick(8000), false, static_cast<std::uint8_t>(40 + Pick(40)));
          n->bundle = static_cast<std::int32_t>(Pick(3));
          // About a third of the notes carry a start adjustment, from -500 to 499, so reverting
          // and committing adjustments have something to work on.
          n->positionAdjust = Pick(3) == 0 ? Pick(1000) - 500 : 0;
          break;
        }
      }
    }
  }

  // Reads everything anew from the model and changes nothing, so it can be called between any two
  // steps.
  ArrangementState Capture() const {
    ArrangementState s;
    for (Event* e : Events()) {
      // The values are matched to the fields by order, so the two lists must change together.
      // Fields that an event's kind doesn't have stay null or 0 and compare equal.
      EventState es{e, e->kind, e->flags, e->bundle, e->position, e->positionAdjust, e->length, e->lengthAdjust,
                    0, e->HasTrack() ? e->GetTrack() : nullptr, nullptr, 0, 0, 0};
      // Packs two values into one number: note 60 with velocity 100 gives 60 * 256 + 100 = 15460.
      if (e->IsNote()) es.payload = static_cast<NoteEvent*>(e)->note * 256 + static_cast<NoteEvent*>(e)->velocity;
      if (e->IsTempo()) es.payload = static_cast<TempoEvent*>(e)->numerator;
      if (e->IsSource()) {
        auto* user = static_cast<SourceEvent*>(e);
        es.source = user->Source();
        es.sourceId = user->sourceId;
        es.sourceOffset = user->sourceOffset;
        if (e->IsSound()) es.sampleLength = static_cast<SoundEvent*>(e)->sampleLength;
      }
      s.events.push_back(es);
    }
    // A list is added for a track without events too, so that the index stays that of the track.
    for (Track* t : tracks) {
      s.trackLists.emplace_back();
      for (Event* e = t->events.First(); e != nullptr; e = t->events.Next(e)) s.trackLists.back().push_back(e);
    }
    for (DatabaseObject* o = arrangement->GetFirstChild(); o != nullptr; o = o->NextSibling())
      s.children.push_back({o, o->GetUseCount()});
    // The end, the selected count and the tempo map are asked of the arrangement and not worked
    // out from the events, so an action that leaves one of them behind is noticed.
    s.end = arrangement->GetEndPosition();
    s.selected = arrangement->GetSelectedEventCount();
    s.signatures = arrangement->GetTempoMap().Signatures();
    s.tempos = arrangement->GetTempoMap().Tempos();
    return s;
  }

  // Returns null when no event fits, and then makes no draw, as Pick(0) would divide by zero. The
  // condition is a plain function pointer, so a lambda passed here can't capture.
  Event* AnyEvent(bool (*want)(const Event*)) {
    std::vector<Event*> all;
    for (Event* e : Events())
      if (want(e)) all.push_back(e);
    return all.empty() ? nullptr : all[Pick(static_cast<std::int64_t>(all.size()))];
  }

  // The note is not in the arrangement yet; the action made with it puts it there. Its length can
  // be 0.
  NoteEvent* FreshNote() {
    auto* n = CreateEventOf<NoteEvent>();
    n->position = Pick(200) * 512;
    n->length = Pick(4000);
    n->note = 60;
    // Half of the new notes arrive selected, so inserting and undoing them has to keep the
    // selected count right.
    if (Pick(2) == 0) n->flags |= event_flags::kSelected;
    return n;
  }

  // Builds the action from the arrangement as it is now, so it has to be performed before anything
  // else changes. The result can be null when no event fits the drawn action.
  std::unique_ptr<EditAction> RandomAction() {
    Sequence& a = *arrangement;
    const std::int64_t start = Pick(120) * 512;
    // The length is 1 plus a multiple of 512, up to 19969. With start 1024 and length 1, the
    // segment still holds an event at 1024, and its end falls beside the grid on which events are
    // generated.
    const std::int64_t length = 1 + Pick(40) * 512;
    switch (Pick(26)) {
      case 0: return DeleteEventsAction::FromSelection(token, a, nullptr);
      case 1: return DeleteEventsAction::FromSelection(token, a, tracks[Pick(3)]);
      case 2: return std::make_unique<CutSelectedEventsAction>(token, a);
      case 3: return std::make_unique<NewEventAction>(FreshNote(), false, Pick(2) == 0);
      case 4: return std::make_unique<NewEventsAction>(std::vector<Event*>{FreshNote(), FreshNote()});
      case 5: return std::make_unique<DeleteSegmentAction>(token, a, start, length);
      case 6: return std::make_unique<CutSegmentAction>(token, a, start, length);
      case 7: return std::make_unique<CropSegmentAction>(token, a, start, length * 4);
      case 8: return std::make_unique<InsertBlankAction>(token, a, start, length);
      // The kept range is four times the drawn length, so up to 79876 long.
      case 9: return std::make_unique<StretchSegmentAction>(token, a, start, length, Pick(3) * length / 2);
      case 10:
        // Half of the time the position is kept, and just the length is drawn anew.
        if (Event* e = AnyEvent([](const Event* x) { return x->IsNote(); }))
          return std::make_unique<SizeEventAction>(e, Pick(2) == 0 ? e->position : Pick(100) * 512, Pick(9000));
        return nullptr;
      case 11: return std::make_unique<BundleEventsAction>(token, a);
      case 12: return std::make_unique<UnbundleEventsAction>(token, a);
      case 13: return std::make_unique<MuteEventsAction>(token, a);
      case 14: return std::make_unique<UnmuteEventsAction>(token, a);
      case 15:
        // The position offset runs from -4096 to 5632 and the last argument from -2 to 2, so both
        // directions and no move at all come up.
        return std::make_unique<MoveEventsAction>(token, a, static_cast<std::int32_t>(Pick(3)), Pick(20) * 512 - 4096,
                                                  static_cast<std::int32_t>(Pick(5) - 2));
      case 16: {
        // The middle point is drawn from 0 to 1000 inclusive, so it can fall on the first or the
        // last point.
        const TransferPoint curve[] = {{0, 100}, {static_cast<std::uint16_t>(Pick(1001)), 600}, {1000, 900}};
        return std::make_unique<ScaleEventsAction>(token, a, curve);
      }
      case 17: return std::make_unique<QuantizeEventStartAction>(token, a, static_cast<int>(Pick(6)));
      case 18: return std::make_unique<SetEventLengthAction>(token, a, static_cast<int>(Pick(6)));
      case 19: {
        AdjustTimingSettings s;
        // Combines a grid number from 0 to 5 with an extra bit in about a third of the draws: 3
        // becomes 35.
        s.grid = static_cast<std::int32_t>(Pick(6)) | (Pick(3) == 0 ? 0x20 : 0);
        s.quantizeMode = static_cast<std::int32_t>(Pick(5));
        s.startStrength = static_cast<std::int32_t>(Pick(101));
        s.endStrength = static_cast<std::int32_t>(Pick(101));
        s.sensitivityLow = static_cast<std::int32_t>(Pick(50));
        // The low value ends at 49 and the high one starts at 50, so the two can't cross.
        s.sensitivityHigh = static_cast<std::int32_t>(50 + Pick(51));
        s.startRandom = static_cast<std::int32_t>(Pick(30));
        s.endRandom = static_cast<std::int32_t>(Pick(30));
        s.swing = static_cast<std::int32_t>(Pick(201) - 100);
        s.fromUnadjusted = Pick(2) == 0;
        // Taking the seed from the test's own generator makes the random part of the timing follow
        // the seed of the run.
        s.seed = random();
        return std::make_unique<AdjustTimingAction>(token, TimingNesting{}, a, s);
      }
      case 20: return std::make_unique<RevertTimingAdjustmentsAction>(token, a);
      case 21: return std::make_unique<CommitTimingAdjustmentsAction>(token, a);
      case 22:
        if (Event* e = AnyEvent([](const Event* x) { return x->Kind() == EventKind::Marker; }))
          return std::make_unique<EditMarkerAction>(static_cast<MarkerEvent*>(e), L"M", Pick(2) == 0);
        return nullptr;
      case 23:
        // The target may be the track the event is on already, so a move that changes nothing is
        // tried too.
        if (Event* e = AnyEvent([](const Event* x) { return x->HasTrack(); }))
          return std::make_unique<MoveEventToTrackAction>(e, tracks[Pick(3)]);
        return nullptr;
      case 24:
        if (Event* e = AnyEvent([](const Event* x) { return x->IsTempo(); }))
          return std::make_unique<EditTempoAction>(static_cast<TempoEvent*>(e), static_cast<std::uint8_t>(2 + Pick(6)),
                                                   8, 1000000, 0, -1, L"");
        return nullptr;
      // The draw 25 changes the selection, which many of the other actions work on.
      default: return RandomSelection(a, random);
    }
  }

  // All draws come from this one generator, so an extra draw anywhere changes all that follows
  // under the same seed.
  std::mt19937 random;
};

// Keeps a captured state for each history position: states[0] is the start and states[n] what n
// actions led to. Undo and redo move between the positions, and a fresh capture has to equal the
// stored one.
TEST_F(UndoRedoPropertyTest, UndoAndRedoRestoreEveryStateExactly) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Seeding inside the loop lets a failing seed be run without the ones before it.
    random.seed(seed);
    Generate();
    UndoHistory& history = arrangement->History();
    std::vector<ArrangementState> states{Capture()};
    std::size_t at = 0;  // the history position: number of done actions
    std::vector<std::string> names;  // of the actions, for failure messages
    for (int step = 0; step < 150; ++step) {
      const std::int64_t roll = Pick(10);
      // Draws 0 and 1 undo and draws 2 and 3 redo. When there is nothing to undo, the draw goes on
      // to the redo test, and when that fails too, a new action is made, as in the first step.
      if (roll < 2 && at > 0) {
        ASSERT_TRUE(Undo());
        --at;
        const ArrangementState now = Capture();
        // at has been lowered already, so names[at] is the action just undone.
        ASSERT_TRUE(now == states[at]) << "undo of " << names[at] << " at step " << step << ": "
                                       << FirstDifference(now, states[at]);
      } else if (roll < 4 && at + 1 < states.size()) {
        // states holds one entry more than there are actions, so a redo is possible while at + 1
        // is below its size.
        ASSERT_TRUE(Redo());
        ++at;
        const ArrangementState now = Capture();
        // Here at has been raised, so the redone action is the one before it.
        ASSERT_TRUE(now == states[at]) << "redo of " << names[at - 1] << " at step " << step << ": "
                                       << FirstDifference(now, states[at]);
      } else if (std::unique_ptr<EditAction> action = RandomAction()) {
        // A new action cuts off the undone ones. With five actions of which two are undone, at is
        // 3: names shrinks to 3 and grows to 4, states shrinks to 4 and grows to 5.
        names.resize(at);
        // The name is read before the action is moved away. It is narrowed character by character,
        // which is enough for a message.
        names.push_back(std::string(action->GetName().begin(), action->GetName().end()));
        Perform(std::move(action));
        // Counts one history step for the action performed; an action that added none would put at
        // and the history out of step.
        states.resize(++at);
        states.push_back(Capture());
      }
    }
    // Goes back from wherever the random steps ended. Steps that are still undone at that point
    // are not visited.
    while (at > 0) {
      ASSERT_TRUE(Undo());
      --at;
      const ArrangementState now = Capture();
      ASSERT_TRUE(now == states[at]) << "final undo of " << names[at] << ": " << FirstDifference(now, states[at]);
    }
    // Also covers a run that ended at the start, for which the loop above did nothing.
    ASSERT_TRUE(Capture() == states[0]) << FirstDifference(Capture(), states[0]);
    // The stored actions refer to events and objects of this run, so the history is emptied before
    // those are deleted.
    history.Clear();
    // The next seed starts on a fresh list.
    ClearEvents();
    while (DatabaseObject* child = arrangement->GetFirstChild()) child->Delete(token);
  }
}

}  // namespace
