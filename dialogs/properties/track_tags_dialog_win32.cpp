/*
 * Edits an arrangement's tags on working copies: tags_ holds the definitions and tracks_ one mask
 * per listed track, where bit n means the track carries tag n. Every change to the order of tags_
 * must therefore be matched in the masks. After such a change the tag list is refilled and the
 * fields and track checks are shown again for the selected tag. Store compares the copies with the
 * arrangement and hands the difference over as a single action.
 */
#include "dialogs/properties/track_tags_dialog.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "actions/properties/edit_track_tags_action.h"
#include "dialogs/properties/property_fields.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/message_dialog.h"
#include "model/tracks/track.h"

namespace {

constexpr wchar_t kNewTagName[] = L"New tag";

// Effect tracks stand for their chain and are not listed; their child
// tracks keep their depth.
bool IsEffectTrack(const Track& track) { return track.GetChainChild() != nullptr; }

std::wstring TrackRowText(const Track& track, int depth) {
  std::wstring text;
  // One bullet per level: depth 2 gives two before the name.
  for (int i = 0; i < depth; ++i) text += L"\u2022 ";
  text += track.GetDisplayName();
  if (track.CanHaveChildTracks()) text += L" (Group)";
  return text;
}

// Walks the tree depth first, adding to rows and list together so that a list index is also an
// index into tracks_. The parent passed in is not listed itself.
void ListTracks(const Track& parent, int depth, std::vector<TaggedTrackRow>& rows, TagTrackList& list) {
  for (const Track* t = parent.FirstChild(); t != nullptr; t = parent.NextChild(t)) {
    if (IsEffectTrack(*t)) {
      // The depth is not raised here, so children of the unlisted effect track line up with its
      // siblings.
      ListTracks(*t, depth, rows, list);
      continue;
    }
    rows.push_back({static_cast<int>(t->GetId()), t->Properties().tags, depth, t->IsParameterTrack()});
    list.InsertItem(TrackRowText(*t, depth), kTagOff);
    ListTracks(*t, depth + 1, rows, list);
  }
}

// Searches the whole tree below the parent, effect tracks included, and returns null when the id
// is not there.
Track* FindTrack(const Track& parent, std::uint32_t id) {
  for (Track* t = parent.FirstChild(); t != nullptr; t = parent.NextChild(t)) {
    if (t->GetId() == id) return t;
    if (Track* found = FindTrack(*t, id)) return found;
  }
  return nullptr;
}

}  // namespace

TrackTagsDialog::TrackTagsDialog(Arrangement& arrangement) : PropertyDialog(kResourceId, position) {
  tagList_.Bind(*this, kTagListId, kControlForwardMoves);
  name_.Bind(*this, kNameId, 0);
  exclusive_.Bind(*this, kExclusiveId, 0);
  includeChildren_.Bind(*this, kIncludeChildrenId, 0);
  trackList_.Bind(*this, kTrackListId, kControlMultiSelect);
  trackList_.onToggled = [this](int row) { ToggleTrack(row); };
  arrangement_.Set(&arrangement);
}

TrackTagsDialog::~TrackTagsDialog() { arrangement_.Reset(); }

Arrangement* TrackTagsDialog::EditedArrangement() const {
  return static_cast<Arrangement*>(static_cast<DatabaseObject*>(arrangement_.Get()));
}

// Gives -1 for no selection or an index beyond tags_; callers test for it before indexing or
// shifting.
int TrackTagsDialog::SelectedTag() const {
  const int index = tagList_.GetSelection();
  return index >= 0 && index < static_cast<int>(tags_.size()) ? index : -1;
}

// Rebuilds the list between raising and lowering its updating count. The wanted index is clamped,
// so after deleting the last of three tags, index 2 selects 1. With no tags nothing is selected,
// as the clamp would have an upper bound of -1.
void TrackTagsDialog::FillTagList(int select) {
  ++tagList_.updating;
  tagList_.Clear();
  for (std::size_t i = 0; i < tags_.size(); ++i) tagList_.AddItem(static_cast<std::intptr_t>(i + 1), tags_[i].name);
  --tagList_.updating;
  tagList_.EndUpdate();
  if (!tags_.empty()) tagList_.Select(std::clamp(select, 0, static_cast<int>(tags_.size()) - 1));
}

