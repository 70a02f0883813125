/*
 * Works out the structure of an arrangement from its flat track list and writes it into each
 * track's derived_ and the arrangement's results_. Levels become parents and effect chains;
 * properties and device maps then give audio state, solo, silence, visibility and colour, and
 * warnings come near the end. The steps read what earlier ones left and often count on hosts being
 * listed before their members, so Run keeps a fixed order. Arrangement::RebuildTrackStructure runs
 * it and then signals the change, while RoutesTo searches the graph that the warnings step fills.
 */
#include "model/arrangement/track_structure_builder.h"

#include <algorithm>
#include <bit>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track_colours.h"

namespace {
constexpr int kLevelSlots = 64;

bool HoldsChildTracks(const Track& t) { return t.CanHaveChildTracks(); }
bool HasChildren(const Track& t) { return t.FirstChild() != nullptr; }
}  // namespace

TrackStructureBuilder::TrackStructureBuilder(LockToken& token, Arrangement& arrangement)
    : token_(token), a_(arrangement), master_(arrangement.master_) {}

void TrackStructureBuilder::Run() {
  DropPendingRebuild();
  // Links are rebuilt only on request; otherwise parents, chains and track indexes stay from an
  // earlier run, while the steps from here on run each time.
  if (a_.linkRebuildRequested_) {
    a_.linkRebuildRequested_ = false;
    BuildLinks();
  }
  ChooseAutoInputTrack();
  ResetAndCount();
  BuildMasterChain();
  ApplySoloAndMute();
  TreePass();
  FinalPass();
  DevicesAndWarnings();
  a_.routingGraph_.clear();
  // Comes last because it needs the hidden flags that TreePass sets.
  if (a_.focusCheckRequested_) {
    a_.focusCheckRequested_ = false;
    FocusCheck();
  }
}

// The callback listens to the input maps from construction and to each
// track's signal while the track is in the list (AddTrack, RemoveTrack), so
// a rebuild only drops a rebuild that is still pending.
void TrackStructureBuilder::DropPendingRebuild() { a_.structureCallback_.CancelPending(); }

// Step 2: parents, effect chains and lanes from the levels.
void TrackStructureBuilder::BuildLinks() {
  Track* slots[kLevelSlots] = {};
  master_.ClearStructureLinks();
  master_.derived_.inComposite = false;
  int previousLevel = -1;
  int index = 0;
  for (Track* t = a_.tracks_.First(); t != nullptr; t = a_.tracks_.Next(t)) {
    const int level = std::clamp(t->props_.level, 0, kLevelSlots - 1);
    // A jump over levels must not pick up a track from a finished branch. With levels 0, 1, 0, 2
    // the fourth track finds slot 1 still holding the second; clearing it makes the third track,
    // in slot 0, the parent.
    for (int s = previousLevel + 1; s < level; ++s) slots[s] = nullptr;
    slots[level] = t;
    previousLevel = level;
    t->ClearStructureLinks();
    t->trackIndex = index++;
    Track* parent = &master_;
    for (int s = level - 1; s >= 0; --s)
      if (slots[s] != nullptr) {
        parent = slots[s];
        break;
      }
    t->derived_.parent = parent;
    // chainHost and members_ keep the parent given by the levels; parent and children_ start the
    // same but change below when a lane moves to the end of a chain.
    t->derived_.chainHost = parent;
    parent->members_.PushBack(t);
    parent->children_.PushBack(t);
    ++parent->derived_.memberCount;
    if (t->props_.parameterTrack) ++parent->derived_.parameterChildCount;
    t->derived_.inComposite =
        parent->derived_.inComposite || (parent->props_.compositeTrack && !t->props_.parameterTrack);
  }

  for (Track* p = a_.tracks_.First(); p != nullptr; p = a_.tracks_.Next(p)) {
    if (p->props_.groupTrack || p->props_.compositeTrack) continue;
    // Exactly one member besides the parameter tracks makes a chain: 3 members with 2 parameter
    // tracks leave 1, while two plain members side by side form none.
    if (p->derived_.memberCount - p->derived_.parameterChildCount != 1) continue;
    for (Track* m = p->members_.First(); m != nullptr; m = p->members_.Next(m))
      if (!m->props_.parameterTrack) {
        p->derived_.chainChild = m;
        m->derived_.isChainChild = true;
        break;
      }
  }

  // Automation lanes of a chain sit under the chain's last device.
  for (Track* lane = a_.tracks_.First(); lane != nullptr; lane = a_.tracks_.Next(lane)) {
    Track* host = lane->derived_.chainHost;
    if (!lane->props_.parameterTrack || host == nullptr || host == &master_ || host->derived_.chainChild == nullptr ||
        lane->derived_.parent != host)
      continue;
    Track* device = host->ChainEnd();
    // Lanes moved here earlier stand in front of the device's own children. Going past them keeps
    // the moved lanes in list order and still ahead of those children.
    Track* before = device->children_.First();
    while (before != nullptr && before->props_.parameterTrack && before->derived_.chainHost != device)
      before = device->children_.Next(before);
    Track::ChildList::Unlink(lane);
    device->children_.Insert(lane, before);
    lane->derived_.parent = device;
  }
}

