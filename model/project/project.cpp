/*
 * Keeps a project's file path and image settings, whose setters mark the project modified on a
 * change and then emit signals for the views. SetFilePath also derives the folder and the name
 * from the path. The image setters emit even when nothing changed, whereas SetNoteUnseen then
 * stays silent and does not mark the project modified.
 */
#include "model/project/project.h"

#include <algorithm>

#include "core/files/path_utils.h"
#include "core/text/date_time.h"
#include "core/text/text_compare.h"
#include "model/objects/model_signals.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/objects/object_icon.h"

namespace {
constexpr std::wstring_view kProjectExtension = L".tvk";
constexpr std::wstring_view kCreationPrefix = L"Project created:";
}  // namespace

Project::Project() {
  SetType(ObjectType::Project);
  InitName(GetText(text_id::text_project_newproject));
}

// The copy starts with noteUnseen_ at its default, false, whatever the source had.
Project::Project(const Project& source)
    : DatabaseObject(source),
      filePath_(source.filePath_),
      folderPath_(source.folderPath_),
      windowImagePath_(source.windowImagePath_),
      timelineImagePath_(source.timelineImagePath_),
      timelineOpacity_(source.timelineOpacity_),
      timelineTint_(source.timelineTint_) {}

void Project::OnDelete(LockToken& token, DatabaseObject* projectRoot) {
  ReleaseRefs();
  DatabaseObject::OnDelete(token, projectRoot);
}

void Project::SetFilePath(LockToken& token, const std::wstring& path) {
  if (path == filePath_) return;
  const bool wasEmpty = filePath_.empty();
  filePath_ = path;
  folderPath_ = GetDirectoryPart(path);
  if (!path.empty()) {
    std::wstring name = GetFileNamePart(path);
    // The ending is matched in any case: "Song.TVK" names the project "Song", while "Song.bak"
    // stays whole.
    if (EndsWithIgnoringCase(name, kProjectExtension)) name.resize(name.size() - kProjectExtension.size());
    SetName(token, name);
  }
  MarkModified(token, true);
  // Emitted here only when the path turns from empty to set or back, not when one file path
  // replaces another.
  if (wasEmpty != path.empty()) ModifiedChanged.Emit();  // saved / never saved
  ModelSignals::Emit(&ModelSignals::MediaPathChanged);
}

// Replaces an earlier creation line instead of adding a second. If the old line is followed by a
// blank line and "Hello", rest becomes "Hello" and goes under the new line, so repeated stamping
// does not lengthen the note.
void Project::StampCreationNote(LockToken& token) {
  const std::wstring& note = GetNote();
  std::wstring rest = note;
  if (note.size() >= kCreationPrefix.size() &&
      EqualsIgnoringCase(std::wstring_view(note).substr(0, kCreationPrefix.size()), kCreationPrefix)) {
    // Drop the old creation line and the line breaks after it.
    std::size_t at = note.find(L'\r', kCreationPrefix.size());
    // With no carriage return after the prefix the whole note counts as the creation line, and
    // rest becomes empty.
    if (at == std::wstring::npos) at = note.size();
    while (at < note.size() && (note[at] == L'\r' || note[at] == L'\n')) ++at;
    rest = note.substr(at);
  }
  std::wstring stamped = std::wstring(kCreationPrefix) + L" " + FormatDateTime(CurrentFileTime()) + L"\r\n";
  if (!rest.empty()) stamped += L"\r\n" + rest;
  SetNote(token, stamped);
}

void Project::SetWindowImage(LockToken& token, const std::wstring& path) {
  if (path != windowImagePath_) {
    windowImagePath_ = path;
    MarkModified(token, true);
  }
  LayoutChanged.Emit();
  ModelSignals::Emit(&ModelSignals::MediaPathChanged);
}

void Project::SetTimelineImage(LockToken& token, const std::wstring& path, std::uint8_t opacity, bool tint) {
  // Capped before the comparison, so that 150 on a stored 100 counts as no change.
  opacity = std::min<std::uint8_t>(opacity, 100);
  if (path != timelineImagePath_ || opacity != timelineOpacity_ || tint != timelineTint_) {
    timelineImagePath_ = path;
    timelineOpacity_ = opacity;
    timelineTint_ = tint;
    MarkModified(token, true);
  }
  // Also with unchanged values: the timeline colour may have changed.
  RebuildTimelineImage();
  ModelSignals::Emit(&ModelSignals::MediaPathChanged);
}

void Project::RebuildTimelineImage() { LayoutChanged.Emit(); }

void Project::SetNoteUnseen(bool on) {
  if (on == noteUnseen_) return;
  noteUnseen_ = on;
  ModifiedChanged.Emit();
}

const Bitmap* Project::GetIcon(int variant) const {
  return ObjectIconBitmap(IsModified() ? ObjectIcon::ModifiedProject : ObjectIcon::Project, variant);
}
