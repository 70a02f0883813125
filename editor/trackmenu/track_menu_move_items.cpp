// The track menu's Move sub-menus: places in the chain for an effect track
// of a rack menu; places among the siblings and the groups to move into in
// the full menu.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/refs/object_ref.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "editor/tracks/track_group_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

namespace {

// The last track of a chain has no chain child and so does not count, which is also what ends the
// walk in AddMoveInChain.
bool IsEffectTrack(const Track& track) { return track.GetChainChild() != nullptr; }
bool IsGroupLike(const Track& track) { return track.IsGroupTrack() || track.IsCompositeTrack(); }
// Null counts as the master, so the walk up the parents in AddMoveItems stops at the root without
// a test of its own.
bool IsMaster(const Track* track) {
  return track == nullptr || (track->GetArrangement() != nullptr && track == &track->GetArrangement()->MasterTrack());
}

// Stands in the id list for an entry that is no track; ExecuteMoveToNewGroup ignores it.
constexpr std::int32_t kNoTrackIndex = -1;

const wchar_t* GroupMark(const Track& entry) {
  // Composite is tested first below, so a track that is both is marked as composite.
  if (!IsGroupLike(entry)) return L"";
  return entry.IsCompositeTrack() ? L"\t(Composite)" : L"\t(Group)";
}

// One item per entry: before the own one, the own one greyed, after it.
void AddPlaces(MenuBuilder& menu, TrackMenuBlock& block, const std::vector<Track*>& entries, int own,
               const wchar_t* before, const wchar_t* after, bool marks) {
  // Stores each entry's distance from the own one. With four entries and own at 1 the ids are -1,
  // 0, 1 and 2, and ExecuteMoveChoice passes the chosen number on as the number of places to move.
  for (int i = 0; i < int(entries.size()); ++i) {
    const Track& entry = *entries[std::size_t(i)];
    std::wstring text = fmt::format(fmt::runtime(i < own ? before : i == own ? L"Move: {}" : after),
                                    entry.GetDisplayName());
    if (marks && i != own) text += GroupMark(entry);
    // The menu id is the block's first id plus the entry's position in the list, so the id must be
    // computed before the push below.
    const int id = block.first + int(block.ids.size());
    menu.AddItemLiteral(id, text);
    if (i == own) menu.EnableItem(id, false);
    block.ids.push_back(i - own);
  }
}

// Walks the listed tracks for the index a menu entry stored; null if none has it now.
Track* TrackWithIndex(Arrangement& arrangement, int index) {
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t))
    if (t->GetIndex() == index) return t;
  return nullptr;
}

}  // namespace

void AddMoveInChain(MenuBuilder& menu, Track& track, BlockMaker& blocks) {
  // These two tests also make sure that the track is among the entries collected below, which the
  // unbounded search for its position relies on.
  if (!IsEffectTrack(track) || IsMaster(track.GetChainHost())) return;
  std::vector<Track*> entries;
  for (Track* t = track.ChainTop(); t != nullptr && IsEffectTrack(*t); t = t->GetChainChild())
    if (!IsMaster(t->GetChainHost())) entries.push_back(t);
  // A lone effect track has nowhere to go in its chain, so the sub-menu is left out.
  if (entries.size() < 2) return;
  int own = 0;
  while (entries[std::size_t(own)] != &track) ++own;
  TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kMoveInChain);
  menu.BeginSubMenuText(L"Move");
  AddPlaces(menu, block, entries, own, L"Above: {}", L"Below: {}", false);
  menu.EndSubMenu();
  blocks.Close(block);
  menu.AddSeparator();
}

void AddMoveItems(MenuBuilder& menu, Track& track, BlockMaker& blocks) {
  // The chain top is what sits among the parent's children, so places are counted from it even
  // when the menu belongs to a track further down the chain.
  Track* top = track.ChainTop();
  Track* parent = top->GetParent();
  Arrangement* arrangement = track.GetArrangement();
  if (parent == nullptr || arrangement == nullptr) return;
  std::vector<Track*> siblings;
  int own = 0;
  for (Track* s = parent->FirstChild(); s != nullptr; s = parent->NextChild(s)) {
    if (s == top) own = int(siblings.size());
    siblings.push_back(s);
  }
  // The groups to move into: greyed the one holding the chain top and
  // those at or below the chain end.
  struct Group {
    Track* track;
    std::wstring text;
    bool enabled;
  };
  std::vector<Group> groups;
  bool anyGroup = false;
  if (!track.IsParameterTrack()) {
    const Track* end = track.ChainEnd();
    for (Track* g = arrangement->FirstListedTrack(); g != nullptr; g = arrangement->TrackAfter(g)) {
      if (!IsGroupLike(*g)) continue;
      std::wstring indent;
      // Only group-like ancestors indent: a group inside two others gets six spaces, while a plain
      // parent in between adds none.
      for (const Track* p = g->GetParent(); !IsMaster(p); p = p->GetParent())
        if (IsGroupLike(*p)) indent += L"   ";
      bool below = false;
      // Starts at the group itself, so a group that is the chain end is greyed as well as those
      // beneath it. Moving there would put the chain inside itself.
      for (const Track* p = g; p != nullptr; p = p->GetParent()) below = below || p == end;
      groups.push_back({g, indent + g->GetDisplayName(), g != parent && !below});
      // If all groups are greyed the whole sub-menu is left out.
      anyGroup = anyGroup || groups.back().enabled;
    }
  }
  // A parameter track with nothing to choose gets no sub-menu; any other
  // track can always go into a new group of its own.
  if (siblings.size() < 2 && track.IsParameterTrack()) return;
  menu.BeginSubMenuText(L"Move");
  if (siblings.size() >= 2) {
    TrackMenuBlock& places = blocks.Open(TrackMenuBlock::kMoveAmongSiblings);
    AddPlaces(menu, places, siblings, own, L"Before: {}", L"After: {}", true);
    blocks.Close(places);
    menu.AddSeparator();
  }
  if (anyGroup) {
    TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kMoveToGroup);
    menu.BeginSubMenuText(L"Move to Group");
    for (const Group& g : groups) {
      const int id = block.first + int(block.ids.size());
      menu.AddItemLiteral(id, g.text);
      if (!g.enabled) menu.EnableItem(id, false);
      // Holds the track's index, not a distance as in the blocks filled by AddPlaces;
      // ExecuteMoveChoice turns it back into a track.
      block.ids.push_back(g.track->GetIndex());
    }
    menu.EndSubMenu();
    blocks.Close(block);
  }
  if (!track.IsParameterTrack()) AddMoveToNewGroup(menu, siblings, own, blocks);
  menu.EndSubMenu();
  menu.AddSeparator();
}

