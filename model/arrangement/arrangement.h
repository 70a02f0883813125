#pragma once
// The sequence-class object that a user plays and mixes: a master track
// and the ordered list of tracks, live input that follows the focus track,
// up to 32 track tags, mixer settings, zoom snapshots and the tempo map of
// its Tempo events. The track tree, chains and visibility are derived by
// RebuildTrackStructure (arrangement_structure.cpp); the tempo map and the
// position conversions live in model/timeline.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "model/sequences/sequence.h"
#include "model/timeline/tempo_map.h"
#include "model/tracks/track.h"

constexpr int kMaxTags = 32;
constexpr int kMaxZoomSnapshots = 10;

struct TagDefinition {
  std::wstring name;
  bool exclusiveGroup = false;  // first tag of a group of mutually exclusive tags
  bool inherited = false;       // children of a tagged track count as tagged
  bool filter = false;          // chosen in the tag bar: only tagged tracks show
};

struct TagCounters {
  int tracks = 0;
  int soloed = 0;
  int muted = 0;
  int armed = 0;
};

// One zoom snapshot of the Navigator region; the values are its own.
struct ZoomSnapshot {
  std::uint32_t word = 0;
  std::int64_t first = 0;
  std::int64_t second = 0;
  std::int32_t third = 0;
  std::int32_t fourth = 0;
  bool operator==(const ZoomSnapshot&) const noexcept = default;
};

struct ZoomSnapshots {
  int count = 0;
  std::array<ZoomSnapshot, kMaxZoomSnapshots> entries{};
};

// The application's default zoom snapshots ([ZoomSnapshots] of the setup).
ZoomSnapshots& DefaultZoomSnapshots() noexcept;

// Results of the structure rebuild for the whole arrangement.
struct StructureResults {
  int soloedCount = 0;
  int mutedCount = 0;
  int armedCount = 0;
  int visibleCount = 0;
  int maxDisplayDepth = 0;
  std::uint32_t inheritedTagMask = 0;
  std::array<TagCounters, kMaxTags> tags{};
};

class Arrangement : public Sequence {
 public:
  using TrackList = CountedIntrusiveList<Track, TrackListTag>;

  explicit Arrangement(LockToken& token);
  Arrangement(LockToken& token, const Arrangement& source);
  ~Arrangement() override;

  void OnDelete(LockToken& token, DatabaseObject* projectRoot) override;
  const Bitmap* GetIcon(int variant) const override;
  void RelinkAfterCopy(LockToken& token) override;
  std::int64_t FromMicroseconds(LockToken& token, std::int64_t microseconds) const override;
  std::int64_t ToMicroseconds(LockToken& token, std::int64_t position) const override;
  void SetEndPosition(LockToken& token, std::int64_t position) override;

  // Tracks.
  Track* CreateTrack(LockToken& token, Track*& parent, Track*& before, DatabaseObject* deviceMap);
  void AddTrack(LockToken& token, Track* track, Track* before);
  void RemoveTrack(LockToken& token, Track* track, bool unload);
  void MoveTrack(LockToken& token, Track* track, Track* before);
  void PlaceNewTrack(LockToken& token, Track*& parent, Track*& before);
  Track* FirstTrack() const noexcept { return master_.FirstChild(); }
  Track* FirstListedTrack() const noexcept { return tracks_.First(); }
  Track* LastListedTrack() const noexcept { return tracks_.Last(); }
  Track* TrackAfter(const Track* track) const noexcept { return tracks_.Next(track); }
  Track* TrackBefore(const Track* track) const noexcept { return tracks_.Previous(track); }
  const TrackList& Tracks() const noexcept { return tracks_; }
  int GetTrackCount() const noexcept { return static_cast<int>(tracks_.Count()); }
  Track& MasterTrack() noexcept { return master_; }
  const Track& MasterTrack() const noexcept { return master_; }
  Track* NextTrack(const Track* track) const noexcept;
  Track* PreviousTrack(LockToken& token, const Track* track) const noexcept;
  DatabaseObject* InitialPresetForDeviceMap(const DatabaseObject* map) const;

  // Focus and live input.
  void SetFocusTrack(LockToken& token, Track* track);
  void FocusTrackAndSelect(LockToken& token, Track* track);
  Track* GetFocusTrack() const noexcept { return static_cast<Track*>(focusTrack_.Get()); }
  Track* GetAutoInputTrack() const noexcept { return static_cast<Track*>(autoInputTrack_.Get()); }
  bool IsAutoInputMidi() const noexcept { return autoInputIsMidi_; }
  void SetAutoMidiInputMap(LockToken& token, DatabaseObject* map);
  void SetAutoAudioInputMap(LockToken& token, DatabaseObject* map);
  DatabaseObject* GetAutoMidiInputMap() const noexcept;
  DatabaseObject* GetAutoAudioInputMap() const noexcept;

  // Properties.
  void SetMonoPanLaw(LockToken& token, int hundredths);
  void SetRmsMeterScale(LockToken& token, int scale);
  void SetRmsMeterWindow(LockToken& token, int milliseconds);
  void SetDefaultTrackHeight(LockToken& token, float height) noexcept { defaultTrackHeight_ = height; }
  void SetDefaultParameterTrackHeight(LockToken& token, float height) noexcept { defaultLaneHeight_ = height; }
  int GetMonoPanLaw() const noexcept { return monoPanLaw_; }
  int GetRmsMeterScale() const noexcept { return rmsMeterScale_; }
  int GetRmsMeterWindow() const noexcept { return rmsMeterWindow_; }
  float GetDefaultTrackHeight() const noexcept { return defaultTrackHeight_; }
  float GetDefaultLaneHeight() const noexcept { return defaultLaneHeight_; }

