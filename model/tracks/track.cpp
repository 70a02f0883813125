#include "model/tracks/track.h"

#include <algorithm>
#include <cmath>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/database_object.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/instance_state_store.h"
#include "model/tracks/mixer_update.h"

namespace {
std::atomic<std::uint32_t> trackIdCounter{1};

int ClampLevel(int value) noexcept { return std::clamp(value, kMinLevel, kMaxLevel); }
std::int8_t ClampPan(int value) noexcept { return static_cast<std::int8_t>(std::clamp(value, -100, 100)); }
}  // namespace

std::uint32_t NextTrackId() noexcept {
  std::uint32_t id = trackIdCounter.load(std::memory_order_relaxed);
  for (;;) {
    std::uint32_t next = id + 1u;
    if (next == 0) next = 1;
    if (id == 0) id = 1;
    if (trackIdCounter.compare_exchange_weak(id, next, std::memory_order_relaxed)) return id;
  }
}

Track::Track(LockToken& token) : id_(NextTrackId()) {
  props_.name = GetText(text_id::text_track_newtrack);
  Init();
}

Track::Track(LockToken& token, const Track& source)
    : RefTarget(source), id_(NextTrackId()), props_(source.props_) {
  bounceEnabled = source.bounceEnabled;
  laneHidden = source.laneHidden;
  Init();
  inputMap_.Set(source.inputMap_.Get(), &ProcessingChanged);
  deviceMap_.Set(source.deviceMap_.Get(), &ProcessingChanged);
  preset_.Set(source.preset_.Get(), &ProcessingChanged);
  parameter_.Set(source.parameter_.Get(), &ProcessingChanged);
  ListenToMappings();
  if (source.noteMap_) noteMap_ = std::make_unique<NoteMap>(*source.noteMap_);
  // The copy shares the source's plug-in state: stored states are replaced,
  // never edited in place.
  pluginState_ = source.pluginState_;
}

void Track::Init() {
  eventListStamp = 1;
  eventContentStamp = 1;
  Changed.ConnectTo(ProcessingChanged);
}

Track::~Track() {
  Changed.Close();
  NameChanged.Close();
  ProcessingChanged.Close();
  EngineChanged.Close();
  NoteMapChanged.Close();
  InstanceChanged.Close();
  InstanceSignal.Close();
  for (ObjectRef& port : inputPorts_) port.Reset();
  members_.UnlinkAll();
  children_.UnlinkAll();
  // Events stay with their owner; only the track's links go.
  while (Event* e = events.First()) events.Remove(e);
  pluginState_.reset();
  noteMap_.reset();
  inputMap_.Reset();
  deviceMap_.Reset();
  preset_.Reset();
  parameter_.Reset();
  CountedIntrusiveList<Track, TrackListTag>::Unlink(this);
  MemberList::Unlink(this);
  ChildList::Unlink(this);
  ReleaseRefs();
}

void Track::DeleteSelf(LockToken& token) {
  if (arrangement_ != nullptr) arrangement_->RemoveTrack(token, this, false);
  ReleaseRefs();
  delete this;
}

DatabaseObject* Track::GetInputMap() const noexcept { return static_cast<DatabaseObject*>(inputMap_.Get()); }
DatabaseObject* Track::GetDeviceMap() const noexcept { return static_cast<DatabaseObject*>(deviceMap_.Get()); }
DatabaseObject* Track::GetPreset() const noexcept { return static_cast<DatabaseObject*>(preset_.Get()); }
DatabaseObject* Track::GetParameter() const noexcept { return static_cast<DatabaseObject*>(parameter_.Get()); }

void Track::MarkArrangementModified(LockToken& token) {
  if (arrangement_ != nullptr) arrangement_->MarkModified(token, true);
}

void Track::RebuildStructure(LockToken& token, bool links) {
  if (arrangement_ == nullptr) return;
  if (links) arrangement_->RequestLinkRebuild();
  arrangement_->RebuildTrackStructure(token);
}

