/*
 * Connects the editor's region kinds to the running application. InstallEditorRegions registers
 * the plain kinds directly and hands the others small callbacks that look up metrics, settings,
 * transport, engine and instance loader at the moment of each call. Because of that, these parts
 * may be absent or replaced while the regions stay registered, and a changed setting counts from
 * the next call. The callbacks hold the application by reference or pointer, so it must outlive
 * every region that can still call them.
 */
#include "program/application/editor_regions.h"

#include <windows.h>

#include "program/application/application.h"
#include "program/application/program_engine_link.h"
#include "devices/hosting/instances/instance_loader.h"
#include "editor/view/timeline_services.h"
#include "engine/playback/playback_engine.h"
#include "engine/transport/transport_controller.h"
#include "model/sequences/sequence.h"
#include "regions/basic/basic_regions.h"
#include "regions/channels/channels_regions.h"
#include "regions/curve/curve_regions.h"
#include "regions/embedded/embedded_regions.h"
#include "regions/eventlist/event_list_regions.h"
#include "regions/format/format_regions.h"
#include "regions/mixer/mixer_regions.h"
#include "regions/navigator/navigator_regions.h"
#include "regions/notes/notes_regions.h"
#include "regions/ruler/time_ruler_regions.h"
#include "regions/toolbar/toolbar_regions.h"
#include "regions/velocity/velocity_regions.h"
#include "regions/tracks/track_control_strip.h"
#include "regions/tracks/tracks_regions.h"

namespace {

// Index into the application's fonts, used for the time ruler's look.
constexpr int kSmallFont = 1;

// The engine's locked meter read, as the panes show it.
bool ReadTrackMeter(Application& application, const Track& track, std::int32_t channel,
                    ChannelMeterReading& reading) {
  // The link is looked up on each read because it may be null. Without one the reading is reset
  // and the result is false, so old levels do not stay in the caller's variable.
  if (ProgramEngineLink* link = application.EngineLink()) return link->ReadTrackMeter(track, channel, reading);
  reading = {};
  return false;
}

}  // namespace

