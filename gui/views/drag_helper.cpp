#include "gui/views/drag_helper.h"

#include "core/files/path_utils.h"
#include "core/project_lock.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_window.h"
#include "gui/windows/drag_image.h"

namespace {
const wchar_t kObjectsWord[] = L"objects";
const wchar_t kFileWord[] = L"file";
const wchar_t kFilesWord[] = L"files";
const wchar_t kFolderWord[] = L"folder";
const wchar_t kFoldersWord[] = L"folders";

std::wstring CountedWords(std::size_t count, const wchar_t* word) { return std::to_wstring(count) + L" " + word; }

WidgetWindow* WindowOfWidget(Widget* source) {
  return source != nullptr ? source->Window() : nullptr;
}
}  // namespace

std::wstring FileDragText(std::size_t fileCount, std::size_t folderCount) {
  if (fileCount == 0) return CountedWords(folderCount, kFoldersWord);
  if (folderCount == 0) return CountedWords(fileCount, kFilesWord);
  return CountedWords(fileCount, fileCount == 1 ? kFileWord : kFilesWord) + L" & " +
         CountedWords(folderCount, folderCount == 1 ? kFolderWord : kFoldersWord);
}

void DragHelper::Clear() {
  objects_.clear();
  files_.clear();
  kinds_.clear();
  folderCount_ = 0;
}

void DragHelper::AddObject(DatabaseObject* object, bool withChildren) {
  auto entry = std::make_unique<SelectedObjectEntry>();
  entry->object.Set(object);
  entry->withChildren = withChildren;
  objects_.push_back(std::move(entry));
}

void DragHelper::Start(DragStartRequest request) {
  request.imageOffset = kImageOffset;
  if (starter)
    starter(request);
  else if (DragImage* drag = CurrentDragImage())
    drag->Begin(request);
}

void DragHelper::StartSingleObject(DatabaseObject* object, WidgetWindow* window, Point start) {
  DragStartRequest request;
  request.window = window;
  request.text = object->GetName();
  request.image = object->GetIcon(0);
  request.allowedEffects = kDragMove;
  request.start = start;
  Start(std::move(request));
}

void DragHelper::BeginObjectDrag(DatabaseObject* object, Widget* source, Point point) {
  Clear();
  if (object == nullptr) return;
  AddObject(object, true);
  const Point origin = source != nullptr ? source->AbsolutePosition() : Point{};
  StartSingleObject(object, WindowOfWidget(source), {origin.x + point.x, origin.y + point.y});
}

void DragHelper::BeginObjectDragNow(DatabaseObject* object, WidgetWindow* window) {
  Clear();
  if (object == nullptr) return;
  AddObject(object, true);
  StartSingleObject(object, window, {0, 0});
  if (showNow)
    showNow(window);
  else if (DragImage* drag = CurrentDragImage())
    drag->StartNow(window);
}

void DragHelper::BeginObjectListDrag(const std::vector<const SelectedObjectEntry*>& list, Widget* source,
                                     Point point) {
  Clear();
  for (const SelectedObjectEntry* entry : list) AddObject(entry->Get(), entry->withChildren);
  if (objects_.empty()) return;
  const Point origin = source != nullptr ? source->AbsolutePosition() : Point{};
  const Point start{origin.x + point.x, origin.y + point.y};
  if (objects_.size() == 1) {
    if (DatabaseObject* object = objects_.front()->Get()) StartSingleObject(object, WindowOfWidget(source), start);
    return;
  }
  DragStartRequest request;
  request.window = WindowOfWidget(source);
  request.text = CountedWords(objects_.size(), kObjectsWord);
  request.image = skin != nullptr ? &skin->ObjectIcon(0, 0) : nullptr;
  request.allowedEffects = kDragMove;
  request.start = start;
  Start(std::move(request));
}

void DragHelper::AddFile(const std::wstring& path, std::int32_t kind) {
  if (!objects_.empty()) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Clear();
  }
  files_.push_back(path);
  kinds_.push_back(kind);
  if (kind == kDraggedFolder) ++folderCount_;
}

void DragHelper::BeginFileDrag(WidgetWindow* window, std::int32_t allowedEffects, Point start) {
  if (files_.empty()) return;
  DragStartRequest request;
  request.window = window;
  request.allowedEffects = allowedEffects;
  request.start = start;
  if (files_.size() == 1) {
    request.text = GetFileNamePart(files_.front());
    request.image = skin != nullptr ? skin->Get(kinds_.front(), 0) : nullptr;
  } else {
    const auto folders = static_cast<std::size_t>(folderCount_);
    request.text = FileDragText(files_.size() - folders, folders);
  }
  Start(std::move(request));
}