// The new group gathers the chain top and the siblings after it up to the
// chosen last one; the siblings before it are shown greyed.
void AddMoveToNewGroup(MenuBuilder& menu, const std::vector<Track*>& siblings, int own, BlockMaker& blocks) {
  TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kMoveToNewGroup);
  // With no other sibling there is no last track to choose, so a plain item stands for a group of
  // this chain alone.
  if (siblings.size() == 1) {
    menu.AddItemText(block.first, L"Move to New Group");
    block.ids.push_back(siblings.front()->GetIndex());
  } else {
    menu.BeginSubMenuText(L"Move to New Group");
    // The greyed heading takes the block's first id, so that greying it
    // leaves other headings alone.
    menu.AddItemText(block.first, L"Select last track:");
    menu.EnableItem(block.first, false);
    // Keeps the list in step with the menu ids: sibling i has the id first + 1 + i and its index
    // at position i + 1.
    block.ids.push_back(kNoTrackIndex);
    menu.AddSeparator();
    for (int i = 0; i < int(siblings.size()); ++i) {
      const Track& entry = *siblings[std::size_t(i)];
      const int id = block.first + int(block.ids.size());
      menu.AddItemLiteral(id, i < own ? entry.GetDisplayName() : entry.GetDisplayName() + GroupMark(entry));
      if (i < own) menu.EnableItem(id, false);
      block.ids.push_back(entry.GetIndex());
    }
    menu.EndSubMenu();
  }
  blocks.Close(block);
}

// Finds the two ends of the range under the shared lock and keeps them as references, because the
// move is called only after that lock is released.
void ExecuteMoveToNewGroup(ObjectRef& track, std::int32_t lastIndex) {
  if (lastIndex == kNoTrackIndex) return;
  ObjectRef first;
  ObjectRef last;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* target = static_cast<Track*>(track.Get());
    Arrangement* arrangement = target != nullptr ? target->GetArrangement() : nullptr;
    if (arrangement == nullptr) return;
    Track* top = target->ChainTop();
    Track* sibling = nullptr;
    // The search starts at the chain top, so an index belonging to a track listed before it is not
    // found and nothing is moved.
    for (Track* t = top; t != nullptr && sibling == nullptr; t = arrangement->TrackAfter(t))
      if (t->GetIndex() == lastIndex) sibling = t;
    // Both ends must still share a parent when the choice is carried out, as the range is one of
    // siblings.
    if (sibling == nullptr || sibling->ChainTop()->GetParent() != top->GetParent()) return;
    first.Set(top);
    last.Set(sibling->ChainTop());
  }
  MoveTracksToNewGroup(first, last);
}

// The id is the value stored in the block's list, not the menu id, and its meaning depends on the
// kind: a distance for the first two, a track index for the group choice.
void ExecuteMoveChoice(ObjectRef& track, const TrackMenuBlock& block, std::int32_t id) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* target = static_cast<Track*>(track.Get());
  if (target == nullptr) return;
  switch (block.kind) {
    case TrackMenuBlock::kMoveInChain:
      // Zero is the track's own place, so there is nothing to do.
      if (id != 0) MoveEffectTrackBy(token, *target, id);
      break;
    case TrackMenuBlock::kMoveAmongSiblings:
      if (id != 0) track_commands::MoveTrack(token, *target, id);
      break;
    default:
      // An index that no listed track has any more leaves everything as it is. The chain top is
      // moved, not the track the menu was opened on.
      if (Arrangement* arrangement = target->GetArrangement())
        if (Track* group = TrackWithIndex(*arrangement, id)) MoveTrackUnder(token, *target->ChainTop(), *group);
      break;
  }
}

}  // namespace track_menu_parts