// Step 3: the track that the auto input maps feed.
void TrackStructureBuilder::ChooseAutoInputTrack() {
  a_.autoInputTrack_.Reset();
  DatabaseObject* midiMap = a_.GetAutoMidiInputMap();
  DatabaseObject* audioMap = a_.GetAutoAudioInputMap();
  Track* focus = a_.GetFocusTrack();
  if ((midiMap == nullptr && audioMap == nullptr) || focus == nullptr || focus->arrangement_ != &a_) return;
  Track* e = focus;
  if (e->props_.parameterTrack && e->derived_.chainHost != nullptr && e->derived_.chainHost != &master_)
    e = e->derived_.chainHost;
  // Inside a composite, climbs to the composite track itself, the first host that is not in one.
  while (e->derived_.inComposite && e->derived_.chainHost != nullptr && e->derived_.chainHost != &master_)
    e = e->derived_.chainHost;
  e = e->ChainEnd();
  if (e->GetInputMap() != nullptr) return;
  DatabaseObject* chosen = nullptr;
  bool midi = false;
  if (const DeviceMap* map = AsDeviceMap(e->GetDeviceMap()); map == nullptr) {
    if (!HoldsChildTracks(*e) || e->props_.compositeTrack) chosen = audioMap;
  } else if (map->HasMidiOutput() || map->IsPluginOrReWire()) {
    // A plug-in, or a device with MIDI output, gets the MIDI map only if it has no MIDI input;
    // with one it gets no map at all.
    if (!map->HasMidiInput()) {
      chosen = midiMap;
      midi = true;
    }
  } else if (map->HasAudioChannels() && map->GetOutputLayout() != 0) {
    chosen = audioMap;
  }
  if (chosen == nullptr) return;
  a_.autoInputIsMidi_ = midi;
  a_.autoInputTrack_.Set(e);
}

