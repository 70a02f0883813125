#pragma once
// The indented tree list of the objects below a subject (usually a project
// or a folder): one row per object, restricted by a type mask and by a hook
// of subclasses, descending only into objects expanded in this view. Which
// objects are expanded and selected is kept per view inside the objects, so
// a list rebuilt from scratch shows the same state. The rows are rebuilt
// when the subject's subtree changes; a small cache holds the drawing data
// of the rows on screen.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "gui/scrolling/drag_auto_scroll.h"
#include "gui/scrolling/list_control.h"
#include "gui/views/object_row_geometry.h"
#include "gui/views/scroll_view.h"
#include "gui/views/selected_object_entry.h"
#include "model/objects/object_type.h"

class DragHelper;
class ObjectListView;
class SkinBitmaps;

// The drawing data of one row on screen; repaints its row when the row's
// object changes its modified flag.
class VisibleRowRecord : public Signal {
 public:
  void Notify() override;

  ObjectListView* owner = nullptr;
  ObjectRef object;
  std::int32_t row = -1;
  bool hasChildren = false;
  std::int32_t depth = 0;
  // Bit k: the ancestor k levels up (bit 0 the object) has a later sibling
  // that is shown, so the tree line goes on below it.
  std::uint32_t lineBits = 0;
};

// The list part: forwards its row notifications to the view.
class ObjectListControl : public ListControl {
 public:
  explicit ObjectListControl(ObjectListView& view) : view_(view) {}
  int OnDragOver(WidgetEvent&, bool, int) override { return 8; }
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip) override;

 protected:
  void OnFocusRowChanged(std::int32_t row) override;
  void OnCurrentRowChanged(std::int32_t row) override;
  void OnRowStateChanged(std::int32_t row, bool selected, bool notify) override;
  void OnScrolled() override;

 private:
  ObjectListView& view_;
};

using SelectedObjectList = std::vector<std::unique_ptr<SelectedObjectEntry>>;

class ObjectListView : public ScrollView {
 public:
  static constexpr std::int8_t kRefreshPriority = 25;
  static constexpr ColorValue kUnselectedRowColor = ThemeColorRef(1);
  static constexpr int kCommandShowStickies = 32802;
  static constexpr int kCommandDragReorder = 32803;
  static constexpr int kCommandGoToProject = 32809;
  static constexpr int kCommandGoToParent = 32810;
  // Drag effects.
  static constexpr int kDropNone = 0;
  static constexpr int kDropMove = 1;
  static constexpr int kDropCopy = 2;
  static constexpr int kDropLink = 4;

  ObjectListView();
  ~ObjectListView() override;

  void SetObject(LockToken& token, DatabaseObject* object) override;
  void ConnectSubjectSignals(LockToken& token, bool becameShown) override;
  void OnSubjectDestroyed() override;
  void OnShown(bool shown) override;
  void OnResized() override;
  // The metrics-changed broadcast: a shown view lays itself out again.
  bool HandleEvent(WidgetEvent& event) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  bool HandleCommand(int commandId) override;
  // x, y in view coordinates; 0 refused, else the effect.
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnDragLeave() override;

  // Hooks for subclasses.
  virtual bool IncludeObject(const LockToken& token, DatabaseObject* object) { return true; }
  virtual std::wstring GetRowText(const LockToken& token, DatabaseObject* object);
  virtual void OnCurrentObjectChanged() {}
  // contentX: the icon's left edge of the row.
  virtual bool OnRowDoubleClick(ObjectRef& object, std::int32_t contentX) { return false; }
  // point in view coordinates.
  virtual bool ShowContextMenu(Point point) { return false; }
  // What the application provides: the stickie-note window of an object,
  // and the import of a dropped file into a project object (by default the
  // program's file-drop handler, given this view; none: nothing happens).
  virtual void OpenNoteWindow(DatabaseObject* object) {}
  virtual void ImportDroppedFile(LockToken& token, DatabaseObject* project, DatabaseObject* target,
                                 const std::wstring& path, bool copy);
  using FileDropHandler = void (*)(LockToken& token, DatabaseObject* project, DatabaseObject* target,
                                   const std::wstring& path, bool copy, const void* view);
  static void SetFileDropHandler(FileDropHandler handler) noexcept;

