/*
 * Lays out and drives a row of buttons: a fixed one, then a tag button and an assign button for
 * each tag. Measure has to run before SetRect: it fits the number of pairs to the arrangement and
 * stores the labels, face kinds and widths from which SetRect places everything. Changes to the
 * tag list go out through relay_, while filter and focus changes reach RefreshStates, which only
 * updates the lit states. HandleEvent finds the sending button by its address and leads to an edit
 * under the exclusive lock, a menu or a dialog.
 */
#include "regions/toolbar/track_tag_bar.h"

#include "core/catalogue/text_catalogue.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "editor/view/editor_view.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_layout.h"
#include "regions/toolbar/toolbar_menu.h"
#include "regions/toolbar/toolbar_services.h"
#include "regions/toolbar/track_tag_edits.h"

namespace {

Arrangement* TagBarArrangement(Widget& bar, LockToken& token) {
  EditorView* editor = ElementEditor(bar);
  return editor != nullptr ? editor->GetEditedArrangement(token) : nullptr;
}

// A tag with this flag opens a group, and the tags after it belong to that group until the next
// flagged one.
bool StartsGroup(const Arrangement& arrangement, int index) {
  return arrangement.GetTagDefinition(index).exclusiveGroup;
}

// Tag i is bit i of the mask, so tag 3 is tested with 8. Without an owner no tag counts as
// assigned.
bool OwnerHasTag(const Track* owner, int index) {
  return owner != nullptr && (owner->Properties().tags & (1u << static_cast<unsigned>(index))) != 0;
}

// The left end of a face kind is round.
bool RoundLeft(std::int32_t kind) { return kind == kFaceRound || kind == kFaceFlatRight; }

}  // namespace

TrackTagBar::TrackTagBar() {
  id = kElementId;
  tags_.id = kTagsButtonId;
  tags_.SetParent(this);
}

// Signals are cut off first, then the child buttons are detached from the bar while they still
// exist.
TrackTagBar::~TrackTagBar() {
  stateCallback_.Close();
  relay_.DisconnectFromAll();
  FitPairs(0);
  tags_.SetParent(nullptr);
}

// Removes and adds only at the end, so the remaining buttons keep their index. They live on the
// heap, so their addresses, by which IndexOfSender finds them, survive a growing vector.
void TrackTagBar::FitPairs(int count) {
  while (static_cast<int>(pairs_.size()) > count) {
    Pair& last = pairs_.back();
    last.assign->SetParent(nullptr);
    last.tag->SetParent(nullptr);
    pairs_.pop_back();
  }
  SkinBitmaps& skin = ProgramSkin();
  while (static_cast<int>(pairs_.size()) < count) {
    Pair pair;
    pair.tag = std::make_unique<ButtonControl>();
    pair.tag->id = kTagButtonId;
    pair.tag->acceptsRightClick = true;
    pair.tag->SetParent(this);
    pair.assign = std::make_unique<ButtonControl>();
    pair.assign->id = kAssignButtonId;
    pair.assign->image = &skin.checkMark[1];
    pair.assign->highlightImage = &skin.checkMark[2];
    pair.assign->SetParent(this);
    pairs_.push_back(std::move(pair));
  }
}

// A round button stands alone and has r at both ends; otherwise its right end is flat to join the
// first tag. With h 20, r 6 and a text 40 wide, that makes 72 or 66.
void TrackTagBar::ShapeTagsButton(std::int32_t h, std::int32_t r, bool round) {
  const std::wstring& text = GetText(static_cast<std::uint32_t>(kTagsButtonId));
  tags_.SetLabel(text);
  tagsWidth_ = r + ToolbarTextWidth(text) + h + (round ? r : 0);
  tags_.SetFaceKind(round ? kFaceRound : kFaceFlatRight);
  tags_.SetHorizontalPadding(round ? 0 : r, 0);
}

// The left padding w leaves room for the assign button. With h 20 and r 6, w is 22 and g is 10, so
// a text 40 wide gives a width of 72 inside a group and 78 at its end, where r is added for the
// round right side.
void TrackTagBar::ShapeTagButtons(const Arrangement* arrangement, std::int32_t h, std::int32_t r) {
  const int n = PairCount();
  if (arrangement == nullptr || n == 0) return;
  const Track* owner = FocusOwner(*arrangement);
  const auto w = static_cast<std::int32_t>(h * 1.1);
  const std::int32_t g = h / 2;
  const std::int32_t rounded = r + g;
  for (int i = 0; i < n; ++i) {
    const TagDefinition& tag = arrangement->GetTagDefinition(i);
    const bool starts = StartsGroup(*arrangement, i);
    // The test for the last tag comes first, so the tag at i + 1 is looked up only if it exists.
    const bool ends = i == n - 1 || StartsGroup(*arrangement, i + 1);
    const std::int32_t x = ToolbarTextWidth(tag.name) + w + g;
    Pair& pair = pairs_[static_cast<std::size_t>(i)];
    ButtonControl& button = *pair.tag;
    button.SetLabel(tag.name);
    button.SetHighlighted(tag.filter);
    pair.assign->SetHighlighted(OwnerHasTag(owner, i));
    if (starts && ends) {
      button.SetFaceKind(kFaceRound);
      button.SetHorizontalPadding(w, rounded);
      pair.width = x + r;
    } else if (starts) {
      button.SetFaceKind(kFaceFlatRight);
      button.SetHorizontalPadding(w, g);
      pair.width = x;
    } else if (ends) {
      button.SetFaceKind(kFaceFlatLeft);
      button.SetHorizontalPadding(w, rounded);
      pair.width = x + r;
    } else {
      button.SetFaceKind(kFaceFlat);
      button.SetHorizontalPadding(w, g);
      pair.width = x;
    }
  }
}

