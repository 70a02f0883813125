// The read-only questions of a track: names, the tracks and mappings found
// up its effect chain, and walks of the derived tree.

#include "model/arrangement/arrangement.h"
#include "model/objects/database_object.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

// The track itself when it passes the test, else the same test on its chain
// host while the tracks are chain devices; none otherwise.
template <class Test>
Track* FindUpChain(Track* track, Test test) {
  for (Track* t = track; t != nullptr; t = t->GetChainHost()) {
    if (test(*t)) return t;
    // A track that is no chain child ends the search here, even if it has a chain host.
    if (!t->IsChainChild()) return nullptr;
  }
  return nullptr;
}

}  // namespace

Track* Track::FindFaderTrack() noexcept {
  return FindUpChain(this, [](const Track& t) { return t.HasFaderControl(); });
}

Track* Track::FindMeterTrack() noexcept {
  return FindUpChain(this, [](const Track& t) { return t.HasMeter(); });
}

Track* Track::FindBounceTrack() noexcept {
  return FindUpChain(this, [](const Track& t) { return t.IsBounceEnabled(); });
}

// The nearest mapping wins. At each step the track's own mapping comes first, then the
// arrangement's automatic input, then the stop at a device, so the device track's own input is
// still found.
DatabaseObject* Track::FindInputMap() const noexcept {
  for (const Track* t = this; t != nullptr; t = t->GetChainHost()) {
    if (DatabaseObject* own = t->GetInputMap()) return own;
    // The automatic input's track settles the search: its mapping is returned even when it is
    // null, and no host further up is asked.
    if (arrangement_ != nullptr && arrangement_->GetAutoInputTrack() == t)
      return arrangement_->IsAutoInputMidi() ? arrangement_->GetAutoMidiInputMap()
                                             : arrangement_->GetAutoAudioInputMap();
    if (t->GetDeviceMap() != nullptr) return nullptr;
  }
  return nullptr;
}

// Looks at this track alone, not up the chain. The automatic mapping stands in just when the track
// has no mapping of its own, so a track with its own MIDI input gets null rather than the
// automatic audio input.
DatabaseObject* Track::GetActiveInputMap() const noexcept {
  DatabaseObject* map = GetInputMap();
  if (map == nullptr && arrangement_ != nullptr && arrangement_->GetAutoInputTrack() == this &&
      !arrangement_->IsAutoInputMidi())
    map = arrangement_->GetAutoAudioInputMap();
  const DeviceMap* audioInput = AsDeviceMap(map);
  return audioInput != nullptr && audioInput->IsAudioInputMap() ? map : nullptr;
}

// The search starts with the track itself, so a track with a device is its own device track.
const Track* Track::FindDeviceTrack() const noexcept {
  for (const Track* t = this; t != nullptr; t = t->GetChainHost())
    if (t->GetDeviceMap() != nullptr) return t;
  return nullptr;
}

DatabaseObject* Track::FindDeviceMap() const noexcept {
  const Track* device = FindDeviceTrack();
  return device != nullptr ? device->GetDeviceMap() : nullptr;
}

// The first track with a device or a preset decides. A device without a preset therefore gives
// null, and a preset further up the chain is not used for it.
DatabaseObject* Track::FindPreset() const noexcept {
  for (const Track* t = this; t != nullptr; t = t->GetChainHost())
    if (t->GetDeviceMap() != nullptr || t->GetPreset() != nullptr) return t->GetPreset();
  return nullptr;
}

// Adds up the enabled transposes from here up to and including the device track. With +12 here, -5
// on a host that has the device and +3 above that, the result is 7.
int Track::GetTotalTranspose() const noexcept {
  int total = 0;
  for (const Track* t = this; t != nullptr; t = t->GetChainHost()) {
    if (t->props_.transposeEnabled) total += t->props_.transpose;
    if (t->GetDeviceMap() != nullptr) break;
  }
  return total;
}

// Climbs while the track is a chain child with a host; a track outside a chain is its own top.
Track* Track::ChainTop() noexcept {
  Track* t = this;
  while (t->derived_.isChainChild && t->derived_.chainHost != nullptr) t = t->derived_.chainHost;
  return t;
}

Track* Track::ChainEnd() noexcept {
  Track* t = this;
  while (t->derived_.chainChild != nullptr) t = t->derived_.chainChild;
  return t;
}

// Besides group and composite tracks, a track at the end of its chain qualifies when it has a
// member that is no parameter track: 3 members of which 3 are parameter tracks give false, 4 of
// which 3 give true.
bool Track::CanHaveChildTracks() const noexcept {
  return props_.groupTrack || props_.compositeTrack ||
         (derived_.chainChild == nullptr && derived_.memberCount > derived_.parameterChildCount);
}

// Walks parents before children: the first child, else the next sibling of the track or of its
// nearest ancestor that has one. The climb stops at root, so the walk stays inside root's subtree,
// and a root without children ends it at once.
Track* Track::NextInTree(const Track* root, const Track* track) noexcept {
  if (track == nullptr) return nullptr;
  if (Track* child = track->FirstChild()) return child;
  for (const Track* t = track; t != nullptr && t != root; t = t->GetParent()) {
    Track* parent = t->GetParent();
    if (parent == nullptr) return nullptr;
    if (Track* next = parent->NextChild(t)) return next;
    if (parent == root) return nullptr;
  }
  return nullptr;
}