// Step 4: per-track reset, counts, audio state and colour.
void TrackStructureBuilder::ResetAndCount() {
  StructureResults& r = a_.results_;
  r = StructureResults{};
  previous_.clear();
  previous_.reserve(a_.tracks_.Count());
  for (Track* t = a_.tracks_.First(); t != nullptr; t = a_.tracks_.Next(t)) {
    TrackDerived& d = t->derived_;
    // Kept in list order before the flags are cleared; DevicesAndWarnings compares by the same
    // position to decide which tracks signal a change.
    previous_.push_back({d.bouncePlaying, d.soloed, t->silent, d.processing, d.recordActive, d.warnings});
    d.masterChainMember = false;
    d.warnings = 0;
    d.deviceGroup = d.mappingGroup = 0;
    d.groupHasInputLayout = d.groupHasOutputLayout = false;
    d.soloed = d.soloPath = d.laneSoloed = d.processing = false;
    d.recordActive = d.automationRecording = d.unloaded = false;
    t->silent = false;
    const TrackProperties& p = t->props_;
    // Solo inside a composite stays local to it, so it does not count towards the soloed tracks
    // that silence others in TreePass.
    const bool soloOn = (p.solo || p.automaticSolo) && !d.inComposite;
    if (soloOn) ++r.soloedCount;
    if (p.recordArm) ++r.armedCount;
    // Each round clears the lowest set bit: tags 0b1010 counts for tag 1, becomes 0b1000, counts
    // for tag 3 and ends at 0.
    for (std::uint32_t tags = p.tags; tags != 0; tags &= tags - 1) {
      TagCounters& c = r.tags[std::countr_zero(tags)];
      ++c.tracks;
      c.soloed += soloOn;
      c.muted += p.mute;
      c.armed += p.recordArm;
    }
    // Has to come before DeriveAudioState, which may raise the flag on this track and its hosts.
    // The hosts are earlier in the list, so no later reset in this loop wipes it there.
    d.busChain = false;
    DeriveAudioState(*t);

    Track* host = d.chainHost;
    if (p.colourEnabled) d.displayColour = p.colour;
    else if ((d.isChainChild || p.parameterTrack) && host != nullptr && host != &master_)
      d.displayColour = host->derived_.displayColour;
    else d.displayColour = kDefaultTrackColour;
  }
  for (int i = 0; i < a_.tagCount_; ++i)
    if (a_.tags_[i].inherited) r.inheritedTagMask |= 1u << i;
}

void TrackStructureBuilder::DeriveAudioState(Track& t) {
  TrackDerived& d = t.derived_;
  const TrackProperties& p = t.props_;
  const DeviceMap* own = AsDeviceMap(t.GetDeviceMap());
  if (own != nullptr && own->IsBusWithAudioOutput()) {
    d.busChain = true;
    for (Track* h = &t; h->derived_.isChainChild && h->derived_.chainHost != nullptr; h = h->derived_.chainHost)
      h->derived_.chainHost->derived_.busChain = true;
  }
  const DatabaseObject* activeInput = t.GetActiveInputMap();
  d.audioTrack = t.HasFaderControl() || t.HasMeter() || t.bounceEnabled ||
                 (own != nullptr && own->HasAudioChannels()) || activeInput != nullptr;
  d.bouncePlaying = p.bouncePlayback;

  // The nearest chain host above that plays audio out.
  std::uint32_t hostLayout = 0;
  bool hostHasOutput = false;
  // A host with an output layout counts as output, but its layout is used only if the host is
  // itself an audio track; otherwise the search goes on upward.
  for (Track* h = d.chainHost; h != nullptr && h != &master_; h = h->derived_.chainHost) {
    const DeviceMap* map = AsDeviceMap(h->GetDeviceMap());
    if (map == nullptr || map->GetOutputLayout() == 0) continue;
    hostHasOutput = true;
    if (h->derived_.audioTrack) {
      hostLayout = map->GetOutputLayout();
      break;
    }
  }
  const ChannelLayout ownOut = own != nullptr ? own->GetOutputLayout() : 0;
  const ChannelLayout ownIn = own != nullptr ? own->GetInputLayout() : 0;
  d.fedFromAbove = own != nullptr && ownOut != 0 && ownIn == 0 && hostHasOutput;
  // The host's layout wins over the track's own, and a track without audio gets 0.
  d.outputLayout = d.audioTrack ? (hostLayout != 0 ? hostLayout : ownOut) : 0;
  const DeviceMap* recordInput = p.recordArm ? AsDeviceMap(activeInput) : nullptr;
  d.recordLayout = recordInput != nullptr ? recordInput->GetInputLayout() : 0;
  auto monoOrStereo = [](ChannelLayout l) { return l == channel_layout::kMono || l == channel_layout::kStereo; };
  // A track that takes no audio of its own pans into what the chain above
  // plays out with: a mono or stereo host (the master output, a stereo
  // effect) takes the pan, a surround one does not.
  d.pannable = d.audioTrack && (d.outputLayout & channel_layout::kFrontPair) == channel_layout::kFrontPair &&
               ((own != nullptr && (monoOrStereo(ownOut) || monoOrStereo(ownIn))) ||
                (own != nullptr && ownIn != 0 && ownOut == 0) ||
                ((own == nullptr || ownIn == 0) && (hostLayout == 0 || monoOrStereo(hostLayout))));
}