// Both connections are dropped before any return, so a bar without an editor no longer listens to
// an earlier arrangement.
std::int32_t TrackTagBar::Measure(std::int32_t h) {
  stateCallback_.DisconnectFromAll();
  relay_.DisconnectFromAll();
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return 0;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = editor->GetEditedArrangement(token);
  int n = 0;
  if (arrangement != nullptr) {
    // Connected even when there are no tags yet, so that adding the first one is noticed.
    relay_.ConnectTo(arrangement->TagsChanged);
    n = UsableTagCount(*arrangement);
    if (n > 0) {
      stateCallback_.ConnectTo(arrangement->TagFilterChanged);
      stateCallback_.ConnectTo(editor->FocusTrackChanged);
    }
  }
  FitPairs(n);
  const std::int32_t r = ToolbarButtonPadding(h, ToolbarRoundness());
  // A first tag that opens no group is joined to the Tags button. A null arrangement leaves n at
  // 0, so it is never dereferenced here.
  ShapeTagsButton(h, r, n == 0 || StartsGroup(*arrangement, 0));
  ShapeTagButtons(arrangement, h, r);
  std::int32_t total = tagsWidth_;
  // A group is preceded by a spacing unit, and tags within a group are 1 apart. These gaps must
  // match the steps of faceX in SetRect, or the last button would miss the measured end.
  for (int i = 0; i < n; ++i)
    total += pairs_[static_cast<std::size_t>(i)].width + (StartsGroup(*arrangement, i) ? ToolbarSpacingUnit() : 1);
  return total;
}

void TrackTagBar::SetRect(const Rect& slot) {
  const std::int32_t s = ToolbarSpacingUnit();
  Widget::SetRect({slot.x - s, slot.y - s, slot.width + 2 * s, slot.height + 2 * s});
  const std::int32_t h = slot.height;
  const std::int32_t all = RectRef().height;
  const std::int32_t tagsRight = tags_.faceKind == kFaceFlatRight ? 1 : s;
  tags_.SetFaceRect({s, s, tagsWidth_, h}, {0, 0, s + tagsWidth_ + tagsRight, all});
  std::int32_t x0 = s + tagsWidth_;
  for (Pair& pair : pairs_) {
    ButtonControl& button = *pair.tag;
    const std::int32_t m = pair.width;
    const std::int32_t kind = button.faceKind;
    const std::int32_t faceX = RoundLeft(kind) ? x0 + s : x0 + 1;
    // The bounds start where the previous face ends and reach past the face by the gap on its
    // right: a spacing unit at a round end, 1 at a flat one. With s 4 and m 72 that is 80 for
    // round, 74 for flat and 77 for the mixed kinds.
    const std::int32_t boundWidth = kind == kFaceRound ? 2 * s + m : kind == kFaceFlat ? m + 2 : s + m + 1;
    button.SetFaceRect({faceX, s, m, h}, {x0, 0, boundWidth, all});
    // A square 3 inside the tag button's face, 14 by 14 for a height of 20.
    const Rect assign{faceX + 3, s + 3, h - 6, h - 6};
    pair.assign->SetFaceRect(assign, assign);
    x0 = faceX + m;
  }
}

// Hiding cuts the links to the arrangement and the editor; Measure is where they are connected.
void TrackTagBar::OnShown(bool shown) {
  if (!shown) {
    relay_.DisconnectFromAll();
    stateCallback_.DisconnectFromAll();
  }
  RelayToToolbar(*this, relay_, shown);
  Widget::OnShown(shown);
}

void TrackTagBar::RefreshStates() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Arrangement* arrangement = TagBarArrangement(*this, token);
  if (arrangement == nullptr) return;
  const Track* owner = FocusOwner(*arrangement);
  // The tag list can change before the bar is measured again, so the loop stays within both the
  // pairs and the tags.
  const int n = std::min(PairCount(), UsableTagCount(*arrangement));
  for (int i = 0; i < n; ++i) {
    Pair& pair = pairs_[static_cast<std::size_t>(i)];
    pair.tag->SetHighlighted(arrangement->GetTagDefinition(i).filter);
    pair.assign->SetHighlighted(OwnerHasTag(owner, i));
  }
}

