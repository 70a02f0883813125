#pragma once
// The base of every project item: a node of an ordered tree that keeps
// per-node summaries (descendant count, mask of the types below), a name, a
// note, a layout position, a modified flag and seven signals.
//
// Mutators take the caller's LockToken (exclusive hold); finds and getters
// need at least a shared hold.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/lists/intrusive_list.h"
#include "core/signals/signal.h"
#include "model/objects/object_type.h"

class Bitmap;
class Sequence;
class Sound;

struct SiblingTag;

// The sibling node links the object into its parent's child list.
class DatabaseObject : public RefTarget, public CountedListNode<SiblingTag> {
 public:
  using ChildList = CountedIntrusiveList<DatabaseObject, SiblingTag>;

  DatabaseObject();
  DatabaseObject(const DatabaseObject& source);
  DatabaseObject& operator=(const DatabaseObject&) = delete;

  // Destroy: unlinks the children without destroying them. Deletion of a
  // subtree goes through Delete, which runs OnDelete first.
  virtual ~DatabaseObject();
  // Called once on an object about to be destroyed, after it was detached.
  virtual void OnDelete(LockToken& token, DatabaseObject* projectRoot);
  // The icon of the object's kind for a variant; the skin provides them.
  virtual const Bitmap* GetIcon(int variant) const { return nullptr; }
  // After a tree copy, points the object's references at the copies.
  virtual void RelinkAfterCopy(LockToken& token) {}

  // Tree.
  bool AttachChild(LockToken& token, DatabaseObject& parent, DatabaseObject* before);
  void Detach(LockToken& token);
  void Delete(LockToken& token);
  void Dissolve(LockToken& token);
  void DissolveAndPrune(LockToken& token);
  void DeleteAndPrune(LockToken& token);

  // Getters.
  ObjectType GetType() const noexcept { return type_; }
  bool IsSequence() const noexcept { return type_ == ObjectType::Sequence; }
  std::int32_t GetId() const noexcept { return id_; }
  DatabaseObject* GetParent() const noexcept { return parent_; }
  DatabaseObject* GetFirstChild() const noexcept { return children_.First(); }
  DatabaseObject* GetLastChild() const noexcept { return children_.Last(); }
  DatabaseObject* NextSibling() const noexcept;
  DatabaseObject* PreviousSibling() const noexcept;
  std::int32_t GetChildCount() const noexcept { return static_cast<std::int32_t>(children_.Count()); }
  std::int32_t GetDescendantCount() const noexcept { return descendantCount_; }
  TypeMask GetTypeMask() const noexcept { return typeMask_; }
  TypeMask GetTypeMaskWithSelf() const noexcept { return TypeMask::Of(type_) | typeMask_; }
  const std::wstring& GetName() const noexcept { return name_; }
  const std::wstring& GetNote() const noexcept { return note_; }
  bool IsModified() const noexcept { return modified_; }
  bool IsContentDirty() const noexcept { return contentDirty_; }
  bool IsMissing() const noexcept { return missing_.load(std::memory_order_relaxed); }
  bool LaysOutChildren() const noexcept { return laysOutChildren_; }
  std::int32_t GetLayoutX() const noexcept { return layoutX_; }
  std::int32_t GetLayoutY() const noexcept { return layoutY_; }
  bool IsActive() const noexcept { return active_; }
  std::uint32_t GetActivityTime() const noexcept { return activityTime_; }
  // The object itself when it is a project; null otherwise.
  DatabaseObject* AsProject() noexcept { return type_ == ObjectType::Project ? this : nullptr; }
  // The nearest Project among the object and its ancestors.
  DatabaseObject* GetProject() noexcept;

  // Number of events that name this object as their source or parameter.
  std::int32_t GetUseCount() const noexcept { return useCount_; }
  void AddUse() noexcept { ++useCount_; }
  void DropUse() noexcept { --useCount_; }

  // Copy and file bookkeeping of the copy and file code.
  DatabaseObject* copyLink = nullptr;
  std::int32_t copyStamp = 0;
  std::int32_t fileIndex = 0;

