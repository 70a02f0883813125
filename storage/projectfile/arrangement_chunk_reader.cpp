#include <algorithm>

#include "model/arrangement/arrangement.h"
#include "storage/projectfile/arrangement_chunk_reader.h"
#include "storage/projectfile/track_record_reader.h"
#include "storage/projectfile/chunk_reader.h"
#include "storage/projectfile/object_table.h"
#include "storage/projectfile/position_field.h"

namespace {

// Format versions from which fields are stored.
constexpr unsigned kInputMapsVersion = 8;
constexpr unsigned kOldSnapshotVersion = 10;  // up to kSnapshotsVersion - 1
constexpr unsigned kFocusVersion = 11;
constexpr unsigned kMeterVersion = 18;
constexpr unsigned kSnapshotsVersion = 22;
constexpr unsigned kTagsVersion = 23;
constexpr unsigned kSnapshotWordVersion = 27;

constexpr std::uint32_t kOldSnapshotWord = 15;

// Brings the snapshot count to count (at most the model's limit).
void ResizeSnapshots(Arrangement& a, int count) {
  count = std::min(count, kMaxZoomSnapshots);
  while (a.Snapshots().count < count) a.InsertSnapshot(a.Snapshots().count);
  while (a.Snapshots().count > count) a.RemoveSnapshot(a.Snapshots().count - 1);
}

TagDefinition TagFromWord(std::uint16_t word, std::wstring name) {
  TagDefinition tag;
  tag.name = std::move(name);
  tag.exclusiveGroup = (word & 2) != 0;
  tag.inherited = (word & 4) != 0;
  tag.filter = (word & 1) != 0;
  return tag;
}

class ArrangementRecordReader {
 public:
  ArrangementRecordReader(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects)
      : in_(in), token_(token), version_(version), objects_(objects) {}

  FileStatus Read() {
    auto* a = objects_.FindAs<Arrangement>(in_.Varint(), ObjectType::Arrangement);
    if (a == nullptr) return in_.Fail();
    ReadSettings(*a);
    if (version_ >= kOldSnapshotVersion && version_ < kSnapshotsVersion) ReadOldSnapshot(*a);
    if (version_ >= kSnapshotsVersion) ReadSnapshots(*a);
    if (version_ >= kTagsVersion) ReadTags(*a);
    const std::uint32_t focus = version_ >= kFocusVersion ? in_.Varint() : 0;
    ReadTracks(*a, focus);
    return in_.Status();
  }

 private:
  void ReadSettings(Arrangement& a) {
    const std::uint8_t flags = in_.Byte();
    a.SetTickBased(token_, flags & 1);
    a.SetLoopEnabled(token_, flags & 2);
    a.SetPunchInEnabled(token_, flags & 4);
    a.SetPunchOutEnabled(token_, flags & 8);
    a.SetSampleRate(token_, static_cast<std::int32_t>(in_.Varint()));
    const auto loopStart = ReadPosition(in_);
    const auto loopEnd = ReadPosition(in_);
    a.SetLoopRange(token_, loopStart, loopEnd);
    a.SetPunchStart(token_, ReadPosition(in_));
    a.SetPunchEnd(token_, ReadPosition(in_));
    a.SetMonoPanLaw(token_, in_.SignedVarint());
    if (version_ >= kMeterVersion) {
      a.SetRmsMeterScale(token_, static_cast<int>(in_.Varint()));
      a.SetRmsMeterWindow(token_, static_cast<int>(in_.Varint()));
    }
    if (version_ >= kInputMapsVersion) {
      a.SetAutoMidiInputMap(token_, objects_.Find(in_.Varint(), TypeMask::Of(ObjectType::DeviceMap)));
      a.SetAutoAudioInputMap(token_, objects_.Find(in_.Varint(), TypeMask::Of(ObjectType::DeviceMap)));
    }
  }

  void ReadOldSnapshot(Arrangement& a) {
    ZoomSnapshot first = a.Snapshots().entries[0];
    first.first = static_cast<std::int64_t>(in_.Varint64());
    first.second = static_cast<std::int64_t>(in_.Varint64());
    in_.SkipVarints(3);
    if (a.Snapshots().count > 0) a.SetSnapshot(0, first);
  }

  void ReadSnapshots(Arrangement& a) {
    a.SetDefaultTrackHeight(token_, in_.FloatLittleEndian());
    a.SetDefaultParameterTrackHeight(token_, in_.FloatLittleEndian());
    const std::uint64_t count = in_.Varint64();
    ResizeSnapshots(a, static_cast<int>(std::min<std::uint64_t>(count, kMaxZoomSnapshots)));
    // Entries beyond the model's limit are read over.
    for (std::uint64_t i = 0; i < count && !in_.Failed(); ++i) {
      ZoomSnapshot s;
      s.word = version_ >= kSnapshotWordVersion ? in_.Byte() : kOldSnapshotWord;
      s.first = static_cast<std::int64_t>(in_.Varint64());
      s.second = static_cast<std::int64_t>(in_.Varint64());
      s.third = static_cast<std::int32_t>(in_.Varint());
      s.fourth = static_cast<std::int32_t>(in_.Varint());
      if (i < kMaxZoomSnapshots && !in_.Failed()) a.SetSnapshot(static_cast<int>(i), s);
    }
  }

  void ReadTags(Arrangement& a) {
    const std::uint64_t count = in_.Varint64();
    a.SetTagCount(token_, static_cast<int>(std::min<std::uint64_t>(count, kMaxTags)));
    for (std::uint64_t i = 0; i < count && !in_.Failed(); ++i) {
      const std::uint16_t word = in_.U16BigEndian();
      std::wstring name = in_.Text();
      if (i < kMaxTags && !in_.Failed()) a.SetTagDefinition(token_, static_cast<int>(i), TagFromWord(word, std::move(name)));
    }
  }

  void ReadTracks(Arrangement& a, std::uint32_t focus) {
    const std::uint64_t count = in_.Varint64();
    a.SetRebuildsSuspended(true);
    for (std::uint64_t i = 0; i < count && !in_.Failed(); ++i) {
      Track* track = ReadTrackRecord(in_, token_, version_, objects_);
      if (track == nullptr) break;
      a.AddTrack(token_, track, nullptr);
      if (i == focus) a.SetFocusTrack(token_, track);
    }
    a.SetRebuildsSuspended(false);
    a.RebuildTrackStructure(token_);
  }

  ChunkReader& in_;
  LockToken& token_;
  const unsigned version_;
  const ObjectTable& objects_;
};

}  // namespace

FileStatus ReadArrangementChunk(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects) {
  FileStatus status = kFileOk;
  while (status >= 0 && in.HasMore()) status = ArrangementRecordReader(in, token, version, objects).Read();
  return status;
}