// The event carries the sender's address in data1; -1 means it is none of these buttons.
int TrackTagBar::IndexOfSender(const WidgetEvent& event, bool assign) const {
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    const ButtonControl* button = assign ? pairs_[i].assign.get() : pairs_[i].tag.get();
    if (event.data1 == reinterpret_cast<std::uintptr_t>(button)) return static_cast<int>(i);
  }
  return -1;
}

bool TrackTagBar::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  const bool click = IsButtonClick(event);
  if (!click && !IsButtonRightClick(event)) return false;
  const int tag = IndexOfSender(event, false);
  const int assign = IndexOfSender(event, true);
  const bool fromTags = event.data1 == reinterpret_cast<std::uintptr_t>(&tags_);
  // Only events from unknown senders are passed on. A right click on the Tags button or an assign
  // button is consumed without doing anything.
  if (!fromTags && tag < 0 && assign < 0) return false;
  if (ElementEditor(*this) == nullptr) return true;
  if (!click) {
    if (tag >= 0) ShowMenu(tag);
  } else if (fromTags) {
    OpenTrackTags(-1);
  } else if (tag >= 0) {
    OnTagClick(tag, event.flags);
  } else {
    OnAssignClick(assign);
  }
  return true;
}

void TrackTagBar::OnTagClick(int index, std::uint32_t flags) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (Arrangement* arrangement = TagBarArrangement(*this, token))
    ActivateTag(token, *arrangement, index, (flags & kEventCtrl) != 0);
}

void TrackTagBar::OnAssignClick(int index) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (Arrangement* arrangement = TagBarArrangement(*this, token)) FlipFocusOwnerTag(token, *arrangement, index);
}

// A startTag of -1 stands for no particular tag. The reference carries the arrangement past the
// end of the shared lock, since the dialog is opened without it, and is tested for null again.
void TrackTagBar::OpenTrackTags(int startTag) {
  const auto& open = GetToolbarServices().editTrackTags;
  if (!open) return;
  ObjectRef arrangement;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    arrangement.Set(TagBarArrangement(*this, token));
  }
  if (auto* edited = static_cast<Arrangement*>(arrangement.Get())) open(*this, *edited, startTag);
}

void TrackTagBar::BuildMenu(MenuBuilder& menu, int index) const {
  menu.AddItem(kAssignAtCursor);
  menu.AddItem(kAssignInLoopRange);
  menu.AddSeparator();
  menu.AddItem(kSolo);
  menu.AddItem(kMute);
  menu.AddItem(kRecordArm);
  menu.AddSeparator();
  menu.AddItem(kCustomize);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Arrangement* arrangement = TagBarArrangement(*const_cast<TrackTagBar*>(this), token);
  const bool usable = arrangement != nullptr && index >= 0 && index < UsableTagCount(*arrangement);
  const TagCounters* counters = usable ? &arrangement->Structure().tags[static_cast<std::size_t>(index)] : nullptr;
  // Returns before the comparisons below, where 0 of 0 tracks would put a check mark on all three
  // commands.
  if (counters == nullptr || counters->tracks == 0) {
    for (const int command : {kSolo, kMute, kRecordArm}) menu.EnableItem(command, false);
    return;
  }
  // Checked only when every tagged track has the state: 3 of 3 soloed, not 2 of 3.
  // SwitchTaggedTracks uses the same test, so a checked command is one that resets.
  if (counters->soloed == counters->tracks) menu.CheckItem(kSolo, true);
  if (counters->muted == counters->tracks) menu.CheckItem(kMute, true);
  if (counters->armed == counters->tracks) menu.CheckItem(kRecordArm, true);
}

// Lights an unlit button while its menu is open. The light goes off again before the command runs,
// so it can't overwrite a state the command sets.
void TrackTagBar::ShowMenu(int index) {
  ButtonControl& button = TagButton(index);
  const bool highlight = !button.IsHighlighted();
  if (highlight) button.SetHighlighted(true);
  const int chosen = RunMenuBelow(button, [this, index](MenuBuilder& menu) {
    BuildMenu(menu, index);
    return true;
  });
  button.DiscardPendingClicks();
  if (highlight) button.SetHighlighted(false);
  RunCommand(index, chosen);
}

// Customize is handled before the exclusive lock is taken, because OpenTrackTags takes its own
// lock and opens a dialog. The index is left unchecked here; the edit functions test it.
void TrackTagBar::RunCommand(int index, int command) {
  if (command == kCustomize) {
    OpenTrackTags(index);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = TagBarArrangement(*this, token);
  if (arrangement == nullptr) return;
  switch (command) {
    case kSolo: SwitchTaggedTracks(token, *arrangement, index, TaggedTrackState::kSolo); break;
    case kMute: SwitchTaggedTracks(token, *arrangement, index, TaggedTrackState::kMute); break;
    case kRecordArm: SwitchTaggedTracks(token, *arrangement, index, TaggedTrackState::kRecordArm); break;
    case kAssignAtCursor: AssignTagByEvents(token, *arrangement, index, false); break;
    case kAssignInLoopRange: AssignTagByEvents(token, *arrangement, index, true); break;
    default: break;
  }
}
