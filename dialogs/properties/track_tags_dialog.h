#pragma once
// Track Tags (windows tree): an arrangement's list of at most 32 tags,
// each with a name and two options, and which tracks carry the selected
// tag. Adding, inserting, copying, deleting and moving a tag renumber
// every track's mask; OK records the whole edit as one "Edit track tags"
// step, also when nothing changed. Cancel leaves the arrangement as it was.

#include <functional>
#include <vector>

#include "core/refs/object_ref.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/property_dialog.h"
#include "dialogs/properties/tag_masks.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/check_list_control.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/list_box_control.h"
#include "model/arrangement/arrangement.h"

// The tracks of the dialog, each checked, unchecked or included for the
// selected tag; a user's toggle reaches the dialog.
using TagTrackList = ToggleReportingCheckList;

class TrackTagsDialog : public PropertyDialog, public ClassPosition<TrackTagsDialog> {
 public:
  static constexpr int kResourceId = 1072;
  static constexpr int kTagListId = 2809;
  static constexpr int kAddId = 2800;
  static constexpr int kInsertId = 2805;
  static constexpr int kCopyId = 2802;
  static constexpr int kDeleteId = 2803;
  static constexpr int kMoveUpId = 2807;
  static constexpr int kMoveDownId = 2806;
  static constexpr int kNameId = 2808;
  static constexpr int kExclusiveId = 2804;
  static constexpr int kIncludeChildrenId = 2801;
  static constexpr int kTrackListId = 2810;

  // Under the project lock. startFocus names the tag selected at first
  // (and then the name field has the focus).
  explicit TrackTagsDialog(Arrangement& arrangement);
  ~TrackTagsDialog() override;

  void OnControlEvent(int controlId, WidgetEvent& event) override;
  void OnEndDialog(int result) override;

  // Shows the limit message in place of the message box when set.
  std::function<void(const std::wstring& text)> showLimit;
  const std::vector<TaggedTrackRow>& TrackRows() const { return tracks_; }

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int /*index*/) override { return &name_; }

 private:
  Arrangement* EditedArrangement() const;
  int SelectedTag() const;
  void FillTagList(int select);
  void CommitTagName();
  void ShowSelectedTag();
  void RefreshTrackStates();
  void ToggleTrack(int row);
  void RenumberMasks(std::uint32_t (*renumber)(std::uint32_t, int), int at);
  void NewTag(int command);
  void DeleteTag();
  void MoveTag(int by);

  ObjectRef arrangement_;
  std::vector<TagDefinition> tags_;
  std::vector<TaggedTrackRow> tracks_;
  ListBoxControl tagList_;
  EditControl name_;
  CheckBoxControl exclusive_;
  CheckBoxControl includeChildren_;
  TagTrackList trackList_;
};