  // The presses on the list, in list coordinates; false lets the list
  // handle a left press.
  bool OnListLeftDown(WidgetEvent& event);
  bool OnListRightDown(WidgetEvent& event);
  bool OnListRightUp(WidgetEvent& event);
  void PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip);
  void PaintDropIndicator(Painter& painter, const Rect& clip);
  void SetShowStickies(bool on);
  void SetShowParameterStates(bool on);

  void RefreshRows();
  // Expands the ancestors of an object below the subject and makes its row
  // the current one; nothing for other objects.
  void SelectObject(DatabaseObject* object);
  // "Select All Missing Plugins": the subject's children lose their
  // selection here (those not expanded their whole state), then every
  // plug-in device mapping below the subject whose plug-in is missing is
  // selected, with the folders up to the subject expanded.
  void SelectMissingPlugins();
  // The selected rows in order; withChildren unless the object is expanded
  // here and expandedToo is false.
  void GetSelectedObjects(const LockToken& token, SelectedObjectList& out, bool expandedToo);
  // Expands the object, scrolls its content into view on the next refresh.
  void Expand(DatabaseObject* object);
  // Collapses the object; the rows below it lose their selection here.
  void Collapse(DatabaseObject* object);

  std::int32_t RowHeight() const { return list.RowHeight(); }
  const std::vector<std::unique_ptr<VisibleRowRecord>>& RowCache() const { return visibleRows_; }
  DatabaseObject* CurrentObject() const { return static_cast<DatabaseObject*>(currentObject.Get()); }
  void UpdateRowCache();

  std::uint32_t typeMask = 0xFFFFFFFF;
  // The program's list row height (also the width of one tree level) and
  // margin, taken from its list metrics when the view is shown or resized
  // and when the metrics change.
  std::int32_t rowHeightMetric = 16;
  ObjectRef currentObject;
  ObjectRef anchorObject;
  ObjectRef revealObject;
  SignalCallback refreshCallback{this, &ObjectListView::RefreshThunk};
  ObjectListControl list{*this};

  bool showStickies = false;
  bool showParameterStates = false;
  bool dragReorder = false;
  ObjectRef activeObject;
  bool dimActiveMark = false;
  std::unordered_set<std::int32_t> markedIds;
  std::int32_t lastPressSerial = 0;
  std::int32_t lastPressRow = -1;
  bool acceptForeignDrags = false;
  bool acceptFiles = false;
  bool listTargeted = false;
  bool dropIntoRow = false;
  std::int32_t dropRow = -1;
  std::int32_t dragSerial = 0;
  std::int32_t marginMetric = 5;
  // Scrolls the list while a drag it considers rests near its top or
  // bottom edge.
  DragAutoScroll dragScroll;
  // The application's drag helper and skin pictures, and the UI font.
  DragHelper* dragHelper = nullptr;
  SkinBitmaps* skin = nullptr;
  const Font* font = nullptr;

 private:
  friend class ObjectListControl;
  static void RefreshThunk(void* self) { static_cast<ObjectListView*>(self)->RefreshRows(); }
  static void DragScrollThunk(void* self) { static_cast<ObjectListView*>(self)->DragScrollStep(); }
  // Follows the pointer of a drag over the list with the auto-scroll.
  void TrackDragScroll(const WidgetEvent& event);
  void StopDragScroll();
  void DragScrollStep();
  bool IsCandidate(const DatabaseObject* object) const;
  DatabaseObject* FirstCandidateChild(const DatabaseObject* object) const;
  DatabaseObject* NextRowObject(const DatabaseObject* current) const;
  DatabaseObject* RowObject(std::int32_t row) const;
  void ResizeRowCache();
  void AdoptListMetrics();
  void FillRecord(const LockToken& token, VisibleRowRecord& record, std::int32_t row);
  void SetCurrentObject(DatabaseObject* object);
  struct DropPlan;
  DropPlan PlanDrop(const LockToken& token, const WidgetEvent& event, int allowedEffects);
  void Drop(const DropPlan& plan);
  void ShowDropIndicator(bool intoRow, std::int32_t row);
  int FileDropEffect(const WidgetEvent& event, int allowedEffects) const;
  bool OnCheckBoxClick(const LockToken& token, DatabaseObject* object, Point point, std::int32_t top);
  void StartObjectDrag(DatabaseObject* object, std::int32_t row, Point point);
  // The list's current row moves to `row`, selected alone.
  void MoveCurrentRow(std::int32_t row);
  void GoToSubject(DatabaseObject* object);
  PixelSize ExpanderSize() const;
  std::int32_t CheckWidth() const;
  // The parts of a row at that top and depth in the list's row area.
  ObjectRowGeometry RowGeometryAt(std::int32_t top, std::int32_t depth) const;

  std::vector<std::unique_ptr<VisibleRowRecord>> visibleRows_;
  bool refreshing_ = false;
  SignalCallback dragScrollTick_{this, &ObjectListView::DragScrollThunk};
};
