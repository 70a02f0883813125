// TrackRoute::Update: the route's nodes follow the track, its device legs
// and the engine's configuration, rewiring only what changed.

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/routing_core.h"
#include "engine/playback/routing/track_route.h"
#include "engine/streams/locked_ring_buffer.h"
#include "engine/streams/stream_buffer.h"
#include "model/tracks/track.h"

namespace {

struct RouteNodeSettings {
  bool block = true;
  bool meter = false;
  bool rms = false;
  std::int32_t delay = 0;
};

// A parameter track without a meter follows the nearest ancestor that has a meter or is no
// parameter track, or the topmost one if neither is found.
bool LaneWantsRms(const Track& track) {
  const Track* source = &track;
  while (source->IsParameterTrack() && !source->HasMeter() && source->GetParent() != nullptr)
    source = source->GetParent();
  return source->Properties().rmsMeter;
}

std::unique_ptr<StreamBuffer> NewRouteNode(std::int32_t format, ChannelLayout layout) {
  auto node = std::make_unique<StreamBuffer>(format, layout);
  node->EnsureMessageQueue();
  return node;
}

}  // namespace

// The order matters: the change test and Disconnect need the old legs and nodes, and nodes are
// replaced only after that. A route that was disconnected here stays so until Connect is called.
// Without an engine nothing is changed.
void TrackRoute::Update(LockToken& token, Track& track, const RouteUpdate& update) {
  AudioEngine* engine = core_.GetAudioEngine();
  if (engine == nullptr) return;
  const std::int32_t format = core_.preferences.engineSampleFormat;

  // 1. Flags from the track.
  const bool silenced = track.silent;
  // Without an input node the bypass counts as off, so switching it then does not disconnect the
  // route.
  const bool inputBypassed = update.input.node != nullptr && track.Properties().inputMapBypass;
  const bool deviceBypassed = track.Properties().deviceMapBypass;
  const bool bounceMode = track.IsBounceEnabled();
  const bool bounceRecord = track.Properties().bounceRecord;
  const bool tapWanted = track.Derived().recordActive || bounceRecord;
  const bool rms = LaneWantsRms(track);

  // 2. The parent leg.
  StreamBuffer* parentInput = update.parent != nullptr ? update.parent->InputNode() : nullptr;
  // A parent with neither mix nor fader counts as no parent. Its nodes are read as they stand, so
  // the parent has to be updated before its children.
  const bool feedsParent = parentInput != nullptr;
  // The send node serves a device that takes audio but returns none.
  const bool sendWanted = feedsParent && update.deviceInput.layout != 0 && update.deviceOutput.layout == 0;
  const ChannelLayout faderLayout = feedsParent ? parentInput->Layout() : update.deviceOutput.layout;
  // The mix goes without its own block only when the route feeds a parent through a device that
  // returns audio and is not bypassed.
  const bool mixBlock = !feedsParent || sendWanted || deviceBypassed;

  // 3. The change test.
  NodeConfig wanted;
  wanted.rate = engine->SampleRate();
  wanted.blockSize = engine->BlockSize();
  // Without a parent there is no fader, so delay and layout are held at 0: a delay going from 512
  // to 64 then causes no rewiring.
  wanted.delay = feedsParent ? update.delay : 0;
  wanted.faderLayout = feedsParent ? faderLayout : 0;
  wanted.panLawCentreGain = update.panLawCentreGain;
  const bool stale = wanted.rate != config_.rate || wanted.blockSize != config_.blockSize ||
                     wanted.delay != config_.delay || wanted.faderLayout != config_.faderLayout ||
                     wanted.panLawCentreGain != config_.panLawCentreGain || (bounce_ != nullptr) != bounceMode ||
                     (fader_ != nullptr) != feedsParent ||
                     (mix_ != nullptr && (mix_->OwnBlock() != nullptr) != mixBlock);
  const bool legsChanged = update.input != legs_.input || update.deviceInput != legs_.deviceInput ||
                           update.deviceOutput != legs_.deviceOutput || (feedsParent ? update.parent : nullptr) != Parent() ||
                           inputBypassed != inputBypassed_ ||
                           (mix_ != nullptr ? mix_->Layout() : 0) != update.deviceInput.layout;
  // This must come before legs_ and parent_ are overwritten, since Disconnect uses them to find
  // what to undo.
  if (connected_ && (stale || legsChanged)) Disconnect();
  const bool faderPresenceChanged = (fader_ != nullptr) != feedsParent;

  // 4. The arguments.
  legs_ = update;
  legs_.parent = feedsParent ? update.parent : nullptr;
  if (feedsParent) parent_.Set(update.parent);
  else parent_.Reset();
  inputBypassed_ = inputBypassed;
  config_ = wanted;

  auto configure = [&](StreamBuffer& node, const RouteNodeSettings& s) {
    StreamBufferSettings settings;
    settings.hasBlock = s.block;
    settings.hasMeter = s.meter;
    settings.meterMode = s.rms ? kMeterPeakAndRms : kMeterPeak;
    settings.sampleRate = wanted.rate;
    settings.blockSize = wanted.blockSize;
    settings.delay = s.delay;
    settings.panLawCentreGain = wanted.panLawCentreGain;
    node.Configure(settings);
    node.SetMeterMode(settings.meterMode);
  };

  // 5. The device's own nodes.
  if (!connected_) {
    // A route still connected here has unchanged legs and configuration, so its device nodes need
    // no new settings.
    for (StreamBuffer* node : {update.deviceOutput.node, update.deviceInput.node}) {
      if (node == nullptr || node->IsRing()) continue;
      StreamBufferSettings settings;
      // An inactive node keeps a block it already owns but is not given a new one.
      settings.hasBlock = node->IsActive() || node->OwnBlock() != nullptr;
      settings.sampleRate = wanted.rate;
      settings.blockSize = wanted.blockSize;
      settings.panLawCentreGain = node->PanLawCentreGain();
      node->Configure(settings);
    }
  }

  // 6. The bounce node.
  if (!bounceMode || faderPresenceChanged) DeleteBounceNode();

  // 7. The mix node.
  if (update.deviceInput.layout == 0) {
    if (preDevice_ == mix_.get()) preDevice_ = nullptr;
    mix_.reset();
  } else {
    if (mix_ == nullptr || mix_->Layout() != update.deviceInput.layout) {
      // Without a fader the bounce node reads the mix, so it must go before the mix it reads is
      // replaced. Step 10 builds it again.
      if (bounce_ != nullptr && fader_ == nullptr) DeleteBounceNode();
      mix_ = NewRouteNode(format, update.deviceInput.layout);
    }
    configure(*mix_, {mixBlock, !feedsParent, rms, 0});
  }

  // 8. The send node.
  if (sendWanted) {
    if (send_ == nullptr || send_->Layout() != update.deviceInput.layout) {
      send_ = NewRouteNode(format, update.deviceInput.layout);
      configure(*send_, {true, false, false, 0});
    } else if (stale) {
      configure(*send_, {true, false, false, 0});
    }
  } else {
    send_.reset();
  }

  // 9. The fader node.
  if (!feedsParent) {
    fader_.reset();
  } else {
    if (fader_ == nullptr || fader_->Layout() != faderLayout) {
      if (bounce_ != nullptr && output_ == bounce_.get()) DeleteBounceNode();
      fader_ = NewRouteNode(format, faderLayout);
    }
    // In bounce mode the bounce node is the route's output and carries the RMS meter instead.
    configure(*fader_, {true, true, rms && !bounceMode, wanted.delay});
  }

  // 10. Bounce mode.
  if (!bounceMode) {
    output_ = fader_.get();
    preDevice_ = mix_.get();
  } else {
    // With a parent the path is mix, device, fader, bounce, parent. Without one the bounce node
    // sits between mix and device, and the route has no output.
    StreamBuffer* bounceSource = fader_ != nullptr ? fader_.get() : mix_.get();
    if (bounce_ == nullptr && bounceSource != nullptr) {
      bounce_ = NewRouteNode(format, bounceSource->Layout());
      configure(*bounce_, {true, true, rms, 0});
      bounce_->Connect(bounceSource, 0, bounce_->Layout(), 0, bounceSource->Layout());
    }
    if (fader_ != nullptr) {
      output_ = bounce_.get();
      preDevice_ = mix_.get();
    } else {
      output_ = nullptr;
      preDevice_ = bounce_.get();
    }
  }

  // 11. Silencing and bypass.
  const bool wasSilenced = silenced_;
  const bool wasBypassed = deviceBypassed_;
  silenced_ = silenced;
  deviceBypassed_ = deviceBypassed;
  // If the route was disconnected above, Connect will read the new flags instead. Step 13 then
  // attaches a route that is heard again, or just confirms its record for this build.
  if (connected_) RewireDeviceLegs(wasSilenced, wasBypassed);
  if (silenced && !wasSilenced) ClearMeters();

  // 12. The recording tap.
  UpdateTap(track, tapWanted, bounceRecord);

  // 13. Back into the parent's mix.
  if (connected_ && !silenced_)
    if (TrackRoute* parent = Parent()) parent->AttachRoute(this);
  (void)token;
}

