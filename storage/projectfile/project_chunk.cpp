// The proj chunk: the wallpaper settings of the root Project, with image
// paths relative to the folder of the project file when they lie inside
// it.

#include "core/files/path_utils.h"
#include "model/project/project.h"
#include "storage/projectfile/project_file.h"

namespace {

// Files below this version hold an older text between the two images.
constexpr std::uint16_t kSingleTextBetweenImages = 22;

}  // namespace

FileStatus ProjectFile::WriteProject(LockToken&, DatabaseObject& root) {
  const auto& project = static_cast<const Project&>(root);
  const std::wstring folder = RelativePathBase(root);
  out_.Varint(objects_.IndexOf(&root));
  out_.Byte(project.TintsTimelineImage() ? 1 : 0);
  out_.Byte(project.GetTimelineImageOpacity());
  out_.Text(MakeRelativePath(folder, project.GetWindowImagePath()));
  out_.Text(MakeRelativePath(folder, project.GetTimelineImagePath()));
  return out_.Status();
}

// A chunk that ends between fields leaves the fields after it as they are.
FileStatus ProjectFile::ReadProject(ChunkReader& in) {
  LockToken& token = *read_.token;
  auto* project = objects_.FindAs<Project>(in.Varint64(), ObjectType::Project);
  if (in.Failed() || project == nullptr) return kFileCorrupt;
  const std::wstring& folder = project->GetFolderPath();
  if (in.AtEnd()) return kFileOk;
  const bool tint = (in.Byte() & 1) != 0;
  if (in.AtEnd()) return in.Status();
  const std::uint8_t opacity = in.Byte();
  if (in.AtEnd()) return in.Status();
  const std::wstring window = in.Text();
  if (in.Failed()) return kFileCorrupt;
  project->SetWindowImage(token, MakeAbsolutePath(folder, window));
  if (read_.formatVersion < kSingleTextBetweenImages && !in.AtEnd()) in.SkipText();
  if (in.AtEnd()) return in.Status();
  const std::wstring timeline = in.Text();
  if (in.Failed()) return kFileCorrupt;
  project->SetTimelineImage(token, MakeAbsolutePath(folder, timeline), opacity, tint);
  return kFileOk;
}