// Step 5: the master output chain.
void TrackStructureBuilder::BuildMasterChain() {
  masterChain_ = master_.derived_.memberCount == 1;
  Track* m = masterChain_ ? master_.members_.First() : nullptr;
  while (m != nullptr) {
    m->derived_.masterChainMember = true;
    m->derived_.busChain = false;
    if (m->props_.groupTrack || m->derived_.memberCount == 0) break;
    if (m->derived_.memberCount == 1) {
      m = m->members_.First();
      continue;
    }
    Track* next = nullptr;
    int others = 0;
    for (Track* c = m->members_.First(); c != nullptr; c = m->members_.Next(c)) {
      // Childless parameter tracks are lanes of the chain and do not end it. An effect with two
      // lanes beside it gives others 1 and the walk goes on into the effect; two effects give 2
      // and it stops.
      if (c->props_.parameterTrack && !HasChildren(*c)) {
        c->derived_.masterChainMember = true;
      } else {
        ++others;
        next = c;
      }
    }
    m = others == 1 ? next : nullptr;
  }
}

// Step 6: solo spreads to chain tops and solo paths; mute silences chain tops.
void TrackStructureBuilder::ApplySoloAndMute() {
  StructureResults& r = a_.results_;
  // A solo path host is opened so that the soloed track below it is heard. It counts as soloed,
  // but TreePass does not hand that on to its other plain members.
  auto makeSoloPath = [](Track& t) {
    t.derived_.soloPath = true;
    t.derived_.soloed = true;
    t.derived_.bouncePlaying = false;
    t.silent = false;
  };
  for (Track* t = a_.tracks_.First(); t != nullptr; t = a_.tracks_.Next(t)) {
    const TrackProperties& p = t->props_;
    const bool soloOn = p.solo || p.automaticSolo;
    // A muted track's own solo has no effect. Within one chain, the solo of another track beats
    // mute in either order: a soloed top is not silenced here, and a later solo clears silent
    // again.
    if (p.mute) {
      ++r.mutedCount;
      Track* top = t->ChainTop();
      if (!top->derived_.soloed) top->silent = true;
      continue;
    }
    if (!soloOn) continue;
    if (!t->derived_.inComposite) {
      if (r.soloedCount == 0) continue;
      Track* top = t->ChainTop();
      top->derived_.soloed = true;
      top->silent = false;
      // A soloed lane fully solos the chain it belongs to, which would otherwise only become a
      // solo path and leave its other members quiet.
      if (p.parameterTrack && t->derived_.chainHost != nullptr && t->derived_.chainHost != &master_) {
        Track* hostTop = t->derived_.chainHost->ChainTop();
        hostTop->derived_.soloed = true;
        hostTop->silent = false;
      }
      for (Track* h = t->derived_.chainHost; h != nullptr && h != &master_; h = h->derived_.chainHost)
        if (!h->derived_.soloed) makeSoloPath(*h);
    } else {
      Track* top = t->ChainTop();
      top->derived_.soloed = true;
      top->silent = false;
      for (Track* h = t->derived_.chainHost; h != nullptr && h != &master_; h = h->derived_.chainHost) {
        // Solo inside a composite climbs no further than the composite track or a host already
        // soloed, and leaves laneSoloed there; FinalPass reads it on composite tracks.
        if (h->props_.compositeTrack || h->derived_.soloed) {
          h->derived_.laneSoloed = true;
          break;
        }
        makeSoloPath(*h);
        h->derived_.laneSoloed = true;
      }
    }
  }
}