void Track::PostMixerUpdateIf(bool condition) {
  if (condition) PostMixerUpdate();
}

bool Track::Store(LockToken& token, bool TrackProperties::*field, bool on) {
  if (props_.*field == on) return false;
  props_.*field = on;
  MarkArrangementModified(token);
  return true;
}

// --- Names and flags -------------------------------------------------------

void Track::SetName(LockToken& token, const std::wstring& name) {
  if (name == props_.name) return;
  props_.name = name;
  MarkArrangementModified(token);
  NameChanged.Emit();
  Changed.Emit();
}

void Track::SetEmbeddedEditorShown(LockToken& token, bool on) {
  if (on == props_.embeddedEditorShown) return;
  props_.embeddedEditorShown = on;
  MarkArrangementModified(token);
  Changed.Emit();
}

void Track::SetRackScrollOffset(LockToken& /*token*/, std::int32_t offset) noexcept {
  rackScrollOffset_ = offset > 0 ? offset : 0;
}

void Track::SetNote(LockToken& token, const std::wstring& note) {
  if (note == props_.note) return;
  props_.note = note;
  MarkArrangementModified(token);
  Changed.Emit();
}

void Track::SetUseDeviceName(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::useDeviceName, on)) return;
  NameChanged.Emit();
  Changed.Emit();
}

void Track::SetGroupTrack(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::groupTrack, on)) return;
  Changed.Emit();
  RebuildStructure(token, true);
}

void Track::SetCompositeTrack(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::compositeTrack, on)) return;
  Changed.Emit();
  RebuildStructure(token, true);
}

void Track::SetParameterTrack(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::parameterTrack, on)) return;
  Changed.Emit();
  RebuildStructure(token, true);
}

void Track::SetDrumMapMode(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::drumMapMode, on)) return;
  Changed.Emit();
  NoteMapChanged.Emit();
}

void Track::SetLevel(LockToken& token, int level) {
  level = std::clamp(level, 0, 63);
  if (level == props_.level) return;
  props_.level = level;
  MarkArrangementModified(token);
  Changed.Emit();
  RebuildStructure(token, true);
}

void Track::SetColor(LockToken& token, bool enabled, std::uint32_t rgb) {
  if (enabled == props_.colourEnabled && rgb == props_.colour) return;
  props_.colourEnabled = enabled;
  props_.colour = rgb;
  MarkArrangementModified(token);
  Changed.Emit();
  RebuildStructure(token, false);
}

void Track::SetHeight(LockToken& token, float height) {
  if (height == props_.height) return;  // a NaN always differs
  props_.height = height;
  MarkArrangementModified(token);
  Changed.Emit();
  if (arrangement_ != nullptr && !props_.laneMinimized) arrangement_->TrackLayoutChanged.Emit();
}

void Track::SetTags(LockToken& token, std::uint32_t mask) {
  if (mask == props_.tags) return;
  props_.tags = mask;
  MarkArrangementModified(token);
  if (arrangement_ != nullptr) arrangement_->TagFilterChanged.Emit();
  Changed.Emit();
  RebuildStructure(token, false);
}

void Track::SetTranspose(LockToken& token, bool enabled, int semitones) {
  const auto value = static_cast<std::int8_t>(std::clamp(semitones, -128, 127));
  if (enabled == props_.transposeEnabled && value == props_.transpose) return;
  props_.transposeEnabled = enabled;
  props_.transpose = value;
  MarkArrangementModified(token);
  if (arrangement_ != nullptr) arrangement_->PropertiesChanged.Emit();
  Changed.Emit();
}

// An enable flag with its 8-bit amount (random timing and velocity).
void Track::StoreRandomisation(LockToken& token, bool TrackProperties::*enabledField,
                               std::uint8_t TrackProperties::*amountField, bool enabled, int amount) {
  const auto value = static_cast<std::uint8_t>(std::clamp(amount, 0, 255));
  if (enabled == props_.*enabledField && value == props_.*amountField) return;
  props_.*enabledField = enabled;
  props_.*amountField = value;
  MarkArrangementModified(token);
  Changed.Emit();
}

