// The soun chunk: one record per Sound with its loop and punch settings
// and its file path, relative to the folder of the project file when it
// lies inside it. Reading opens each sound file unless its path is one that a project
// load must not open.

#include <algorithm>

#include "core/files/path_utils.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "storage/databases/waveform_cache.h"
#include "storage/projectfile/position_field.h"
#include "storage/projectfile/project_file.h"
#include "storage/projectfile/sound_path_policy.h"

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
  // The overviews of all the sounds are looked up together.
  const WaveformCache::LoadBatch overviews(token);
  while (in.HasMore()) {
    auto* sound = objects_.FindAs<Sound>(in.Varint64(), ObjectType::Sound);
    if (sound == nullptr) return kFileCorrupt;
    const std::uint8_t flags = in.Byte();
    const auto loopStart = ReadPosition(in);
    const auto loopEnd = ReadPosition(in);
    const auto punchStart = ReadPosition(in);
    const auto punchEnd = ReadPosition(in);
    std::wstring path = in.Text();
    if (in.Failed()) return kFileCorrupt;
    sound->SetLoopEnabled(token, (flags & kLoop) != 0);
    sound->SetPunchInEnabled(token, (flags & kPunchIn) != 0);
    sound->SetPunchOutEnabled(token, (flags & kPunchOut) != 0);
    sound->SetLoopRange(token, loopStart, loopEnd);
    sound->SetPunchStart(token, punchStart);
    sound->SetPunchEnd(token, punchEnd);
    if (read_.project != nullptr) path = MakeAbsolutePath(read_.project->GetFolderPath(), path);
    sound->SetFilePath(token, path);
    sound->MarkModified(token, false);
    if (path.empty()) continue;
    if (MayOpenSoundPath(path, Path())) {
      sound->LoadFile(token);  // a file that cannot be opened leaves the sound missing
    } else {
      sound->MarkFileMissing();
      report_.refusedSoundPaths.push_back(path);
    }
  }
  return in.Status();
}