void TrackTagsDialog::Load(LockToken& /*token*/) {
  Arrangement* arrangement = EditedArrangement();
  if (arrangement == nullptr) return;
  SetWindowTextW(static_cast<HWND>(Hwnd()), (L"Track Tags: " + arrangement->GetName()).c_str());
  tags_.clear();
  for (int i = 0; i < arrangement->GetTagCount(); ++i) tags_.push_back(arrangement->GetTagDefinition(i));
  FillTagList(startFocus);
  ++trackList_.updating;
  trackList_.Clear();
  tracks_.clear();
  ListTracks(arrangement->MasterTrack(), 0, tracks_, trackList_);
  --trackList_.updating;
  trackList_.EndUpdate();
  trackList_.Select(0);
  ShowSelectedTag();
}

// Writes the field into whichever tag is selected now, so it must run before the list is refilled
// or the selection moves.
void TrackTagsDialog::CommitTagName() {
  const int tag = SelectedTag();
  if (tag < 0) return;
  tags_[static_cast<std::size_t>(tag)].name = name_.GetText();
  tagList_.SetItem(tag, tags_[static_cast<std::size_t>(tag)].name);
}

void TrackTagsDialog::ShowSelectedTag() {
  const int tag = SelectedTag();
  const bool any = tag >= 0;
  name_.SetEnabled(any);
  exclusive_.SetEnabled(any);
  includeChildren_.SetEnabled(any);
  trackList_.SetEnabled(any);
  // This overwrites the name field, so a typed name that was not committed is lost here.
  WriteFieldText(name_, any ? tags_[static_cast<std::size_t>(tag)].name : std::wstring());
  exclusive_.SetChecked(any && tags_[static_cast<std::size_t>(tag)].exclusiveGroup);
  includeChildren_.SetChecked(any && tags_[static_cast<std::size_t>(tag)].inherited);
  if (!any) trackList_.ClearSelection();
  RefreshTrackStates();
}

// States come back in the order of tracks_, which is also the order of the list rows.
void TrackTagsDialog::RefreshTrackStates() {
  const int tag = SelectedTag();
  const bool include = tag >= 0 && tags_[static_cast<std::size_t>(tag)].inherited;
  const std::vector<TagState> states = TagStatesOf(tracks_, tag, include);
  for (std::size_t i = 0; i < states.size(); ++i) trackList_.SetCheck(static_cast<int>(i), states[i]);
}

void TrackTagsDialog::ToggleTrack(int row) {
  const int tag = SelectedTag();
  if (tag < 0 || row < 0 || row >= static_cast<int>(tracks_.size())) return;
  std::uint32_t& mask = tracks_[static_cast<std::size_t>(row)].mask;
  // The box already shows the user's new state, so the bit follows it: tag 3 sets or clears 0x8.
  if (trackList_.GetCheck(row) == kTagOn)
    mask |= 1u << tag;
  else
    mask &= ~(1u << tag);
  // All rows are redone because, with children included, one track's mask can affect how others
  // are shown.
  RefreshTrackStates();
}

void TrackTagsDialog::RenumberMasks(std::uint32_t (*renumber)(std::uint32_t, int), int at) {
  for (TaggedTrackRow& row : tracks_) row.mask = renumber(row.mask, at);
}

void TrackTagsDialog::NewTag(int command) {
  if (tags_.size() >= static_cast<std::size_t>(kMaxTags)) {
    const std::wstring text = L"Reached the maximum limit of " + std::to_wstring(kMaxTags) + L" tags.";
    if (showLimit) {
      showLimit(text);
      return;
    }
    MessageDialog message;
    message.SetText(text);
    message.AddButton(IDOK, true, true);
    message.SetSystemIcon(IDI_ERROR);
    RunModalDialog(message, this);
    return;
  }
  // With no selection, position 0 is used.
  const int selected = std::max(SelectedTag(), 0);
  // The fallback to 0 would otherwise index an empty vector.
  if (command == kCopyId && tags_.empty()) return;
  // With three tags and tag 1 selected, adding goes to 3, inserting to 1 and copying to 2.
  const int at = command == kAddId ? static_cast<int>(tags_.size()) : command == kInsertId ? selected : selected + 1;
  // Must come before the copy is taken, so that it carries a name still being typed, and before
  // the fields are refilled.
  CommitTagName();
  TagDefinition made;
  if (command == kCopyId) {
    made = tags_[static_cast<std::size_t>(selected)];
    RenumberMasks(&CopyTagBit, at);
  } else {
    made.name = kNewTagName;
    made.inherited = true;
    // Adding at the end shifts no existing tag, so the masks need renumbering only for an
    // insertion or a copy.
    if (command == kInsertId) RenumberMasks(&InsertTagBit, at);
  }
  tags_.insert(tags_.begin() + at, std::move(made));
  FillTagList(at);
  ShowSelectedTag();
  FocusField(name_);
}

