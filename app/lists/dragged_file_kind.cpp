#include "app/lists/dragged_file_kind.h"

#include "core/files/path_utils.h"
#include "core/text/text_compare.h"
#include "gui/views/drag_helper.h"
#include "model/sounds/sound.h"

namespace {

constexpr std::size_t kShortestKnownName = 5;

}  // namespace

std::int32_t DraggedFileKindOf(const std::wstring& path) {
  const std::wstring name = GetFileNamePart(path);
  if (name.size() < kShortestKnownName) return kDraggedOther;
  if (EndsWithIgnoringCase(name, L".tvk")) return kDraggedProject;
  if (EndsWithIgnoringCase(name, L".mid")) return kDraggedMidiFile;
  if (IsSoundFileName(name)) return kDraggedSoundFile;
  return kDraggedOther;
}