void Track::SetRandomTiming(LockToken& token, bool enabled, int milliseconds) {
  StoreRandomisation(token, &TrackProperties::randomTimingEnabled, &TrackProperties::randomTiming, enabled,
                     milliseconds);
}

void Track::SetRandomVelocity(LockToken& token, bool enabled, int percent) {
  StoreRandomisation(token, &TrackProperties::randomVelocityEnabled, &TrackProperties::randomVelocity, enabled,
                     percent);
}

// --- Mixer -----------------------------------------------------------------

void Track::SetFaderControls(LockToken& token, bool gainEnabled, bool panEnabled, int gain, int send, int pan) {
  gain = ClampLevel(gain);
  send = ClampLevel(send);
  const std::int8_t clampedPan = ClampPan(pan);  // stored clamped, as SetPan does
  const bool flagsChanged = gainEnabled != props_.gainEnabled || panEnabled != props_.panEnabled;
  if (!flagsChanged && gain == props_.gain && send == props_.send && clampedPan == props_.pan) return;
  props_.gainEnabled = gainEnabled;
  props_.panEnabled = panEnabled;
  props_.gain = gain;
  props_.send = send;
  props_.pan = clampedPan;
  MarkArrangementModified(token);
  if (flagsChanged) {
    RebuildStructure(token, false);
    Changed.Emit();
    return;
  }
  Changed.Emit();
  PostMixerUpdateIf(gainEnabled || (panEnabled && derived_.pannable) || derived_.fedFromAbove);
}

void Track::SetGain(LockToken& token, int gain) {
  gain = ClampLevel(gain);
  if (gain == props_.gain) return;
  props_.gain = gain;
  MarkArrangementModified(token);
  Changed.Emit();
  PostMixerUpdateIf(props_.gainEnabled);
}

void Track::SetSend(LockToken& token, int send) {
  send = ClampLevel(send);
  if (send == props_.send) return;
  props_.send = send;
  MarkArrangementModified(token);
  Changed.Emit();
  PostMixerUpdateIf(derived_.fedFromAbove);
}

void Track::SetPan(LockToken& token, int pan) {
  const std::int8_t value = ClampPan(pan);
  if (value == props_.pan) return;
  props_.pan = value;
  MarkArrangementModified(token);
  Changed.Emit();
  PostMixerUpdateIf(props_.panEnabled && derived_.pannable);
}

void Track::SetMeters(LockToken& token, bool peak, bool rms) {
  if (peak == props_.peakMeter && rms == props_.rmsMeter) return;
  props_.peakMeter = peak;
  props_.rmsMeter = rms;
  MarkArrangementModified(token);
  ProcessingChanged.Emit();
}

// --- Bounce, solo, mute, arm -----------------------------------------------

void Track::SetBounceEnabled(LockToken& token, bool on) {
  if (on == bounceEnabled) return;
  bounceEnabled = on;
  if (!on) props_.bouncePlayback = props_.bounceRecord = false;
  MarkArrangementModified(token);
  RebuildStructure(token, false);
  Changed.Emit();
}

void Track::SetRealtimeBounce(LockToken& token, bool on) {
  if (Store(token, &TrackProperties::realtimeBounce, on)) ProcessingChanged.Emit();
}

void Track::SetUnloadWhenBounced(LockToken& token, bool on) {
  if (Store(token, &TrackProperties::unloadWhenBounced, on)) ProcessingChanged.Emit();
}

void Track::SetBouncePlayback(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::bouncePlayback, on)) return;
  RebuildStructure(token, false);
  Changed.Emit();
}

void Track::SetBounceRecord(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::bounceRecord, on)) return;
  RebuildStructure(token, false);
  Changed.Emit();
}

void Track::SetRecordArm(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::recordArm, on)) return;
  RebuildStructure(token, false);
  Changed.Emit();
}