void InstallEditorRegions(Application& application) {
  RegisterBasicRegions();
  RegisterTracksRegion();
  RegisterEventListRegion();
  RegisterFormatRegion();
  RegisterNotesRegion();
  RegisterChannelsRegion();
  RegisterVelocityRegion();
  RegisterCurveRegion();
  // The look is built anew on each call, so the ruler gets the text heights of that moment. The
  // font is passed as an address into the application's font set, not as a copy.
  RegisterTimeRulerRegion([&application] {
    const AppMetrics& metrics = application.Metrics();
    return TimeRulerLook{metrics.TextHeight, metrics.SmallTextHeight, metrics.TextRowHeight,
                         &application.Fonts().Get(kSmallFont)};
  });
  RegisterNavigatorRegion([&application] { return application.Metrics().TextRowHeight; });
  // Colours, texture and the drag state go in as addresses of application members, and the tick
  // signal is taken once here. Sizes and settings go in as functions, since their values can
  // change later.
  TimelineServices services;
  services.colors = &application.Colors();
  services.texture = &application.Backgrounds().Texture();
  services.heartbeat = application.TickSignal();
  // GetTickCount wraps to zero after about 49.7 days. A difference taken in unsigned 32-bit
  // arithmetic stays right across the wrap: from 0xFFFFFFF0 to 0x00000010 gives 32 ms.
  services.nowMs = [] { return static_cast<std::uint32_t>(GetTickCount()); };
  services.buttonSize = [&application] { return application.Metrics().ButtonSize; };
  services.smallTextHeight = [&application] { return application.Metrics().SmallTextHeight; };
  services.dragScrollWidth = [&application] { return application.General().dragScrollWidth; };
  services.dragScrollPixelsPerSecond = [&application] { return application.General().dragScrollPixPerSec; };
  // With a transport, its display position for this sequence is used. Without one, the sequence's
  // own stored play position stands in, the same value that locate writes in that case.
  services.transportPosition = [&application](LockToken& token, Sequence& object) -> std::int64_t {
    if (TransportController* transport = application.Transport()) return transport->GetDisplayPosition(token, &object);
    return object.playPosition.load();
  };
  // The position is held only when the transport's link is set and the dragged sequence is
  // playing. In other cases a drag begins without a hold, yet endLocateDrag and cancelLocateDrag
  // still call the transport, so those calls can come with no hold made here.
  services.beginLocateDrag = [&application](Sequence& object) {
    if (TransportController* transport = application.Transport(); transport != nullptr && transport->link &&
                                                                    object.IsPlaying())
      transport->HoldPosition();
  };
  // Without a transport the position is stored directly. The exchange returns the old value, so
  // the signal goes out only on a real change: from 960 to 1920 it is emitted, from 960 to 960 it
  // is not.
  services.locate = [&application](Sequence& object, std::int64_t position) {
    if (TransportController* transport = application.Transport())
      transport->SetPosition(&object, position);
    else if (object.playPosition.exchange(position) != position)
      object.PlayPositionChanged.Emit();
  };
  services.endLocateDrag = [&application](LockToken& token, Sequence& object) {
    if (TransportController* transport = application.Transport()) transport->ReleasePositionHold(token, &object);
  };
  services.cancelLocateDrag = [&application] {
    if (TransportController* transport = application.Transport()) transport->CancelPositionHold();
  };
  // Null when there is no instance loader, so a caller must be ready for a track without a device.
  services.trackInstance = [&application](LockToken& token, const Track& track) -> HostedDevice* {
    InstanceLoader* loader = application.GetInstanceLoader();
    return loader != nullptr ? loader->FindInstance(token, track) : nullptr;
  };
  // Notes are posted to the engine, and without an engine the request is dropped silently. The
  // duration is in microseconds, as is the delay of auditionRelease.
  services.auditionNote = [&application](const Track* track, std::uint8_t note, std::uint8_t velocity,
                                         std::uint8_t release, std::int64_t durationUs) {
    if (PlaybackEngine* engine = application.GetPlaybackEngine())
      engine->PostAuditionNote(track, note, velocity, release, durationUs);
  };
  services.auditionRelease = [&application](std::int64_t delayUs) {
    if (PlaybackEngine* engine = application.GetPlaybackEngine()) engine->PostAuditionRelease(delayUs);
  };
  services.drag = &application.ShellDrag();
  // Through the application's template reading: the plug-in files a dropped
  // project names are bound only as the program's loads bind them.
  services.insertTrackTemplateFile = [&application](LockToken& token, Arrangement& arrangement, Track* track,
                                                const std::wstring& path) {
    return application.InsertTemplateFile(token, arrangement, track, path, TemplateMode::TrackAndEvents, false);
  };
  services.buttonRoundness = [&application] { return application.Metrics().ButtonRoundness; };
  services.colorsChanged = &application.AppearanceChanged;
  // The services are moved away here, so every member has to be set above this line.
  SetTimelineServices(std::move(services));
  // The token is accepted for the lookup's signature but not used, as the engine link does its own
  // locked read.
  SetTrackMeterLookup(
      [&application](LockToken&, const Track& track, std::int32_t channel, ChannelMeterReading& reading) {
        return ReadTrackMeter(application, track, channel, reading);
      });
  // Without a link the && stops before the read, so the result is false and the reading stays as
  // the caller passed it.
  SetInputMeterLookup([&application](std::int32_t channel, ChannelMeterReading& reading) {
    ProgramEngineLink* link = application.EngineLink();
    return link != nullptr && link->ReadInputMeter(channel, reading);
  });
  // These callbacks capture nothing; the application travels beside them as the context pointer.
  // Each casts it back to Application*, so the pointer passed here must be exactly that type. The
  // order is track meter, context, reset of a track's holds, input meter, reset of a channel's
  // holds.
  RegisterMixerRegion({[](void* context, LockToken&, const Track& track, std::int32_t channel,
                          ChannelMeterReading& reading) {
                         return ReadTrackMeter(*static_cast<Application*>(context), track, channel, reading);
                       },
                       &application,
                       [](void* context, const Track& track) {
                         if (ProgramEngineLink* link = static_cast<Application*>(context)->EngineLink())
                           link->ResetTrackHolds(track);
                       },
                       [](void* context, std::int32_t channel, ChannelMeterReading& reading) {
                         if (ProgramEngineLink* link = static_cast<Application*>(context)->EngineLink())
                           return link->ReadInputMeter(channel, reading);
                         // Cleared as in ReadTrackMeter, so the mixer gets an empty reading when
                         // no engine is linked.
                         reading = {};
                         return false;
                       },
                       [](void* context, std::int32_t channel) {
                         if (ProgramEngineLink* link = static_cast<Application*>(context)->EngineLink())
                           link->ResetChannelHolds(channel);
                       }});
  RegisterToolbarRegion();
  RegisterEmbeddedEditorRegion([&application] { return application.General().animations; });
}
