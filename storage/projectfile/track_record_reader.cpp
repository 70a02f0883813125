#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "storage/projectfile/track_record_reader.h"
#include "storage/projectfile/chunk_reader.h"
#include "storage/projectfile/note_set_bytes.h"
#include "storage/projectfile/object_table.h"
#include "storage/projectfile/track_flag_words.h"
#include "storage/projectfile/track_note_map.h"

namespace {

// Format versions from which fields are stored.
constexpr unsigned kSendVersion = 4;
constexpr unsigned kEditorSizeVersion = 8;
constexpr unsigned kTransposeVersion = 9;
constexpr unsigned kRandomisationVersion = 10;
constexpr unsigned kWideWordAVersion = 11;
constexpr unsigned kTrackNoteVersion = 13;
constexpr unsigned kFloatHeightVersion = 22;
constexpr unsigned kTagMaskVersion = 23;
constexpr unsigned kWordBVersion = 25;

struct TrackReferences {
  DeviceMap* inputMap = nullptr;
  DeviceMap* deviceMap = nullptr;
  DatabaseObject* preset = nullptr;
  DatabaseObject* parameter = nullptr;
};

struct TrackDeleter {
  LockToken& token;
  void operator()(Track* t) const { t->DeleteSelf(token); }
};

class TrackRecordReader {
 public:
  TrackRecordReader(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects)
      : in_(in), token_(token), version_(version), objects_(objects) {}

  Track* Read() {
    std::unique_ptr<Track, TrackDeleter> track(new Track(token_), TrackDeleter{token_});
    Track& t = *track;
    std::uint32_t a = version_ >= kWideWordAVersion ? in_.U32BigEndian() : in_.U16BigEndian();
    const std::uint32_t b = version_ >= kWordBVersion ? in_.U32BigEndian() : 0;
    using namespace track_word_a;
    t.SetUseDeviceName(token_, a & kUseDeviceName);
    t.SetGroupTrack(token_, a & kGroupTrack);
    t.SetCompositeTrack(token_, a & kCompositeTrack);
    t.SetParameterTrack(token_, a & kParameterTrack);
    t.SetLevel(token_, in_.Byte());
    t.SetColor(token_, a & kCustomColour, in_.Varint());
    if (version_ < kFloatHeightVersion) in_.Varint();  // an old height, not used
    else t.SetHeight(token_, in_.FloatLittleEndian());
    if (version_ >= kTagMaskVersion) t.SetTags(token_, in_.Varint());
    if (version_ >= kTransposeVersion) t.SetTranspose(token_, a & kTransposeEnabled, in_.SignedByte());
    if (version_ >= kRandomisationVersion) {
      t.SetRandomTiming(token_, a & kRandomTimingEnabled, in_.Byte());
      t.SetRandomVelocity(token_, a & kRandomVelocityEnabled, in_.Byte());
    }
    const int gain = in_.SignedVarint();
    const int send = version_ >= kSendVersion ? in_.SignedVarint() : 0;
    const int pan = in_.SignedByte();
    const TrackReferences refs = ReadReferences();
    a = ConvertOldTrackWordA(a, version_, AudioOf(refs));
    ApplyWordA(t, a, gain, send, pan, refs);
    ReadEditorPlacement(t, refs);
    if (a & kPluginState) ReadPluginState(t);
    t.SetEditorOpen(a & kEditorOpen);
    if (version_ >= kWordBVersion) ReadNoteMap(t, b);
    t.SetName(token_, in_.Text());
    if (version_ >= kTrackNoteVersion) t.SetNote(token_, in_.Text());
    if (in_.Failed()) return nullptr;
    return track.release();
  }

 private:
  TrackReferences ReadReferences() {
    TrackReferences refs;
    refs.inputMap = objects_.FindAs<DeviceMap>(in_.Varint(), ObjectType::DeviceMap);
    refs.deviceMap = objects_.FindAs<DeviceMap>(in_.Varint(), ObjectType::DeviceMap);
    refs.preset = objects_.Find(in_.Varint(), TypeMask::Of(ObjectType::Preset));
    refs.parameter = objects_.Find(in_.Varint(), TypeMask::Of(ObjectType::Parameter));
    return refs;
  }

  static OldTrackAudio AudioOf(const TrackReferences& refs) noexcept {
    OldTrackAudio audio;
    audio.deviceMapHasAudio = refs.deviceMap != nullptr && refs.deviceMap->HasAudioChannels();
    audio.inputMapHasAudioInput =
        refs.inputMap != nullptr && refs.inputMap->HasAudioChannels() && refs.inputMap->GetInputLayout() != 0;
    return audio;
  }

