#pragma once
// What an internal drag carries (project objects, or files with their
// kinds) and the start of the drag with its image and text. The
// application owns the one instance; drop targets read the carried objects
// and files while a drag passes over them. The moving image, the target
// search and the drop belong to the drag image.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/geometry/rect.h"
#include "gui/views/selected_object_entry.h"
#include "gui/windows/drag_image.h"

class SkinBitmaps;
class WidgetWindow;
class Widget;

enum DraggedFileKind : std::int32_t {
  kDraggedOther = -1,
  kDraggedProject = 0,
  kDraggedFolder = 1,
  kDraggedMidiFile = 2,
  kDraggedSoundFile = 4,
};

class DragHelper {
 public:
  static constexpr Point kImageOffset{-13, 9};

  using Starter = std::function<void(const DragStartRequest&)>;
  // Shows the prepared drag image at once and feeds it a mouse move.
  using ImmediateShower = std::function<void(WidgetWindow*)>;

  void Clear();

  // One object with its children, its name and icon, moving.
  void BeginObjectDrag(DatabaseObject* object, Widget* source, Point point);
  // As BeginObjectDrag in the window from (0, 0), the image shown at once.
  void BeginObjectDragNow(DatabaseObject* object, WidgetWindow* window);
  // Nothing for an empty list; one entry as BeginObjectDrag.
  void BeginObjectListDrag(const std::vector<const SelectedObjectEntry*>& list, Widget* source, Point point);
  // Forgets the objects of an earlier object drag first.
  void AddFile(const std::wstring& path, std::int32_t kind);
  void BeginFileDrag(WidgetWindow* window, std::int32_t allowedEffects, Point start);

  const std::vector<std::unique_ptr<SelectedObjectEntry>>& Objects() const { return objects_; }
  const std::vector<std::wstring>& Files() const { return files_; }
  const std::vector<std::int32_t>& FileKinds() const { return kinds_; }
  std::int32_t FolderCount() const { return folderCount_; }

  // Hand the request to the process's drag image unless set (tests
  // record them).
  Starter starter;
  ImmediateShower showNow;
  // Icons of the skin, when loaded.
  SkinBitmaps* skin = nullptr;

 private:
  void AddObject(DatabaseObject* object, bool withChildren);
  void StartSingleObject(DatabaseObject* object, WidgetWindow* window, Point start);
  void Start(DragStartRequest request);

  std::vector<std::unique_ptr<SelectedObjectEntry>> objects_;
  std::vector<std::wstring> files_;
  std::vector<std::int32_t> kinds_;
  std::int32_t folderCount_ = 0;
};

// The text of a drag of several files: "3 files", "2 folders" or
// "3 files & 2 folders".
std::wstring FileDragText(std::size_t fileCount, std::size_t folderCount);
