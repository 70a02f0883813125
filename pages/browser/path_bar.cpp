/*
 * Works out the clickable ancestors in the shown folder's path. The functions share one walk
 * upwards, StepUp, so an index into the measured widths and a count of levels stay in step:
 * segment 0 is the parent, which AncestorFolderPath reaches with one level.
 */
#include "pages/browser/path_bar.h"

#include "pages/browser/file_entry.h"

namespace {

// One level up, or empty where the walk ends.
std::wstring StepUp(const std::wstring& path) {
  // A path that is its own parent would keep the callers' loops running for ever, so it ends the
  // walk like a top-level folder.
  if (IsTopLevelFolderPath(path)) return {};
  std::wstring parent = ParentFolderPath(path);
  return parent == path ? std::wstring() : parent;
}

}  // namespace

std::vector<std::int32_t> MeasurePathBar(const std::wstring& shown, std::int32_t textOffset,
                                         const std::function<std::int32_t(std::wstring_view)>& textWidth) {
  std::vector<std::int32_t> widths;
  for (std::wstring path = StepUp(shown); !path.empty(); path = StepUp(path))
    widths.push_back((textWidth ? textWidth(path) : 0) + textOffset);
  return widths;
}

std::int32_t PathBarSegmentAt(const std::vector<std::int32_t>& widths, std::int32_t x) {
  // Widths shrink towards the top-level folder, so the count of those past x gives the farthest
  // one: with 90, 60, 30 and x = 50 two reach, giving index 1.
  std::int32_t reaching = 0;
  for (std::int32_t width : widths)
    if (width > x) ++reaching;
  return reaching - 1;
}

std::wstring AncestorFolderPath(const std::wstring& shown, std::int32_t levels) {
  std::wstring path = shown;
  for (std::int32_t i = 0; i < levels; ++i) {
    std::wstring up = StepUp(path);
    if (up.empty()) break;
    path = std::move(up);
  }
  return path;
}