// Erasing the definition and removing its bit belong together; otherwise the later tags would take
// over the wrong tracks. The typed name is not committed, as its tag is going away.
void TrackTagsDialog::DeleteTag() {
  const int tag = SelectedTag();
  if (tag < 0) return;
  tags_.erase(tags_.begin() + tag);
  RenumberMasks(&DeleteTagBit, tag);
  FillTagList(tag);
  ShowSelectedTag();
}

void TrackTagsDialog::MoveTag(int by) {
  const int from = SelectedTag();
  const int to = from + by;
  // Testing from as well matters: with no selection, moving down gives -1 + 1 = 0, which would
  // pass the tests on to.
  if (from < 0 || to < 0 || to >= static_cast<int>(tags_.size())) return;
  CommitTagName();
  std::swap(tags_[static_cast<std::size_t>(from)], tags_[static_cast<std::size_t>(to)]);
  for (TaggedTrackRow& row : tracks_) row.mask = SwapTagBits(row.mask, from, to);
  FillTagList(to);
  ShowSelectedTag();
}

void TrackTagsDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  const int tag = SelectedTag();
  switch (controlId) {
    case kTagListId: ShowSelectedTag(); break;
    case kNameId:
      if (event.code == kEventEditEnded) CommitTagName();
      break;
    case kExclusiveId:
      if (tag >= 0) tags_[static_cast<std::size_t>(tag)].exclusiveGroup = exclusive_.IsChecked();
      RefreshTrackStates();
      break;
    case kIncludeChildrenId:
      if (tag >= 0) tags_[static_cast<std::size_t>(tag)].inherited = includeChildren_.IsChecked();
      RefreshTrackStates();
      break;
    case kAddId:
    case kInsertId:
    case kCopyId: NewTag(controlId); break;
    case kDeleteId: DeleteTag(); break;
    case kMoveUpId: MoveTag(-1); break;
    case kMoveDownId: MoveTag(1); break;
    default: break;
  }
}

void TrackTagsDialog::Store(LockToken& token) {
  // Picks up a name still in the field.
  CommitTagName();
  Arrangement* arrangement = EditedArrangement();
  if (arrangement == nullptr) return;
  // Slots beyond each count stay default-initialised; the counts passed with the arrays tell how
  // many are in use. NewTag's limit keeps it from growing tags_ past the array size.
  std::array<TagDefinition, kMaxTags> oldTags{}, newTags{};
  for (int i = 0; i < arrangement->GetTagCount(); ++i) oldTags[static_cast<std::size_t>(i)] = arrangement->GetTagDefinition(i);
  for (std::size_t i = 0; i < tags_.size(); ++i) newTags[i] = tags_[i];
  auto action = std::make_unique<EditTrackTagsAction>();
  action->SetDefinitions(arrangement->GetTagCount(), oldTags, static_cast<int>(tags_.size()), newTags);
  for (const TaggedTrackRow& row : tracks_) {
    // Rows hold ids, not pointers, so a track that has since gone is simply skipped. Only tracks
    // whose mask differs enter the action.
    Track* track = FindTrack(arrangement->MasterTrack(), static_cast<std::uint32_t>(row.trackId));
    if (track != nullptr && track->Properties().tags != row.mask) action->AddTrack(track, row.mask);
  }
  arrangement->PerformAction(token, std::move(action));
}

void TrackTagsDialog::OnEndDialog(int result) {
  PropertyDialog::OnEndDialog(result);
  // Nothing may commit a name after this, since CommitTagName finds its tag through the list's
  // selection.
  tagList_.Clear();
  trackList_.Clear();
}