  // Finding (pre-order; a subtree is entered only when its mask holds the type).
  DatabaseObject* FindFirst(ObjectType type) const;
  static DatabaseObject* FindNext(const DatabaseObject* root, const DatabaseObject* current);
  DatabaseObject* FindNextSameType(const DatabaseObject* root) const { return FindNext(root, this); }
  DatabaseObject* FindLast(ObjectType type) const;
  DatabaseObject* FindFirstArrangement() const { return FindFirst(ObjectType::Arrangement); }
  DatabaseObject* FindFirstSound() const { return FindFirst(ObjectType::Sound); }
  DatabaseObject* FindFirstDeviceMap() const { return FindFirst(ObjectType::DeviceMap); }
  static DatabaseObject* NextInPreOrder(const DatabaseObject* root, const DatabaseObject* current);
  static DatabaseObject* PreviousInPreOrder(const DatabaseObject* root, const DatabaseObject* current);
  DatabaseObject* FindFirstChildFolder() const;
  DatabaseObject* FindNextSiblingOfType(const DatabaseObject* child) const;
  DatabaseObject* FindEnclosingDeviceDefinition() const;
  DatabaseObject* FindById(std::int32_t id, ObjectType type);
  Sequence* FindSequenceById(std::int32_t id);
  DatabaseObject* FindSoundById(std::int32_t id) { return FindById(id, ObjectType::Sound); }
  // The first descendant sound whose file path is exactly `path`.
  Sound* FindSoundByFilePath(const std::wstring& path) const;
  DatabaseObject* FindDeviceMapById(std::int32_t id) { return FindById(id, ObjectType::DeviceMap); }
  DatabaseObject* FindPresetById(std::int32_t id) { return FindById(id, ObjectType::Preset); }
  DatabaseObject* FindParameterById(std::int32_t id) { return FindById(id, ObjectType::Parameter); }

  // Names and flags.
  void SetName(LockToken& token, const std::wstring& name);
  void SetNote(LockToken& token, const std::wstring& text);
  void MakeUniqueName(LockToken& token, int index, bool useFirstDigits);
  void MarkModified(LockToken& token, bool on);
  void SetLayoutPosition(LockToken& token, std::int32_t x, std::int32_t y);
  void SetLaysOutChildren(bool on) noexcept { laysOutChildren_ = on; }
  void MarkActive();
  // The activity was shown; the flag waits for the next MarkActive.
  void ClearActive() noexcept { active_ = false; }

  // Per-view display state; a view is known by its address.
  bool SetExpanded(const void* view, bool on);
  bool SetSelected(LockToken& token, const void* view, bool on);
  bool IsExpanded(const void* view) const;
  bool IsSelected(const void* view) const;
  // Removes the view's record (when the view goes away).
  void ForgetView(const void* view);
  static DatabaseObject* NextVisible(const DatabaseObject* root, const void* view,
                                     const DatabaseObject* current, TypeMask typeMask);

  // The seven signals, in their order.
  Signal Changed;
  Signal NameChanged;
  Signal Detached;
  Signal SubtreeChanged;
  Signal ModifiedChanged;
  Signal LayoutChanged;
  Signal Activity;

 protected:
  void SetType(ObjectType type) noexcept { type_ = type; }
  void SetContentDirty(bool on) noexcept { contentDirty_ = on; }
  void SetMissing(bool on) noexcept { missing_.store(on, std::memory_order_relaxed); }
  // Sets the name without the setter's flags and signals (constructors).
  void InitName(std::wstring name) { name_ = std::move(name); }
  void ClearViewStates() { viewStates_.clear(); }

 private:
  struct ViewState {
    const void* view;
    bool expanded;
    bool selected;
  };
  ViewState* FindViewState(const void* view);
  bool SetViewFlag(const void* view, bool on, bool ViewState::*flag);
  const ViewState* FindViewState(const void* view) const;
  static DatabaseObject* StepPruned(const DatabaseObject* root, const DatabaseObject* at, TypeMask wanted);
  static DatabaseObject* DeepestLast(DatabaseObject* object);
  static DatabaseObject* FindMatching(const DatabaseObject* root, const DatabaseObject* from, ObjectType type,
                                      bool skipFrom);
  void EmitSubtreeChangedUpwards();

  DatabaseObject* parent_ = nullptr;
  ChildList children_;
  std::int32_t descendantCount_ = 0;
  TypeMask typeMask_;
  std::int32_t useCount_ = 0;
  std::int32_t id_;
  bool modified_ = false;
  bool contentDirty_ = false;
  // Also set by the sample cache's worker, which holds the project lock
  // shared only, when a sound's file cannot be read for its overview.
  std::atomic<bool> missing_{false};
  bool laysOutChildren_ = false;
  std::int32_t layoutX_ = -1;
  std::int32_t layoutY_ = -1;
  std::vector<ViewState> viewStates_;
  bool active_ = false;
  std::uint32_t activityTime_ = 0;
  ObjectType type_ = ObjectType::None;
  std::wstring name_;
  std::wstring note_;
};

// The next object id: a process-wide counter that skips 0. Exposed for tests.
std::int32_t NextObjectId();
void SetNextObjectIdForTest(std::int32_t next);

// The name with the number index + 1 put in its '#'-number, or in its first
// digit run when useFirstDigits is set; unchanged when there is neither.
std::wstring NumberedName(const std::wstring& name, int index, bool useFirstDigits);
