/*
 * Connects and disconnects the stream nodes of a track's route and keeps the records of the child
 * routes and players that feed its input node. Connect joins the input, the device legs and the
 * fader, then enters the route in its parent's records; Disconnect starts at the parent and works
 * back. A record can be listed before its nodes are joined: its connected flag tells
 * ConnectPendingAttachments what is left to do, and its generation tells DropStaleAttachments
 * which children the current build has not confirmed. RewireDeviceLegs changes only the device
 * side of a route that stays connected.
 */
#include "engine/playback/routing/track_route.h"

#include <atomic>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/routing_core.h"
#include "engine/players/sound_player.h"
#include "engine/streams/locked_ring_buffer.h"
#include "engine/streams/stream_buffer.h"
#include "model/tracks/track.h"

namespace {

std::atomic<std::uint32_t> gGraphGeneration{1};

}  // namespace

std::uint32_t CurrentGraphGeneration() noexcept { return gGraphGeneration.load(std::memory_order_acquire); }

std::uint32_t AdvanceGraphGeneration() noexcept {
  // The value runs 1, 3, 5 and so on. After 0xFFFFFFFF the sum wraps to 0 and the OR makes it 1,
  // so the generation never equals the 0 of a fresh record. Load and store are separate steps, so
  // only one thread may advance it.
  const std::uint32_t next = (gGraphGeneration.load(std::memory_order_relaxed) + 1) | 1u;
  gGraphGeneration.store(next, std::memory_order_release);
  return next;
}

TrackRoute* RouteAttachment::ChildRoute() const noexcept { return static_cast<TrackRoute*>(child.Get()); }

// The child's output is looked up on each call. A record must therefore be freed while the child
// still has the node that was connected, or the wrong node would be named to Disconnect.
StreamBuffer* RouteAttachment::Source() const noexcept {
  if (const TrackRoute* route = ChildRoute()) return route->OutputNode();
  return playerRing;
}

TrackRoute::TrackRoute(RoutingCore& core, Track& track) : core_(core) { track_.Set(&track); }

TrackRoute::~TrackRoute() {
  while (RouteAttachment* record = attachments_.First()) {
    // The child loses its link to this route first, so that it does not later call DetachRoute on
    // a destroyed parent.
    if (TrackRoute* child = record->ChildRoute()) child->parent_.Reset();
    FreeAttachment(record);
  }
  // Disconnect leaves the parent only if the route is connected and not silenced; this call covers
  // the other states.
  if (TrackRoute* parent = Parent()) parent->DetachRoute(this);
  // The tap may sit on the fader or mix node, so it has to come off while those nodes still exist.
  Disconnect();
  EngineCycleControl* engine = core_.GetAudioEngine();
  if (bounce_ != nullptr) bounce_->DisconnectAll(engine);
  // Nodes go sources last: the bounce node reads the fader or mix node, the
  // fader reads the send and mix nodes.
  bounce_.reset();
  fader_.reset();
  send_.reset();
  mix_.reset();
  UnhookTap();
  parent_.Reset();
  track_.Reset();
  IntrusiveList<TrackRoute, TrackRouteListTag>::Unlink(this);
}

Track* TrackRoute::GetTrack() const noexcept { return static_cast<Track*>(track_.Get()); }
TrackRoute* TrackRoute::Parent() const noexcept { return static_cast<TrackRoute*>(parent_.Get()); }
StreamBuffer* TrackRoute::TapRing() const noexcept { return tapRingNode_; }

// A route without a mix takes its children and players straight into the fader.
StreamBuffer* TrackRoute::InputNode() const noexcept { return mix_ != nullptr ? mix_.get() : fader_.get(); }

StreamBuffer* TrackRoute::ActiveDeviceNode() const noexcept {
  if (legs_.deviceInput.node != nullptr && legs_.deviceInput.node->IsActive()) return legs_.deviceInput.node;
  if (legs_.deviceOutput.node != nullptr && legs_.deviceOutput.node->IsActive()) return legs_.deviceOutput.node;
  return nullptr;
}

std::size_t TrackRoute::AttachmentCount() const noexcept {
  std::size_t count = 0;
  for (RouteAttachment* r = attachments_.First(); r != nullptr; r = attachments_.Next(r)) ++count;
  return count;
}

// --- attachments ---

RouteAttachment* TrackRoute::FindChildRecord(const TrackRoute* child) const noexcept {
  for (RouteAttachment* r = attachments_.First(); r != nullptr; r = attachments_.Next(r))
    if (r->child.Get() == child) return r;
  return nullptr;
}

RouteAttachment* TrackRoute::FindPlayerRecord(const EventPlayer* player) const noexcept {
  for (RouteAttachment* r = attachments_.First(); r != nullptr; r = attachments_.Next(r))
    if (r->player == player && r->child.Get() == nullptr) return r;
  return nullptr;
}

