#pragma once
// One row of an arrangement: name, the device mapping that plays it and the
// optional input mapping, preset and parameter, mixer values, MIDI
// modifiers, solo/mute/arm, bounce options, view states, a note map, the
// plug-in editor placement and the track's own events. Tracks belong to
// their arrangement; the tree, the effect chains and everything else
// derived from the levels is written by Arrangement::RebuildTrackStructure.
//
// Setters take the caller's exclusive LockToken, return at once when the
// value is unchanged, and otherwise store it, mark the arrangement modified
// and emit the track's signals.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "model/curves/curve_cache.h"
#include "model/devices/plugin_state_blob.h"
#include "model/events/track_event_list.h"
#include "model/tracks/note_map.h"

class Arrangement;
class DatabaseObject;
class Track;

struct TrackListTag;
struct ChainMemberTag;
struct ChildTrackTag;

constexpr std::uint32_t kDefaultTrackColour = 0x808080;
constexpr int kMinLevel = -4800;  // hundredths of a dB: silence
constexpr int kMaxLevel = 1200;

// The properties a track keeps in the project file and a copy takes over
// (the bounce mode and the hidden lane live in TrackEventList).
struct TrackProperties {
  std::wstring name;  // a new track is named by the catalogue
  std::wstring note;
  int level = 0;
  bool useDeviceName = false;
  bool groupTrack = false;
  bool compositeTrack = false;
  bool parameterTrack = false;
  bool drumMapMode = false;
  bool colourEnabled = false;
  std::uint32_t colour = kDefaultTrackColour;
  float height = 100.0f;
  std::uint32_t tags = 0;
  bool transposeEnabled = false;
  std::int8_t transpose = 0;
  bool randomTimingEnabled = false;
  std::uint8_t randomTiming = 0;
  bool randomVelocityEnabled = false;
  std::uint8_t randomVelocity = 0;
  bool gainEnabled = false;
  bool panEnabled = false;
  bool peakMeter = false;
  bool rmsMeter = false;
  bool realtimeBounce = false;
  bool unloadWhenBounced = false;
  int gain = 0;
  int send = kMinLevel;
  std::int8_t pan = 0;
  bool bouncePlayback = false;
  bool bounceRecord = false;
  bool solo = false;
  bool automaticSolo = false;
  bool mute = false;
  bool recordArm = false;
  bool inputMapBypass = false;
  bool deviceMapBypass = false;
  bool laneMinimized = false;
  bool childTracksCollapsed = false;
  bool childTracksHidden = false;
  int editorX = 350;
  int editorY = 50;
  int editorWidth = 0;
  int editorHeight = 0;
  std::uint32_t editorPluginId = 0;
  bool editorOpen = false;
  bool embeddedEditorShown = false;  // the racks show the plug-in's editor in the track's row (not saved)
  bool selected = false;
};

// State derived by the structure rebuild (hidden, silent, displayIndex and
// trackIndex live in TrackEventList, where the event-list code reads them).
struct TrackDerived {
  Track* chainHost = nullptr;
  Track* parent = nullptr;
  Track* chainChild = nullptr;
  int memberCount = 0;
  int parameterChildCount = 0;
  bool isChainChild = false;
  bool inComposite = false;
  bool collapsedAway = false;
  bool childrenHidden = false;
  bool childrenCollapsed = false;
  int nesting = 0;
  int displayDepth = 0;
  std::uint32_t inheritedTags = 0;
  std::uint32_t displayColour = kDefaultTrackColour;
  bool busChain = false;
  bool masterChainMember = false;
  bool audioTrack = false;
  bool fedFromAbove = false;
  bool pannable = false;
  std::uint32_t outputLayout = 0;
  std::uint32_t recordLayout = 0;
  bool bouncePlaying = false;
  bool soloed = false;
  bool soloPath = false;
  bool laneSoloed = false;
  bool processing = false;
  bool recordActive = false;
  bool automationRecording = false;
  bool unloaded = false;
  bool surfaceDriven = false;  // a control surface drives this parameter track
  int mappingGroup = 0;
  int deviceGroup = 0;
  bool groupHasInputLayout = false;
  bool groupHasOutputLayout = false;
  std::uint32_t warnings = 0;
};