void TrackRoute::DeleteBounceNode() {
  if (bounce_ == nullptr) return;
  bounce_->DisconnectAll(core_.GetAudioEngine());
  // Both pointers may name the bounce node and must not outlive it; step 10 sets them again.
  if (preDevice_ == bounce_.get()) preDevice_ = nullptr;
  if (output_ == bounce_.get()) output_ = nullptr;
  bounce_.reset();
}

void TrackRoute::ClearMeters() {
  // Configuring a metered node again starts its meter afresh.
  for (StreamBuffer* node : {mix_.get(), fader_.get(), bounce_.get()}) {
    if (node == nullptr || node->Meter() == nullptr) continue;
    StreamBufferSettings settings;
    settings.hasBlock = node->OwnBlock() != nullptr;
    settings.hasMeter = true;
    settings.meterMode = node->Meter()->Mode();
    settings.sampleRate = config_.rate;
    settings.blockSize = config_.blockSize;
    // The settings repeat what the node already has, and only the fader carries the track's delay.
    settings.delay = node == fader_.get() ? config_.delay : 0;
    settings.panLawCentreGain = config_.panLawCentreGain;
    node->Configure(settings);
  }
}

void TrackRoute::UnhookTap() {
  if (tapSource_ != nullptr) {
    // The source lets go of the ring first, then the running cycle is waited out; retiring the
    // ring earlier would let that cycle write into a ring already given up.
    tapSource_->SetCaptureTap(nullptr, 0);
    if (AudioEngine* engine = core_.GetAudioEngine()) engine->WaitCycleEnd();
  }
  tapSource_ = nullptr;
  tapRingNode_ = nullptr;
  tapFirstChannel_ = 0;
  core_.RetireRingNode(std::move(tapRing_));
}