void TrackRoute::AttachSource(RouteAttachment* record, StreamBuffer* source) {
  // The record copies the route's state: on an unconnected route it is only listed and waits for
  // ConnectPendingAttachments. Callers have checked that InputNode is not null.
  record->generation = CurrentGraphGeneration();
  record->connected = connected_;
  if (connected_ && source != nullptr) InputNode()->Connect(source, 0, InputNode()->Layout(), 0, source->Layout());
  attachments_.PushBack(record);
}

void TrackRoute::AttachRoute(TrackRoute* child) {
  if (child == nullptr || InputNode() == nullptr || child->OutputNode() == nullptr) return;
  if (RouteAttachment* existing = FindChildRecord(child)) {
    // A second attach only confirms the record for this build; connecting again would double the
    // source.
    existing->generation = CurrentGraphGeneration();
    return;
  }
  auto* record = new RouteAttachment;
  record->child.Set(child);
  AttachSource(record, child->OutputNode());
}

void TrackRoute::AttachPlayer(EventPlayer* player, StreamBuffer* ring) {
  if (player == nullptr || ring == nullptr || InputNode() == nullptr) return;
  if (RouteAttachment* existing = FindPlayerRecord(player)) {
    existing->generation = CurrentGraphGeneration();
    return;
  }
  auto* record = new RouteAttachment;
  record->player = player;
  record->playerRing = ring;
  AttachSource(record, ring);
}

void TrackRoute::AttachPlayer(LockToken&, EventPlayer& player) {
  if (player.kind == EventPlayer::kSoundPlayer) AttachPlayer(&player, static_cast<SoundPlayer&>(player).RingNode());
}

void TrackRoute::DetachPlayer(LockToken&, EventPlayer& player) { DetachPlayer(&player); }

bool TrackRoute::HasOutputs() const noexcept { return InputNode() != nullptr || ActiveDeviceNode() != nullptr; }

void TrackRoute::FreeAttachment(RouteAttachment* record) {
  // The source has to be read before the record is deleted, and the input node must still be the
  // one it was joined to.
  StreamBuffer* source = record->Source();
  if (record->connected && source != nullptr && InputNode() != nullptr)
    InputNode()->Disconnect(source, core_.GetAudioEngine());
  IntrusiveList<RouteAttachment, RouteAttachmentTag>::Unlink(record);
  delete record;
}

void TrackRoute::DetachRoute(TrackRoute* child) {
  if (RouteAttachment* record = FindChildRecord(child)) FreeAttachment(record);
}

void TrackRoute::DetachPlayer(EventPlayer* player) {
  if (RouteAttachment* record = FindPlayerRecord(player)) FreeAttachment(record);
}

void TrackRoute::DropStaleAttachments(std::uint32_t generation) {
  for (RouteAttachment* r = attachments_.First(); r != nullptr;) {
    // The next record is fetched first because FreeAttachment deletes this one. Player records
    // stay whatever their generation; a child last confirmed at 3 goes when the build passes 5.
    RouteAttachment* next = attachments_.Next(r);
    if (r->player == nullptr && r->generation != generation) FreeAttachment(r);
    r = next;
  }
}

void TrackRoute::ConnectPendingAttachments() {
  StreamBuffer* input = InputNode();
  if (input == nullptr) return;
  for (RouteAttachment* r = attachments_.First(); r != nullptr; r = attachments_.Next(r)) {
    // Records joined at attach time are skipped, so none is connected twice.
    if (r->connected) continue;
    if (StreamBuffer* source = r->Source()) input->Connect(source, 0, input->Layout(), 0, source->Layout());
    r->connected = true;
  }
}

// --- wiring ---

void TrackRoute::DisconnectInto(StreamBuffer* destination, StreamBuffer* source) {
  if (destination != nullptr && source != nullptr) destination->Disconnect(source, core_.GetAudioEngine());
}

// The device input takes the send (else pre-device) node, the send node
// takes the pre-device node.
void TrackRoute::ConnectDeviceInputLeg() {
  const RouteEndpoint& in = legs_.deviceInput;
  StreamBuffer* feed = send_ != nullptr ? send_.get() : preDevice_;
  if (in.node != nullptr && feed != nullptr) in.node->Connect(feed, in.firstChannel, in.layout, 0, feed->Layout());
  if (send_ != nullptr && preDevice_ != nullptr) send_->Connect(preDevice_, 0, send_->Layout(), 0, preDevice_->Layout());
}