// Solo, automatic solo and mute exclude each other: setting one clears the
// other two; clearing one leaves them.
void Track::StoreSoloState(LockToken& token, bool TrackProperties::*field, bool on) {
  if (props_.*field == on) return;
  if (on) props_.solo = props_.automaticSolo = props_.mute = false;
  props_.*field = on;
  MarkArrangementModified(token);
  RebuildStructure(token, false);
  Changed.Emit();
}

void Track::SetSolo(LockToken& token, bool on) { StoreSoloState(token, &TrackProperties::solo, on); }
void Track::SetAutomaticSolo(LockToken& token, bool on) { StoreSoloState(token, &TrackProperties::automaticSolo, on); }
void Track::SetMute(LockToken& token, bool on) { StoreSoloState(token, &TrackProperties::mute, on); }

void Track::SetInputMapBypass(LockToken& token, bool on) {
  if (Store(token, &TrackProperties::inputMapBypass, on)) ProcessingChanged.Emit();
}

void Track::SetDeviceMapBypass(LockToken& token, bool on) {
  if (Store(token, &TrackProperties::deviceMapBypass, on)) ProcessingChanged.Emit();
}

// --- Lanes -----------------------------------------------------------------

void Track::SetLaneMinimized(LockToken& token, bool on) {
  if (!Store(token, &TrackProperties::laneMinimized, on)) return;
  Changed.Emit();
  if (arrangement_ != nullptr) arrangement_->TrackLayoutChanged.Emit();
}

void Track::SetLaneHidden(LockToken& token, bool on) {
  if (on == laneHidden) return;
  if (on) {
    SetChildTracksCollapsed(token, false);
    SetChildTracksHidden(token, false);
  }
  laneHidden = on;
  MarkArrangementModified(token);
  RebuildStructure(token, false);
  Changed.Emit();
}

// Collapsing and hiding the child tracks exclude each other and show the
// track's own lane.
void Track::StoreChildTrackState(LockToken& token, bool TrackProperties::*field, bool TrackProperties::*other,
                                 bool on) {
  if (on == props_.*field) return;
  if (on) {
    props_.*other = false;
    SetLaneHidden(token, false);
  }
  props_.*field = on;
  MarkArrangementModified(token);
  RebuildStructure(token, false);
  Changed.Emit();
}

void Track::SetChildTracksCollapsed(LockToken& token, bool on) {
  StoreChildTrackState(token, &TrackProperties::childTracksCollapsed, &TrackProperties::childTracksHidden, on);
}

void Track::SetChildTracksHidden(LockToken& token, bool on) {
  StoreChildTrackState(token, &TrackProperties::childTracksHidden, &TrackProperties::childTracksCollapsed, on);
}

void Track::SetSelected(LockToken& token, bool on) {
  if (Store(token, &TrackProperties::selected, on)) Changed.Emit();
}

// --- References ------------------------------------------------------------

void Track::ListenToMappings() {
  ProcessingChanged.DisconnectFromAll();
  if (DatabaseObject* map = GetInputMap()) ProcessingChanged.ConnectTo(map->Changed);
  if (DatabaseObject* map = GetDeviceMap()) ProcessingChanged.ConnectTo(map->Changed);
}

void Track::SetMapReference(LockToken& token, ObjectRef& reference, DatabaseObject* map) {
  ProcessingChanged.DisconnectFromAll();
  reference.Set(map, &ProcessingChanged);
  ListenToMappings();
  MarkArrangementModified(token);
  if (arrangement_ != nullptr) arrangement_->TrackRoutingChanged.Emit();
  ProcessingChanged.Emit();
}

void Track::CaptureInstanceState(LockToken& token) { StoreInstanceState(token, *this); }

void Track::SetInputMap(LockToken& token, DatabaseObject* map) {
  if (map == GetInputMap()) return;
  if (map == nullptr) props_.inputMapBypass = false;
  SetMapReference(token, inputMap_, map);
}