void TrackRoute::HookTap(StreamBuffer* source, std::int32_t firstChannel) {
  StreamBuffer* shape = mix_ != nullptr ? mix_.get() : fader_.get();
  // An unchanged tap stays, so an update does not interrupt a recording. A new first channel is
  // not compared here: on a connected route it has already led to Disconnect, which drops the tap.
  if (source == tapSource_ && tapRing_ != nullptr && shape != nullptr && tapRing_->Layout() == shape->Layout())
    return;
  UnhookTap();
  if (shape == nullptr || source == nullptr) return;
  // The ring's length follows the rate stored in step 4, so the tap must come after it.
  tapRing_ = core_.AcquireRingNode(shape->Layout(), shape->Format(), RoutingCore::TapRingFrames(config_.rate));
  // A recording takes what the ring holds: a reused ring starts silent.
  if (core_.IsRecording())
    for (std::int32_t c = 0; c < tapRing_->Channels(); ++c)
      tapRing_->FillSlots(c, 0, nullptr, tapRing_->Format(), tapRing_->CapacityFrames());
  tapRingNode_ = tapRing_.get();
  // The source skips the leading channels itself, so the ring is read from 0: an input starting at
  // channel 2 lands in the ring's channel 0.
  tapFirstChannel_ = 0;
  tapSource_ = source;
  // This comes last because the audio cycle may write to the ring from here on.
  source->SetCaptureTap(tapRing_.get(), static_cast<std::uint32_t>(firstChannel));
}

void TrackRoute::UpdateTap(Track& track, bool tapWanted, bool bounceRecord) {
  if (!tapWanted) {
    UnhookTap();
    return;
  }
  if (bounceRecord) {
    // Recording the bounce takes precedence over recording the input and taps the signal after the
    // fader, or the mix if there is none.
    HookTap(fader_ != nullptr ? fader_.get() : mix_.get(), 0);
    return;
  }
  StreamBuffer* input = legs_.input.node;
  if (input == nullptr) {
    UnhookTap();
  } else if (input->IsRing()) {
    // The input ring holds the input already.
    if (tapSource_ != nullptr || tapRing_ != nullptr) UnhookTap();
    // This ring is borrowed: tapSource_ and tapRing_ stay null, so unhooking only forgets it. Its
    // reader has to start at the leg's first channel.
    tapRingNode_ = input;
    tapFirstChannel_ = legs_.input.firstChannel;
  } else {
    HookTap(input, legs_.input.firstChannel);
  }
  (void)track;
}