void TrackRoute::DisconnectDeviceLegs() {
  EngineCycleControl* engine = core_.GetAudioEngine();
  if (send_ != nullptr) send_->DisconnectAll(engine);
  DisconnectInto(legs_.deviceInput.node, send_ != nullptr ? send_.get() : preDevice_);
  // The fader may still take the pre-device node after this; callers drop that connection
  // themselves.
  DisconnectInto(fader_.get(), legs_.deviceOutput.node);
}

void TrackRoute::Connect() {
  if (connected_) return;
  StreamBuffer* input = InputNode();
  const RouteEndpoint& in = legs_.input;
  // The range offset applies to the source here: with firstChannel 2, the input's channel 2
  // arrives at the route's channel 0.
  if (!inputBypassed_ && in.node != nullptr && input != nullptr)
    input->Connect(in.node, 0, in.layout, in.firstChannel, in.layout);
  if (!silenced_) {
    if (legs_.deviceInput.node != nullptr && !deviceBypassed_) ConnectDeviceInputLeg();
    if (fader_ != nullptr) {
      const RouteEndpoint& out = legs_.deviceOutput;
      if (deviceBypassed_) {
        if (preDevice_ != nullptr) fader_->Connect(preDevice_, 0, fader_->Layout(), 0, preDevice_->Layout());
      } else if (out.node != nullptr) {
        fader_->Connect(out.node, 0, fader_->Layout(), out.firstChannel, out.layout);
      } else if (send_ != nullptr && preDevice_ != nullptr) {
        // The device takes audio but returns none, so the track's own signal goes on to the fader
        // beside it.
        fader_->Connect(preDevice_, 0, fader_->Layout(), 0, preDevice_->Layout());
      }
    }
  }
  connected_ = true;
  // A silenced route keeps its input but stays out of the parent's mix. If the parent is not
  // connected yet, the attachment is only listed there.
  if (!silenced_)
    if (TrackRoute* parent = Parent()) parent->AttachRoute(this);
}

void TrackRoute::Disconnect() {
  EngineCycleControl* engine = core_.GetAudioEngine();
  if (connected_) {
    if (!silenced_)
      if (TrackRoute* parent = Parent()) parent->DetachRoute(this);
    DisconnectDeviceLegs();
    DisconnectInto(fader_.get(), preDevice_);
    DisconnectInto(InputNode(), legs_.input.node);
  }
  if (mix_ != nullptr) mix_->DisconnectAll(engine);
  if (fader_ != nullptr) fader_->DisconnectAll(engine);
  // The records stay in the list, so the next pass over pending attachments can join them again.
  for (RouteAttachment* r = attachments_.First(); r != nullptr; r = attachments_.Next(r)) r->connected = false;
  UnhookTap();
  connected_ = false;
}

// Step 11 of an update while connected: the device legs follow the new
// silencing and bypass at once.
void TrackRoute::RewireDeviceLegs(bool wasSilenced, bool wasBypassed) {
  const RouteEndpoint& out = legs_.deviceOutput;
  auto faderTakes = [&](StreamBuffer* source, std::int32_t first, ChannelLayout layout) {
    if (fader_ != nullptr && source != nullptr) fader_->Connect(source, 0, fader_->Layout(), first, layout);
  };
  if (wasSilenced == silenced_) {
    // A silenced route has no device legs to change, so a new bypass state waits until it is heard
    // again.
    if (silenced_ || wasBypassed == deviceBypassed_) return;
    if (!deviceBypassed_) {
      DisconnectInto(fader_.get(), preDevice_);
      ConnectDeviceInputLeg();
      faderTakes(out.node, out.firstChannel, out.layout);
      if (out.node == nullptr && send_ != nullptr) faderTakes(preDevice_, 0, preDevice_->Layout());
    } else {
      DisconnectDeviceLegs();
      // With a send node and no device output the fader already takes the pre-device node;
      // dropping it first avoids a double connection.
      DisconnectInto(fader_.get(), preDevice_);
      if (preDevice_ != nullptr) faderTakes(preDevice_, 0, preDevice_->Layout());
    }
    return;
  }
  // Only the device side is restored here. Update attaches the route to its parent again in its
  // last step.
  if (!silenced_) {
    if (!deviceBypassed_) ConnectDeviceInputLeg();
    if (deviceBypassed_) {
      if (preDevice_ != nullptr) faderTakes(preDevice_, 0, preDevice_->Layout());
    } else if (out.node != nullptr) {
      faderTakes(out.node, out.firstChannel, out.layout);
    } else if (send_ != nullptr && preDevice_ != nullptr) {
      faderTakes(preDevice_, 0, preDevice_->Layout());
    }
    return;
  }
  // The input and the attached children stay connected, so that ending the silence needs only the
  // device legs and the parent.
  DisconnectDeviceLegs();
  DisconnectInto(fader_.get(), preDevice_);
  if (TrackRoute* parent = Parent()) parent->DetachRoute(this);
}