void Track::SetDeviceMap(LockToken& token, DatabaseObject* map) {
  if (map == GetDeviceMap()) return;
  if (const DeviceMap* current = AsDeviceMap(GetDeviceMap()); current != nullptr && current->IsPluginOrReWire())
    CaptureInstanceState(token);
  props_.editorOpen = false;
  if (map == nullptr) props_.deviceMapBypass = false;
  SetMapReference(token, deviceMap_, map);
  NotifyChildTracks();
}

void Track::SetPreset(LockToken& token, DatabaseObject* preset) {
  if (preset == GetPreset()) return;
  CaptureInstanceState(token);
  if (pluginState_ && (preset == nullptr || !IsInsideLocalBank(preset))) pluginState_.reset();
  preset_.Set(preset, &ProcessingChanged);
  MarkArrangementModified(token);
  ProcessingChanged.Emit();
  NotifyChildTracks();
}

void Track::SetParameter(LockToken& token, DatabaseObject* parameter) {
  if (parameter == GetParameter()) return;
  parameter_.Set(parameter, &ProcessingChanged);
  if (parameter != nullptr && !props_.parameterTrack) {
    props_.parameterTrack = true;
    if (arrangement_ != nullptr) arrangement_->RequestLinkRebuild();
  }
  MarkArrangementModified(token);
  ProcessingChanged.Emit();
  NotifyChildTracks();
}

void Track::SetPluginState(LockToken& token, std::shared_ptr<const PluginStateBlob> state) {
  if (state == pluginState_) return;
  pluginState_ = std::move(state);
  MarkArrangementModified(token);
  Changed.Emit();
}

void Track::LoadPluginState(LockToken& token, const std::uint8_t* data, std::size_t size) {
  auto state = std::make_shared<PluginStateBlob>();
  if (size > 0) state->bytes.assign(data, data + size);
  SetPluginState(token, std::move(state));
}

void Track::SetEditorPlacement(int x, int y, int width, int height, std::uint32_t pluginId) noexcept {
  props_.editorX = x;
  props_.editorY = y;
  props_.editorWidth = width;
  props_.editorHeight = height;
  props_.editorPluginId = pluginId;
}

// --- Note map --------------------------------------------------------------

NoteMap& Track::EnsureNoteMap() {
  if (!noteMap_) noteMap_ = std::make_unique<NoteMap>();
  return *noteMap_;
}

void Track::RemoveNoteMap(LockToken& token) {
  if (!noteMap_) return;
  noteMap_.reset();
  EmitNoteMapChange(token, true);
}

void Track::EmitNoteMapChange(LockToken& token, bool changed) {
  if (!changed) return;
  MarkArrangementModified(token);
  NoteMapChanged.Emit();
}

void Track::SetEnabledNotes(LockToken& token, const NoteSet& notes) {
  EmitNoteMapChange(token, EnsureNoteMap().SetEnabledNotes(notes));
}

void Track::SetSoloNotes(LockToken& token, const NoteSet& notes) {
  EmitNoteMapChange(token, EnsureNoteMap().SetSoloNotes(notes));
}

void Track::SetMutedNotes(LockToken& token, const NoteSet& notes) {
  EmitNoteMapChange(token, EnsureNoteMap().SetMutedNotes(notes));
}

void Track::SetNoteMapEntry(LockToken& token, int note, int mapping, const std::wstring& name) {
  EmitNoteMapChange(token, EnsureNoteMap().SetEntry(note, mapping, name));
}

void Track::ClearStructureLinks() noexcept {
  members_.UnlinkAll();
  children_.UnlinkAll();
  MemberList::Unlink(this);
  ChildList::Unlink(this);
  derived_.parent = nullptr;
  derived_.chainHost = nullptr;
  derived_.chainChild = nullptr;
  derived_.memberCount = 0;
  derived_.parameterChildCount = 0;
  derived_.isChainChild = false;
}