  // Tags.
  void SetTagCount(LockToken& token, int count);
  void SetTagDefinition(LockToken& token, int index, const TagDefinition& definition);
  void SetTagFilter(LockToken& token, int index, bool on);
  int GetTagCount() const noexcept { return tagCount_; }
  const TagDefinition& GetTagDefinition(int index) const noexcept { return tags_[index & 31]; }
  std::uint32_t GetTagFilterMask() const noexcept { return tagFilterMask_; }
  std::uint32_t DefaultTagMask() const noexcept;

  // Zoom snapshots. Each change marks the arrangement modified (taking the
  // project lock itself when it is not modified yet); changed values of
  // entry 0 are only stored.
  void InsertSnapshot(int index);
  void RemoveSnapshot(int index);
  void SwapSnapshots(int a, int b);
  void SetSnapshot(int index, const ZoomSnapshot& value);
  void ResetSnapshots(LockToken& token);
  void StoreSnapshotsAsDefaults() const;
  const ZoomSnapshots& Snapshots() const noexcept { return snapshots_; }

  // Tempo map.
  const TempoMap& GetTempoMap() const noexcept { return tempoMap_; }
  const SignatureEntry* FindSignatureSegment(std::int64_t position) const noexcept {
    return tempoMap_.FindSignature(position);
  }
  const TempoEntry* FindTempoEntry(std::int64_t position) const noexcept { return tempoMap_.FindTempo(position); }
  void RebuildTempoMap(EventEditScope& scope);
  std::int64_t ToSourceSamples(LockToken& token, std::int64_t position, const SoundEvent& event) const;

  // Track structure.
  void RebuildTrackStructure(LockToken& token);
  void RequestLinkRebuild() noexcept { linkRebuildRequested_ = true; }
  bool RoutesTo(int from, int to) const;
  const StructureResults& Structure() const noexcept { return results_; }
  // How many device-group indices the last structure rebuild gave out (1..n).
  int DeviceGroupCount() const noexcept { return deviceGroupCount_; }
  bool AreRebuildsSuspended() const noexcept { return rebuildsSuspended_; }
  // Holds structure rebuilds back while many track changes are made; the
  // caller rebuilds once when it clears the flag.
  void SetRebuildsSuspended(bool on) noexcept { rebuildsSuspended_ = on; }

  // Guards the tracks' cached flattened curves.
  std::mutex curveLock;

  Signal StructureChanged;
  Signal TrackLayoutChanged;
  Signal TrackRoutingChanged;
  Signal PropertiesChanged;
  Signal TempoMapChanged;
  Signal InputMapsChanged;
  Signal FocusTrackChanged;
  Signal SurfaceStripsChanged;
  Signal RmsScaleChanged;
  Signal TagsChanged;
  Signal TagFilterChanged;
  Signal SnapshotsChanged;

 // The lengths of the bounce sounds FitBounceSounds fits.
  std::vector<FittedLength> FittedLengths() const override;
  void RestoreFittedLengths(LockToken& token, const std::vector<FittedLength>& lengths) override;

 protected:
  void OnTempoEventsChanged(EventEditScope& scope) override { RebuildTempoMap(scope); }
  void OnContentLengthChanged(LockToken& token) override { FitBounceSounds(token); }

 private:
  friend class TrackStructureBuilder;

  void InitCommon(LockToken& token);
  void FitBounceSounds(LockToken& token);
  // The last event of a hidden bounce track when it is a Sound event.
  static Event* FittedBounceSound(const Track& track);
  void MarkSnapshotsChanged();
  void SetAutoInputMap(LockToken& token, ObjectRef& reference, DatabaseObject* map);
  void PostFocusSignal();
  void TakeOutTrack(LockToken& token, Track* track);
  static void RebuildOnSignal(void* self);
  void RecomputeTagFilterMask() noexcept;

  Track master_;
  TrackList tracks_;
  ObjectRef autoMidiInputMap_{true};
  ObjectRef autoAudioInputMap_{true};
  ObjectRef focusTrack_;
  ObjectRef autoInputTrack_;
  int monoPanLaw_ = -300;
  int rmsMeterScale_ = 3;
  int rmsMeterWindow_ = 500;
  bool autoInputIsMidi_ = false;
  TempoMap tempoMap_;
  StructureResults results_;
  std::vector<std::vector<int>> routingGraph_;
  int deviceGroupCount_ = 0;
  bool linkRebuildRequested_ = true;
  bool focusCheckRequested_ = false;
  bool rebuildsSuspended_ = false;
  int tagCount_ = 0;
  std::array<TagDefinition, kMaxTags> tags_{};
  std::uint32_t tagFilterMask_ = 0;
  float defaultTrackHeight_ = 100.0f;
  float defaultLaneHeight_ = 50.0f;
  ZoomSnapshots snapshots_;
  SignalCallback structureCallback_{this, &Arrangement::RebuildOnSignal};
};