// Step 7: silence, record arming, tags, visibility, nesting and colour down the tree.
void TrackStructureBuilder::TreePass() {
  StructureResults& r = a_.results_;
  const bool anySoloed = r.soloedCount > 0;
  const std::uint32_t filterMask = a_.tagFilterMask_;
  TrackDerived& md = master_.derived_;
  // The list passes skip the master, so its values are set here, before its children read them.
  // Nesting and depth of -1 give top-level tracks 0.
  md.soloed = md.soloPath = md.bouncePlaying = md.unloaded = md.recordActive = false;
  md.childrenHidden = md.childrenCollapsed = false;
  md.inheritedTags = 0;
  md.nesting = md.displayDepth = -1;
  master_.silent = false;
  master_.hidden = false;
  master_.displayIndex = 0;
  int visible = 0;

  for (Track* t = Track::NextInTree(&master_, &master_); t != nullptr; t = Track::NextInTree(&master_, t)) {
    TrackDerived& d = t->derived_;
    const TrackProperties& p = t->props_;
    Track& host = d.chainHost != nullptr ? *d.chainHost : master_;
    Track& parent = d.parent != nullptr ? *d.parent : master_;
    const TrackDerived& h = host.derived_;

    if (!t->silent) {
      if (!p.parameterTrack) {
        // Full solo passes to plain members, a solo path does not; parameter tracks below take
        // either, so that they keep working on a host that is heard.
        if (h.soloed && !h.soloPath && !host.props_.compositeTrack) d.soloed = true;
      } else {
        if (h.soloed || h.soloPath) d.soloed = true;
        t->silent = d.surfaceDriven;
      }
    }
    // Tested after solo has been passed down. With one of three plain top-level tracks soloed, the
    // other two fall silent; inside a composite, tracks without solo are silent even if nothing
    // outside is soloed.
    if (host.silent || h.bouncePlaying || (anySoloed && !d.soloed) || (d.inComposite && !d.soloed)) t->silent = true;
    d.unloaded = (d.bouncePlaying && p.unloadWhenBounced) || h.unloaded;
    if (t->silent) {
      d.bouncePlaying = false;
      d.processing = true;
    } else {
      d.processing = t->bounceEnabled && !d.bouncePlaying;
    }
    if (!p.parameterTrack) {
      if (!t->silent && !d.bouncePlaying && p.recordArm) {
        d.recordActive = true;
        for (Track* up = d.chainHost; up != nullptr && up != &master_; up = up->derived_.chainHost)
          if (!up->silent && !up->derived_.bouncePlaying) up->derived_.recordActive = true;
      }
    } else if (!t->silent && !d.bouncePlaying && (p.recordArm || h.recordActive)) {
      d.recordActive = true;
      host.derived_.automationRecording = true;
    }

    const TrackDerived& pd = parent.derived_;
    d.inheritedTags = (parent.props_.tags & r.inheritedTagMask) | pd.inheritedTags;
    if (p.parameterTrack) d.inheritedTags |= parent.props_.tags;
    // A filtered tag that the track carries itself, not by inheritance, exempts it from a parent
    // that hides or collapses its children.
    const bool ownFilteredTag = (p.tags & filterMask & ~d.inheritedTags) != 0;
    const bool hasChildren = HasChildren(*t);
    if (pd.childrenHidden && !ownFilteredTag) {
      t->displayIndex = parent.displayIndex;
      t->hidden = true;
      d.collapsedAway = d.childrenHidden = d.childrenCollapsed = true;
    } else {
      t->displayIndex = visible;
      t->hidden = (filterMask != 0 && ((p.tags | d.inheritedTags) & filterMask) == 0) ||
                  (t->laneHidden && d.chainChild != nullptr);
      d.childrenHidden = p.childTracksHidden && d.chainChild == nullptr && hasChildren;
      if (pd.childrenCollapsed && !ownFilteredTag) {
        d.collapsedAway = true;
        d.childrenCollapsed = true;
      } else {
        d.collapsedAway = false;
        d.childrenCollapsed =
            (p.childTracksCollapsed || p.childTracksHidden) && d.chainChild == nullptr && hasChildren;
      }
    }
    if (!t->hidden) ++visible;

    // A chain counts as one level of nesting: if a top-level track has a chain child, both get 0,
    // and the members of the chain's last track get 1.
    d.nesting = pd.chainChild == nullptr ? pd.nesting + 1 : pd.nesting;
    d.displayDepth = (parent.laneHidden && pd.chainChild != nullptr) ? pd.displayDepth : pd.displayDepth + 1;
    const bool container = HoldsChildTracks(*t);
    r.maxDisplayDepth = std::max(r.maxDisplayDepth, d.displayDepth + (container ? 1 : 0));

    if (container && d.chainChild == nullptr && !p.parameterTrack)
      d.displayColour = ShadeColour(d.displayColour, kGroupShadePercent);
    // Copies the colour up the chain; as the tree is walked downward, the last track of the chain
    // decides the colour of all.
    if (d.isChainChild)
      for (Track* up = t; up->derived_.isChainChild && up->derived_.chainHost != nullptr; up = up->derived_.chainHost)
        up->derived_.chainHost->derived_.displayColour = d.displayColour;
  }
  r.visibleCount = visible;
}