// The reverse of NextInTree's order: the step before a track is the deepest last descendant of its
// previous sibling, or its parent when it has none. The root itself is not returned.
Track* Track::PreviousInTree(const Track* root, const Track* track) noexcept {
  if (track == nullptr || track == root) return nullptr;
  Track* parent = track->GetParent();
  if (parent == nullptr) return nullptr;
  if (Track* previous = parent->PreviousChild(track)) {
    while (Track* last = previous->LastChild()) previous = last;
    return previous;
  }
  return parent == root ? nullptr : parent;
}

Track* Track::LastDescendant() const noexcept {
  Track* last = members_.Last();
  if (last == nullptr) return nullptr;
  while (Track* deeper = last->members_.Last()) last = deeper;
  return last;
}

// Walks the arrangement's flat track order, where the tracks below this one follow it with a
// higher level. The first track at this level or above ends the search.
Track* Track::FindNextParameterTrack(const Track* after) const noexcept {
  if (arrangement_ == nullptr || after == nullptr) return nullptr;
  for (Track* t = arrangement_->TrackAfter(after); t != nullptr && t->GetLevel() > GetLevel();) {
    // A track with a device or an audio track is passed over with its whole subtree, since
    // parameters in there are not this track's. From a device at level 2, followed by levels 3, 4
    // and 2, the walk resumes at the last one.
    if (t->GetDeviceMap() != nullptr || t->derived_.audioTrack) {
      const int level = t->GetLevel();
      do t = arrangement_->TrackAfter(t);
      while (t != nullptr && t->GetLevel() > level);
      continue;
    }
    if (t->IsParameterTrack()) return t;
    t = arrangement_->TrackAfter(t);
  }
  return nullptr;
}

bool Track::HasCollapsedDescendant() const noexcept {
  for (Track* t = NextInTree(this, this); t != nullptr; t = NextInTree(this, t))
    if (t->props_.childTracksCollapsed || t->props_.childTracksHidden) return true;
  return false;
}

void Track::NotifyChildTracks() {
  Changed.Emit();
  // Without a place in the arrangement's list there is no following track to walk to, so just the
  // track itself is announced.
  if (arrangement_ == nullptr || !arrangement_->Tracks().Contains(this)) return;
  for (Track* t = arrangement_->TrackAfter(this); t != nullptr && t->props_.level > props_.level;
       t = arrangement_->TrackAfter(t))
    t->Changed.Emit();
}

// --- Names -----------------------------------------------------------------

std::wstring Track::GetDisplayName() const {
  // A track with a further chain child is named after its device or its bounce, else left empty;
  // the name stored in its properties is not shown.
  if (derived_.chainChild != nullptr) {
    if (DatabaseObject* map = GetDeviceMap()) return map->GetName();
    if (bounceEnabled) return props_.realtimeBounce ? L"Realtime Bounce" : L"Bounce";
    return std::wstring();
  }
  if (props_.useDeviceName) {
    if (DatabaseObject* map = GetDeviceMap()) return map->GetName();
    if (DatabaseObject* map = GetInputMap()) return map->GetName();
    // A loaded instance may know a better name (a ReWire controller's); the
    // instance loader is not part of the model, so the parameter's own name.
    if (DatabaseObject* parameter = GetParameter()) return parameter->GetName();
  }
  return props_.name;
}

std::wstring Track::MakeRecordName() const {
  // ChainEnd is not const, but it just follows pointers, so the track stays unchanged.
  Track* self = const_cast<Track*>(this);
  if (bounceEnabled) {
    const std::wstring source = self->ChainEnd()->GetDisplayName();
    return source.empty() ? L"Bounce" : source + L" Bounce";
  }
  // Outside a composite the recording takes the name shown at the end of the chain. Inside one,
  // the nearest composite host gives it: a host named "Lead" makes "Lead: Take".
  if (!derived_.inComposite) return self->ChainEnd()->GetDisplayName();
  for (Track* host = derived_.chainHost; host != nullptr; host = host->GetChainHost()) {
    if (!host->IsCompositeTrack()) continue;
    const std::wstring name = host->GetDisplayName();
    return name.empty() ? L"Take" : name + L": Take";
  }
  return L"Take";
}

std::wstring Track::MakeDefaultName(const Track& parent) {
  if (parent.IsCompositeTrack() || parent.IsTake()) return L"Take";
  // Counts the members that are no parameter tracks, plus one for the new track. Bus chains are
  // left out unless the parent is one itself: 5 members with 2 parameter tracks and 1 bus chain
  // give 5 - 2 + 1 - 1, so "Track 3".
  int n = parent.derived_.memberCount - parent.derived_.parameterChildCount + 1;
  if (!parent.derived_.busChain)
    for (Track* m = parent.FirstMember(); m != nullptr; m = parent.NextMember(m))
      if (m->derived_.busChain) --n;
  return L"Track " + std::to_wstring(n);
}