  void ApplyWordA(Track& t, std::uint32_t a, int gain, int send, int pan, const TrackReferences& refs) {
    using namespace track_word_a;
    t.SetFaderControls(token_, a & kGainEnabled, a & kPanEnabled, gain, send, pan);
    t.SetBounceEnabled(token_, a & kBounceEnabled);
    t.SetRealtimeBounce(token_, a & kRealtimeBounce);
    t.SetMeters(token_, a & kPeakMeter, a & kRmsMeter);
    t.SetUnloadWhenBounced(token_, a & kUnloadWhenBounced);
    t.SetBouncePlayback(token_, a & kBouncePlayback);
    t.SetBounceRecord(token_, a & kBounceRecord);
    t.SetSolo(token_, a & kSolo);
    t.SetAutomaticSolo(token_, a & kAutomaticSolo);
    t.SetMute(token_, a & kMute);
    t.SetRecordArm(token_, a & kRecordArm);
    t.SetLaneMinimized(token_, a & kLaneMinimized);
    t.SetLaneHidden(token_, a & kLaneHidden);
    if (a & kChildTracksHidden) t.SetChildTracksHidden(token_, true);
    else t.SetChildTracksCollapsed(token_, a & kChildTracksCollapsed);
    t.SetSelected(token_, a & kSelected);
    if (refs.inputMap) t.SetInputMap(token_, refs.inputMap);
    if (refs.deviceMap) t.SetDeviceMap(token_, refs.deviceMap);
    if (refs.preset) t.SetPreset(token_, refs.preset);
    if (refs.parameter) t.SetParameter(token_, refs.parameter);
    t.SetInputMapBypass(token_, a & kInputMapBypass);
    t.SetDeviceMapBypass(token_, a & kDeviceMapBypass);
  }

  void ReadEditorPlacement(Track& t, const TrackReferences& refs) {
    const TrackProperties& p = t.Properties();
    const int x = in_.SignedVarint();
    const int y = in_.SignedVarint();
    if (version_ < kEditorSizeVersion) {
      t.SetEditorPlacement(x, y, p.editorWidth, p.editorHeight, p.editorPluginId);
      return;
    }
    const int width = in_.SignedVarint();
    const int height = in_.SignedVarint();
    const std::uint32_t pluginId = refs.deviceMap ? static_cast<std::uint32_t>(refs.deviceMap->GetPluginId()) : 0;
    t.SetEditorPlacement(x, y, width, height, pluginId);
  }

  // The blob is kept as stored: no plug-in is loaded while a file is read,
  // and the next save writes the same bytes back.
  void ReadPluginState(Track& t) {
    const std::uint64_t size = in_.Varint64();
    const std::uint8_t* blob = in_.Bytes(size);  // checked against the chunk before anything is made
    if (blob == nullptr || size == 0) return;
    t.LoadPluginState(token_, blob, static_cast<std::size_t>(size));
  }

  void ReadNoteMap(Track& t, std::uint32_t b) {
    using namespace track_word_b;
    t.SetDrumMapMode(token_, b & kDrumMapMode);
    if (b & kEnabledNotes) {
      t.EnsureNoteMap();
      if (const std::uint8_t* bytes = in_.Bytes(kNoteSetBytes)) t.SetEnabledNotes(token_, UnpackNoteSet(bytes));
    }
    if (b & kSoloNotes)
      if (const std::uint8_t* bytes = in_.Bytes(kNoteSetBytes)) t.SetSoloNotes(token_, UnpackNoteSet(bytes));
    if (b & kMutedNotes)
      if (const std::uint8_t* bytes = in_.Bytes(kNoteSetBytes)) t.SetMutedNotes(token_, UnpackNoteSet(bytes));
    if (b & kNoteMapEntries) ReadNoteMapEntries(t);
  }

  void ReadNoteMapEntries(Track& t) {
    const unsigned count = in_.Byte();
    for (unsigned i = 0; i < count && !in_.Failed(); ++i) {
      const std::uint8_t note = in_.Byte();
      const std::uint8_t flags = in_.Byte();
      if (flags & note_entry_flags::kExtraByte) in_.Byte();
      int value = -1;
      if (flags & note_entry_flags::kValue) value = static_cast<int>(in_.U24LittleEndian());
      std::wstring name;
      if (flags & note_entry_flags::kName) name = in_.Text();
      if (note >= kNoteCount || in_.Failed()) continue;  // no such note: the entry is read over
      t.EnsureNoteMap();
      t.SetNoteMapEntry(token_, note, value, name);
    }
  }

  ChunkReader& in_;
  LockToken& token_;
  const unsigned version_;
  const ObjectTable& objects_;
};

}  // namespace

Track* ReadTrackRecord(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects) {
  return TrackRecordReader(in, token, version, objects).Read();
}