// Step 8: composite solo, lane colours, bus chains, cached plug-in states.
void TrackStructureBuilder::FinalPass() {
  for (Track* t = a_.tracks_.First(); t != nullptr; t = a_.tracks_.Next(t)) {
    TrackDerived& d = t->derived_;
    Track* host = d.chainHost;
    if (t->props_.compositeTrack && d.laneSoloed) d.soloed = d.processing = true;
    // Needs the host's final colour, which TreePass may have shaded or replaced from further down
    // its chain.
    if (t->props_.parameterTrack && host != nullptr && host != &master_)
      d.displayColour = ShadeColour(host->derived_.displayColour, kParameterShadePercent);
    if (!masterChain_) d.busChain = false;
    else if (host != nullptr && host != &master_ && host->derived_.busChain) d.busChain = true;
    if (t->GetPluginState() != nullptr && t->GetPreset() != nullptr && !IsInsideLocalBank(t->GetPreset()))
      t->DropPluginState();
  }
}

// The focus stays if it is visible. Otherwise the next visible track in the tree takes it, then
// the nearest visible one before it, and as a last resort the chain end of the old focus.
void TrackStructureBuilder::FocusCheck() {
  Track* focus = a_.GetFocusTrack();
  if (focus == nullptr) return;
  Track* found = nullptr;
  for (Track* t = focus; t != nullptr && found == nullptr; t = Track::NextInTree(&master_, t))
    if (!t->hidden) found = t;
  for (Track* t = Track::PreviousInTree(&master_, focus); t != nullptr && found == nullptr;
       t = Track::PreviousInTree(&master_, t))
    if (!t->hidden) found = t;
  if (found == nullptr) found = focus->ChainEnd();
  a_.SetFocusTrack(token_, found);
}

// While rebuilds are suspended nothing runs, and the request flags stay set for a later call. The
// signal goes out only after all steps are done.
void Arrangement::RebuildTrackStructure(LockToken& token) {
  if (rebuildsSuspended_) return;
  TrackStructureBuilder(token, *this).Run();
  StructureChanged.Emit();
}

// Depth-first search over device groups, which count from 1. With edges 1 to 2 and 2 to 3,
// RoutesTo(1, 3) is true and RoutesTo(3, 1) false; a group reaches itself without an edge.
bool Arrangement::RoutesTo(int from, int to) const {
  if (from <= 0 || to <= 0) return false;
  std::vector<int> stack{from};
  std::vector<bool> seen(routingGraph_.size() + 1, false);
  while (!stack.empty()) {
    const int g = stack.back();
    stack.pop_back();
    if (g == to) return true;
    if (g >= static_cast<int>(routingGraph_.size()) || seen[g]) continue;
    seen[g] = true;
    for (int next : routingGraph_[g]) stack.push_back(next);
  }
  return false;
}
