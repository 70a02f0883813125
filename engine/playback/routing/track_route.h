#pragma once
// One track's part of the engine's audio graph for one render core: the
// track's mix (its audio input, its child tracks' routes and its sound
// players), a send node, a fader node with the track's delay compensation,
// a bounce node and a recording tap, wired to the nodes of the track's
// device and handed to the route of the enclosing group track.
//
// Engine thread, project lock held (the graph build also holds the render
// core's routing lock). The audio cycle sees only the node connections, the
// tap pointers and the nodes' base volume and pan.

#include <cstdint>
#include <memory>

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"
#include "engine/players/player_route.h"
#include "engine/streams/channel_layout.h"

class EventPlayer;
class LockedRingBuffer;
class RoutingCore;
class StreamBuffer;
class Track;
class TrackRoute;

struct TrackRouteListTag;
struct RouteAttachmentTag;

// A child route or a sound player that feeds a route's mix.
struct RouteAttachment : ListNode<RouteAttachmentTag> {
  ObjectRef child;  // the child TrackRoute, or none
  EventPlayer* player = nullptr;
  StreamBuffer* playerRing = nullptr;
  std::uint32_t generation = 0;
  bool connected = false;

  TrackRoute* ChildRoute() const noexcept;
  // The node the record feeds into the mix: the child's output node or the
  // player's ring node.
  StreamBuffer* Source() const noexcept;
};

// The process-wide graph generation, advanced to (value + 1) | 1 at the
// start of every graph build.
std::uint32_t CurrentGraphGeneration() noexcept;
std::uint32_t AdvanceGraphGeneration() noexcept;

// A node with the channel range a route uses of it.
struct RouteEndpoint {
  StreamBuffer* node = nullptr;
  std::int32_t firstChannel = 0;
  ChannelLayout layout = 0;
  bool operator==(const RouteEndpoint&) const noexcept = default;
};

// What the render core computes for a route on every build.
struct RouteUpdate {
  std::int32_t delay = 0;  // frames at the fader
  TrackRoute* parent = nullptr;
  RouteEndpoint input;         // the audio input ring
  RouteEndpoint deviceInput;   // audio going to the device
  RouteEndpoint deviceOutput;  // audio coming from the device
  float panLawCentreGain = 1.0f;
};

class TrackRoute : public PlayerRoute, public ListNode<TrackRouteListTag> {
 public:
  TrackRoute(RoutingCore& core, Track& track);
  ~TrackRoute() override;
  TrackRoute(const TrackRoute&) = delete;
  TrackRoute& operator=(const TrackRoute&) = delete;

  // Brings the node set in line with the track and the computed legs.
  void Update(LockToken& token, Track& track, const RouteUpdate& update);
  // The route's own connections, once every route is updated, and the
  // attachment to the parent.
  void Connect();
  // Undoes every connection (the attachments to the mix included) and drops
  // the recording tap.
  void Disconnect();

  void AttachRoute(TrackRoute* child);
  void DetachRoute(TrackRoute* child);
  // A sound player's ring node into the mix (or the fader node).
  void AttachPlayer(EventPlayer* player, StreamBuffer* ring);
  void DetachPlayer(EventPlayer* player);
  // PlayerRoute: a sound player joins with its ring node.
  void AttachPlayer(LockToken& token, EventPlayer& player) override;
  void DetachPlayer(LockToken& token, EventPlayer& player) override;
  // The route mixes, or feeds an active device.
  bool HasOutputs() const noexcept override;

  // The graph build's two passes over the attachments: records of child
  // routes not confirmed in this generation go; records not yet connected
  // are connected.
  void DropStaleAttachments(std::uint32_t generation);
  void ConnectPendingAttachments();

  // The mix node, else the fader node.
  StreamBuffer* InputNode() const noexcept;
  // The device input node if it is active, else the device output node if
  // it is, else none.
  StreamBuffer* ActiveDeviceNode() const noexcept;

  Track* GetTrack() const noexcept;
  TrackRoute* Parent() const noexcept;
  StreamBuffer* MixNode() const noexcept { return mix_.get(); }
  StreamBuffer* SendNode() const noexcept { return send_.get(); }
  StreamBuffer* FaderNode() const noexcept { return fader_.get(); }
  StreamBuffer* BounceNode() const noexcept { return bounce_.get(); }
  StreamBuffer* OutputNode() const noexcept { return output_; }
  StreamBuffer* PreDeviceNode() const noexcept { return preDevice_; }
  StreamBuffer* TapSource() const noexcept { return tapSource_; }
  StreamBuffer* TapRing() const noexcept;
  std::int32_t TapFirstChannel() const noexcept { return tapFirstChannel_; }
  const RouteUpdate& Legs() const noexcept { return legs_; }
  bool IsConnected() const noexcept { return connected_; }
  bool IsSilenced() const noexcept { return silenced_; }
  bool IsDeviceBypassed() const noexcept { return deviceBypassed_; }
  std::size_t AttachmentCount() const noexcept;

 private:
  // What the owned nodes were last configured with.
  struct NodeConfig {
    std::int32_t rate = 0;
    std::int32_t blockSize = 0;
    std::int32_t delay = 0;
    ChannelLayout faderLayout = 0;
    float panLawCentreGain = 1.0f;
  };

  void AttachSource(RouteAttachment* record, StreamBuffer* source);
  void FreeAttachment(RouteAttachment* record);
  RouteAttachment* FindChildRecord(const TrackRoute* child) const noexcept;
  RouteAttachment* FindPlayerRecord(const EventPlayer* player) const noexcept;
  void ConnectDeviceInputLeg();
  void DisconnectDeviceLegs();
  void RewireDeviceLegs(bool wasSilenced, bool wasBypassed);
  void UpdateTap(Track& track, bool tapWanted, bool bounceRecord);
  void UnhookTap();
  void HookTap(StreamBuffer* source, std::int32_t firstChannel);
  void ClearMeters();
  void DeleteBounceNode();
  void DisconnectInto(StreamBuffer* destination, StreamBuffer* source);

  RoutingCore& core_;
  ObjectRef track_;
  ObjectRef parent_;
  RouteUpdate legs_;
  NodeConfig config_;
  std::unique_ptr<StreamBuffer> mix_;
  std::unique_ptr<StreamBuffer> send_;
  std::unique_ptr<StreamBuffer> fader_;
  std::unique_ptr<StreamBuffer> bounce_;
  StreamBuffer* preDevice_ = nullptr;
  StreamBuffer* output_ = nullptr;
  IntrusiveList<RouteAttachment, RouteAttachmentTag> attachments_;
  StreamBuffer* tapSource_ = nullptr;
  std::unique_ptr<LockedRingBuffer> tapRing_;  // owned unless the input ring serves
  StreamBuffer* tapRingNode_ = nullptr;
  std::int32_t tapFirstChannel_ = 0;
  bool silenced_ = false;
  bool inputBypassed_ = false;
  bool deviceBypassed_ = false;
  bool connected_ = false;
};
