// The soun chunk: one record per Sound with its loop and punch settings
// and its file path, relative to the folder of the project file when it
// lies inside it. Reading opens each sound file unless its path is one that a project
// load must not open; the files are read ahead on other threads.

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "storage/databases/waveform_cache.h"
#include "storage/projectfile/position_field.h"
#include "storage/projectfile/project_file.h"
#include "storage/projectfile/sound_path_policy.h"
#include "storage/soundfiles/sound_file_prefetch.h"

namespace {

constexpr std::uint8_t kLoop = 0x01;
constexpr std::uint8_t kPunchIn = 0x02;
constexpr std::uint8_t kPunchOut = 0x04;

std::uint64_t PositionField(std::int64_t position) { return static_cast<std::uint64_t>(std::max<std::int64_t>(position, 0)); }

}  // namespace

FileStatus ProjectFile::WriteSounds(LockToken&, DatabaseObject& root) {
  const std::wstring folder = RelativePathBase(root);
  for (DatabaseObject* o = root.FindFirst(ObjectType::Sound); o != nullptr && Succeeded(out_.Status());
       o = DatabaseObject::FindNext(&root, o)) {
    const auto& sound = static_cast<const Sound&>(*o);
    out_.Varint(objects_.IndexOf(o));
    out_.Byte(static_cast<std::uint8_t>((sound.IsLoopEnabled() ? kLoop : 0) | (sound.IsPunchInEnabled() ? kPunchIn : 0) |
                                        (sound.IsPunchOutEnabled() ? kPunchOut : 0)));
    out_.Varint(PositionField(sound.GetLoopStart()));
    out_.Varint(PositionField(sound.GetLoopEnd()));
    out_.Varint(PositionField(sound.GetPunchStart()));
    out_.Varint(PositionField(sound.GetPunchEnd()));
    out_.Text(folder.empty() ? sound.GetFilePath() : MakeRelativePath(folder, sound.GetFilePath()));
  }
  return out_.Status();
}

FileStatus ProjectFile::ReadSounds(ChunkReader& in) {
  LockToken& token = *read_.token;
  struct Record {
    Sound* sound;
    std::uint8_t flags;
    std::int64_t loopStart, loopEnd, punchStart, punchEnd;
    std::wstring path;
    bool mayOpen;
  };
  std::vector<Record> records;
  std::vector<std::wstring> toOpen;
  while (in.HasMore()) {
    auto* sound = objects_.FindAs<Sound>(in.Varint64(), ObjectType::Sound);
    if (sound == nullptr) return kFileCorrupt;
    Record record{sound, in.Byte(), 0, 0, 0, 0, {}, false};
    record.loopStart = ReadPosition(in);
    record.loopEnd = ReadPosition(in);
    record.punchStart = ReadPosition(in);
    record.punchEnd = ReadPosition(in);
    record.path = in.Text();
    if (in.Failed()) return kFileCorrupt;
    if (read_.project != nullptr) record.path = MakeAbsolutePath(read_.project->GetFolderPath(), record.path);
    record.mayOpen = MayOpenSoundPath(record.path, Path());
    if (!record.path.empty() && record.mayOpen) toOpen.push_back(record.path);
    records.push_back(std::move(record));
  }
  // The files are opened and their headers read on other threads while
  // the sounds are made here, and the overviews of all of them are looked
  // up together.
  // A single file is read here, as without a read-ahead.
  if (toOpen.size() < 2) toOpen.clear();
  const SoundFilePrefetch ahead(toOpen);
  const WaveformCache::LoadBatch overviews(token);
  for (const Record& record : records) {
    Sound* sound = record.sound;
    sound->SetLoopEnabled(token, (record.flags & kLoop) != 0);
    sound->SetPunchInEnabled(token, (record.flags & kPunchIn) != 0);
    sound->SetPunchOutEnabled(token, (record.flags & kPunchOut) != 0);
    sound->SetLoopRange(token, record.loopStart, record.loopEnd);
    sound->SetPunchStart(token, record.punchStart);
    sound->SetPunchEnd(token, record.punchEnd);
    sound->SetFilePath(token, record.path);
    sound->MarkModified(token, false);
    if (record.path.empty()) continue;
    if (record.mayOpen) {
      sound->LoadFile(token);  // a file that cannot be opened leaves the sound missing
    } else {
      sound->MarkFileMissing();
      report_.refusedSoundPaths.push_back(record.path);
    }
  }
  return in.Status();
}