class Track : public TrackEventList,
              public RefTarget,
              public CountedListNode<TrackListTag>,
              public ListNode<ChainMemberTag>,
              public ListNode<ChildTrackTag> {
 public:
  using MemberList = IntrusiveList<Track, ChainMemberTag>;
  using ChildList = IntrusiveList<Track, ChildTrackTag>;

  explicit Track(LockToken& token);
  Track(LockToken& token, const Track& source);
  ~Track() override;
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;

  // Takes the track out of its arrangement, releases the references to it
  // and destroys it.
  void DeleteSelf(LockToken& token);

  // Setters.
  void SetName(LockToken& token, const std::wstring& name);
  void SetNote(LockToken& token, const std::wstring& note);
  void SetUseDeviceName(LockToken& token, bool on);
  void SetGroupTrack(LockToken& token, bool on);
  void SetCompositeTrack(LockToken& token, bool on);
  void SetParameterTrack(LockToken& token, bool on);
  void SetDrumMapMode(LockToken& token, bool on);
  void SetLevel(LockToken& token, int level);
  void SetColor(LockToken& token, bool enabled, std::uint32_t rgb);
  void SetHeight(LockToken& token, float height);
  void SetTags(LockToken& token, std::uint32_t mask);
  void SetTranspose(LockToken& token, bool enabled, int semitones);
  void SetRandomTiming(LockToken& token, bool enabled, int milliseconds);
  void SetRandomVelocity(LockToken& token, bool enabled, int percent);
  void SetFaderControls(LockToken& token, bool gainEnabled, bool panEnabled, int gain, int send, int pan);
  void SetGain(LockToken& token, int gain);
  void SetSend(LockToken& token, int send);
  void SetPan(LockToken& token, int pan);
  void SetMeters(LockToken& token, bool peak, bool rms);
  void SetBounceEnabled(LockToken& token, bool on);
  void SetRealtimeBounce(LockToken& token, bool on);
  void SetUnloadWhenBounced(LockToken& token, bool on);
  void SetBouncePlayback(LockToken& token, bool on);
  void SetBounceRecord(LockToken& token, bool on);
  void SetRecordArm(LockToken& token, bool on);
  void SetSolo(LockToken& token, bool on);
  void SetAutomaticSolo(LockToken& token, bool on);
  void SetMute(LockToken& token, bool on);
  void SetInputMapBypass(LockToken& token, bool on);
  void SetDeviceMapBypass(LockToken& token, bool on);
  void SetLaneMinimized(LockToken& token, bool on);
  void SetLaneHidden(LockToken& token, bool on);
  void SetChildTracksCollapsed(LockToken& token, bool on);
  void SetChildTracksHidden(LockToken& token, bool on);
  void SetSelected(LockToken& token, bool on);
  void SetInputMap(LockToken& token, DatabaseObject* map);
  void SetDeviceMap(LockToken& token, DatabaseObject* map);
  void SetPreset(LockToken& token, DatabaseObject* preset);
  void SetParameter(LockToken& token, DatabaseObject* parameter);
  // The track's own plug-in state (stored blobs are never edited in place,
  // so copies of a track share it); none drops it.
  void SetPluginState(LockToken& token, std::shared_ptr<const PluginStateBlob> state);
  // Takes a copy of a stored state's bytes as the track's own state.
  void LoadPluginState(LockToken& token, const std::uint8_t* data, std::size_t size);
  void SetEnabledNotes(LockToken& token, const NoteSet& notes);
  void SetSoloNotes(LockToken& token, const NoteSet& notes);
  void SetMutedNotes(LockToken& token, const NoteSet& notes);
  void SetNoteMapEntry(LockToken& token, int note, int mapping, const std::wstring& name);
  // Editor placement, kept by the plug-in editor window.
  void SetEditorPlacement(int x, int y, int width, int height, std::uint32_t pluginId) noexcept;
  void SetEditorOpen(bool on) noexcept { props_.editorOpen = on; }
  // Whether the racks embed the plug-in's editor in the track's row; not
  // undoable, and not kept in the project file.
  void SetEmbeddedEditorShown(LockToken& token, bool on);
  bool EmbeddedEditorShown() const noexcept { return props_.embeddedEditorShown; }
  // Where the track inspector's rack pane stood for this track (pixels
  // from the top, never negative); the inspector's own, kept neither in
  // the project file nor by a copy. Written under the exclusive lock.
  void SetRackScrollOffset(LockToken& token, std::int32_t offset) noexcept;
  std::int32_t RackScrollOffset() const noexcept { return rackScrollOffset_; }
  // Drops the plug-in state without signals (structure rebuild).
  void DropPluginState() noexcept { pluginState_.reset(); }
  NoteMap& EnsureNoteMap();
  // Takes the note map away (the track shows every note again).
  void RemoveNoteMap(LockToken& token);

  // Queries.
  std::uint32_t GetId() const noexcept { return id_; }
  Arrangement* GetArrangement() const noexcept { return arrangement_; }
  const TrackProperties& Properties() const noexcept { return props_; }
  const std::wstring& GetName() const noexcept { return props_.name; }
  int GetLevel() const noexcept { return props_.level; }
  bool IsGroupTrack() const noexcept { return props_.groupTrack; }
  bool IsCompositeTrack() const noexcept { return props_.compositeTrack; }
  bool IsParameterTrack() const noexcept { return props_.parameterTrack; }
  float GetHeight() const noexcept { return props_.height; }
  int GetGain() const noexcept { return props_.gain; }
  int GetSend() const noexcept { return props_.send; }
  int GetPan() const noexcept { return props_.pan; }
  bool IsBounceEnabled() const noexcept { return bounceEnabled; }
  bool IsLaneHidden() const noexcept { return laneHidden; }
  bool HasFaderControl() const noexcept { return props_.gainEnabled || props_.panEnabled; }
  bool HasMeter() const noexcept { return props_.peakMeter || props_.rmsMeter; }
  bool IsBounceWithoutDevice() const noexcept { return bounceEnabled && GetDeviceMap() == nullptr; }
  DatabaseObject* GetInputMap() const noexcept;
  DatabaseObject* GetDeviceMap() const noexcept;
  DatabaseObject* GetPreset() const noexcept;
  DatabaseObject* GetParameter() const noexcept;
  const std::shared_ptr<const PluginStateBlob>& GetPluginState() const noexcept { return pluginState_; }
  const NoteMap* GetNoteMap() const noexcept { return noteMap_.get(); }
  Event* FirstEvent() const noexcept { return events.First(); }

  std::wstring GetDisplayName() const;
  std::wstring MakeRecordName() const;
  static std::wstring MakeDefaultName(const Track& parent);
  Track* FindFaderTrack() noexcept;
  Track* FindMeterTrack() noexcept;
  Track* FindBounceTrack() noexcept;
  DatabaseObject* FindInputMap() const noexcept;
  DatabaseObject* GetActiveInputMap() const noexcept;
  // The layout of the input a record-armed, sounding track monitors (its
  // active input map's); 0 when its meters show its own output.
  std::uint32_t InputMeterLayout() const noexcept { return derived_.recordActive ? derived_.recordLayout : 0; }
  DatabaseObject* FindDeviceMap() const noexcept;
  // The first track up the effect chain (this one first) with a device
  // mapping: the track whose device plays this track's events; none without.
  const Track* FindDeviceTrack() const noexcept;
  DatabaseObject* FindPreset() const noexcept;
  int GetTotalTranspose() const noexcept;
  static Track* NextInTree(const Track* root, const Track* track) noexcept;
  static Track* PreviousInTree(const Track* root, const Track* track) noexcept;
  Track* LastDescendant() const noexcept;
  bool HasCollapsedDescendant() const noexcept;
  // The first parameter track after `after` (in list order) inside this
  // track's subtree, passing over the subtrees of tracks that play a device
  // or audio of their own; none at the end of the subtree.
  Track* FindNextParameterTrack(const Track* after) const noexcept;
  void NotifyChildTracks();
  int GetDisplayIndex() const noexcept { return displayIndex; }
  // The flattened curve of the track's curve events, rebuilt first when the
  // track's event stamps moved since it was built (model/curves).
  const CurveCache& GetFlattenedCurves(LockToken& token);

  // Derived structure.
  const TrackDerived& Derived() const noexcept { return derived_; }
  TrackDerived& MutableDerived() noexcept { return derived_; }
  Track* GetChainHost() const noexcept { return derived_.chainHost; }
  bool IsOutsideEffectChain() const noexcept { return derived_.chainHost == nullptr; }
  Track* GetParent() const noexcept { return derived_.parent; }
  Track* GetChainChild() const noexcept { return derived_.chainChild; }
  bool IsChainChild() const noexcept { return derived_.isChainChild; }
  bool IsTake() const noexcept { return derived_.inComposite; }
  // A parameter track that lies under its chain's last device rather than
  // under its own level's parent.
  bool IsAutomationLane() const noexcept { return props_.parameterTrack && derived_.parent != derived_.chainHost; }
  int GetIndex() const noexcept { return trackIndex; }
  Track* FirstChild() const noexcept { return children_.First(); }
  Track* NextChild(const Track* child) const noexcept { return children_.Next(child); }
  Track* PreviousChild(const Track* child) const noexcept { return children_.Previous(child); }
  Track* LastChild() const noexcept { return children_.Last(); }
  Track* FirstMember() const noexcept { return members_.First(); }
  Track* NextMember(const Track* member) const noexcept { return members_.Next(member); }
  Track* LastMember() const noexcept { return members_.Last(); }
  bool HasChildrenButNoChainChild() const noexcept { return !children_.IsEmpty() && derived_.chainChild == nullptr; }
  Track* ChainTop() noexcept;
  // The end of the chainChild links (the track itself without one).
  Track* ChainEnd() noexcept;
  bool CanHaveChildTracks() const noexcept;

  // Written by the engine, read without the lock.
  std::atomic<std::uint32_t> meterReadings[10] = {};
  // The five delay-compensation values (frames) of each engine index: 0 the
  // real-time engine, 1 an offline render. The render core exchanges them
  // atomically and emits DelayChanged.
  static constexpr int kDelayValues = 5;
  enum DelayValue : int { kDelayTotal = 0, kDelaySendPoint, kDelaySoundPath, kDelayEventPath, kDelayFaderPoint };
  std::atomic<std::int32_t> delayValues[2][kDelayValues] = {};
  // The track's part of each engine index's audio graph (a TrackRoute).
  ObjectRef engineRoutes[2];
  int recordingSlot = -1;
  int surfaceStrip = -1;
  // The control that holds the track's gain or parameter value during an
  // edit, the one that edits its pan and the one that edits its send; none,
  // or one control each (GUI thread; taken and given back through
  // TrackEditHold, model/tracks/track_edit_owner.h).
  const void* valueHoldOwner = nullptr;
  const void* panEditOwner = nullptr;
  const void* sendEditOwner = nullptr;
  // The value (0..1) the value-hold owner holds for a parameter track: the
  // engine plays it instead of the curve while the value is held (written
  // by the GUI thread, read by the engine thread, both under the project
  // lock).
  float heldValue = 0.0f;

  // Track::EventListChanged and Track::EventContentChanged are TrackEventList's.
  Signal Changed;
  Signal NameChanged;
  Signal ProcessingChanged;
  Signal EngineChanged;
  Signal DelayChanged;
  Signal NoteMapChanged;
  Signal InstanceChanged;
  Signal InstanceSignal;

 private:
  friend class Arrangement;
  friend class TrackStructureBuilder;

  void Init();
  void MarkArrangementModified(LockToken& token);
  void RebuildStructure(LockToken& token, bool links);
  void PostMixerUpdateIf(bool condition);
  void SetMapReference(LockToken& token, ObjectRef& reference, DatabaseObject* map);
  void ListenToMappings();
  void CaptureInstanceState(LockToken& token);
  // Stores a bool of the properties; true when it changed.
  bool Store(LockToken& token, bool TrackProperties::*field, bool on);
  void StoreSoloState(LockToken& token, bool TrackProperties::*field, bool on);
  void StoreRandomisation(LockToken& token, bool TrackProperties::*enabledField,
                          std::uint8_t TrackProperties::*amountField, bool enabled, int amount);
  void StoreChildTrackState(LockToken& token, bool TrackProperties::*field, bool TrackProperties::*other, bool on);
  void EmitNoteMapChange(LockToken& token, bool changed);
  void ClearStructureLinks() noexcept;

  std::uint32_t id_;
  Arrangement* arrangement_ = nullptr;
  TrackProperties props_;
  TrackDerived derived_;
  ObjectRef inputMap_{true};
  ObjectRef deviceMap_{true};
  ObjectRef preset_{true};
  ObjectRef parameter_{true};
  std::unique_ptr<NoteMap> noteMap_;
  std::shared_ptr<const PluginStateBlob> pluginState_;
  std::int32_t rackScrollOffset_ = 0;
  MemberList members_;
  ChildList children_;
  ObjectRef inputPorts_[2];
  // The cached flattened curve and the event stamps it was built from
  // (never stamps while it was never built).
  static constexpr std::uint32_t kCurvesNeverBuilt = 0xFFFFFFFEu;
  CurveCache flattenedCurves_;
  std::atomic<std::uint32_t> curvesListStamp_{kCurvesNeverBuilt};
  std::atomic<std::uint32_t> curvesContentStamp_{kCurvesNeverBuilt};
};

// The next track id: the previous + 1, skipping 0.
std::uint32_t NextTrackId() noexcept;
