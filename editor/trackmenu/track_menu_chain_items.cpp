// The track menu's Fader, Meter and Bounce sub-menus.
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "editor/trackmenu/track_menu_parts.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

namespace {

// Offers the points of a track's chain at which its fader, meter and bounce can stand, and ticks
// the present ones. AddFaderMeterAndBounce finds the three tracks and has StagesOf sort the chain
// into stages; AddStageMenu then builds the fader and meter menus alike from a table of command
// ids. Fixed items carry command ids, while each chain track listed by name takes an id from a
// block that stores its position, which ChainEntry counts back into a track. Items are added
// before they are ticked or greyed, because both go by id.
constexpr std::int64_t kEndOfTime = 0x7FFFFFFFFFFF;

// A track without a device mapping counts as an ordinary effect stage; the cast keeps a null
// pointer null, so testing afterwards is enough.
bool IsSendStage(const Track& track) {
  const auto* map = static_cast<const DeviceMap*>(track.GetDeviceMap());
  return map != nullptr && map->IsBusWithAudioOutput();
}

// The chain's tracks from its top down, with their names.
void AddChainEntries(MenuBuilder& menu, Track& track, TrackMenuBlock& block, const Track* ticked) {
  // The block stores positions counted from the chain top, not object ids: with block.first 33460,
  // a chain of three gets items 33460 to 33462 and stored values 0, 1 and 2. ChainEntry has to
  // count in the same direction.
  int index = 0;
  for (Track* t = track.ChainTop(); t != nullptr; t = t->GetChainChild(), ++index) {
    const int id = block.first + int(block.ids.size());
    block.ids.push_back(index);
    menu.AddItemLiteral(id, t->GetDisplayName());
    if (t == ticked) menu.CheckItem(id, true);
  }
}

// One of the Fader and Meter sub-menus: the caption names where the
// stage track stands, the switches, the three stages and the chain's
// entries.
struct StageMenu {
  const wchar_t* word;
  int enableFirst, enableSecond;  // the two switches
  int afterSends;                 // then after effects and before effects
  int setAt;                      // the entries' sub-menu
  TrackMenuBlock::Kind kind;
};

void AddStageMenu(MenuBuilder& menu, Track& track, Track* stage, bool first, bool second, const StageMenu& what,
                  const ChainStages& stages, BlockMaker& blocks) {
  std::wstring where;
  // The order of the tests decides the name when stages coincide: with no effect above the track,
  // stages.effects is the track itself and the caption reads After Effects.
  if (stage == nullptr)
    where = L"Disabled";
  else if (stage == stages.sends)
    where = L"After Sends";
  else if (stage == stages.effects)
    where = L"After Effects";
  else if (stage == &track)
    where = L"Before Effects";
  else
    where = stage->GetDisplayName();
  // Track names are free text, and a single ampersand in a menu caption would be taken as a
  // mnemonic mark.
  menu.BeginSubMenuText(DoubleAmpersands(fmt::format(L"{} ({})", what.word, where)));
  menu.AddItem(what.enableFirst);
  menu.CheckItem(what.enableFirst, first);
  menu.AddItem(what.enableSecond);
  menu.CheckItem(what.enableSecond, second);
  menu.AddSeparator();
  // The order must match the three consecutive ids from afterSends on, which StageTarget decodes
  // by subtraction. Where effects and the track are the same, both of their items are ticked.
  Track* const targets[] = {stages.sends, stages.effects, &track};
  for (int i = 0; i < 3; ++i) {
    menu.AddItem(what.afterSends + i);
    if (stage != nullptr && stage == targets[i]) menu.CheckItem(what.afterSends + i, true);
  }
  // A track with no chain above it has one possible place, so the stage items are greyed and no
  // list of entries is made.
  if (track.IsChainChild()) {
    if (stages.sends == nullptr) menu.EnableItem(what.afterSends, false);
    if (stages.effects == &track) menu.EnableItem(what.afterSends + 2, false);
    TrackMenuBlock& block = blocks.Open(what.kind);
    menu.BeginSubMenu(what.setAt);
    AddChainEntries(menu, track, block, stage);
    menu.EndSubMenu();
    blocks.Close(block);
  } else {
    for (int i = 0; i < 3; ++i) menu.EnableItem(what.afterSends + i, false);
  }
  menu.EndSubMenu();
}

}  // namespace

// Climbs from the chain end to the top. Each ordinary effect becomes the effects stage and clears
// sends, so sends is set just when the topmost track is a send. Example, from the end upwards:
// track, effect A, send S1, effect B, send S2 gives effects = B and sends = S2; without S2, sends
// is null.
ChainStages StagesOf(Track& chainEnd) {
  ChainStages stages;
  stages.effects = &chainEnd;
  for (Track* t = &chainEnd; t->IsChainChild() && t->GetChainHost() != nullptr;) {
    t = t->GetChainHost();
    if (IsSendStage(*t)) {
      stages.sends = t;
    } else {
      stages.effects = t;
      stages.sends = nullptr;
    }
  }
  return stages;
}

// Gives null when the index runs past the chain's end, so the caller must check the result.
Track* ChainEntry(Track& track, int index) {
  Track* t = track.ChainTop();
  for (; t != nullptr && index > 0; --index) t = t->GetChainChild();
  return t;
}

void AddFaderMeterAndBounce(MenuBuilder& menu, const LockToken& token, Track& track, BlockMaker& blocks) {
  Track* fader = track.FindFaderTrack();
  Track* meter = track.FindMeterTrack();
  Track* bounce = track.FindBounceTrack();
  // Here the given track is taken as the chain end, whereas StageTarget looks the end up itself;
  // ticks and commands agree when the track passed in is that end.
  const ChainStages stages = StagesOf(track);
  const TrackProperties* f = fader != nullptr ? &fader->Properties() : nullptr;
  const TrackProperties* m = meter != nullptr ? &meter->Properties() : nullptr;
  AddStageMenu(menu, track, fader, f != nullptr && f->gainEnabled, f != nullptr && f->panEnabled,
               {L"Fader", 32995, 32996, 32997, 33000, TrackMenuBlock::kSetFaderAt}, stages, blocks);
  AddStageMenu(menu, track, meter, m != nullptr && m->peakMeter, m != nullptr && m->rmsMeter,
               {L"Meter", 33001, 33002, 33003, 33006, TrackMenuBlock::kSetMeterAt}, stages, blocks);
  if (fader == nullptr && meter == nullptr && bounce == nullptr) return;
  menu.BeginSubMenuText(
      DoubleAmpersands(fmt::format(L"Bounce ({})", bounce != nullptr ? bounce->GetDisplayName() : L"Disabled")));
  TrackMenu::AddBounceItems(menu, token, track.GetArrangement(), bounce);
  if (bounce != nullptr && !bounce->IsBounceWithoutDevice()) {
    menu.AddSeparator();
    menu.AddItemText(TrackMenu::kNoCommand, L"Bounce Output Of:");
    menu.EnableItem(TrackMenu::kNoCommand, false);
    TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kBounceOutputOf);
    AddChainEntries(menu, track, block, bounce);
    blocks.Close(block);
  }
  menu.EndSubMenu();
}

}  // namespace track_menu_parts

void TrackMenu::AddBounceItems(MenuBuilder& menu, const LockToken& /*token*/, const Arrangement* arrangement,
                               const Track* bounce) {
  const TrackProperties* b = bounce != nullptr ? &bounce->Properties() : nullptr;
  menu.AddItem(33007);
  menu.AddItem(33008);
  menu.AddItem(33009);
  if (b != nullptr) {
    menu.CheckItem(b->realtimeBounce ? 33008 : 33007, true);
    menu.CheckItem(33009, b->unloadWhenBounced);
  } else {
    menu.EnableItem(33009, false);
  }
  menu.AddSeparator();
  // A missing punch side is open: punch in alone at 5000 gives 5000 to kEndOfTime, which can be
  // rendered. In at 8000 with out at 4000 is empty, and so is having neither side on.
  bool emptyPunch = true;
  if (arrangement != nullptr) {
    const std::int64_t in = arrangement->IsPunchInEnabled() ? arrangement->GetPunchStart() : 0;
    const std::int64_t out = arrangement->IsPunchOutEnabled() ? arrangement->GetPunchEnd() : track_menu_parts::kEndOfTime;
    emptyPunch = (!arrangement->IsPunchInEnabled() && !arrangement->IsPunchOutEnabled()) || in >= out;
  }
  const bool bounced = bounce != nullptr && bounce->FirstEvent() != nullptr;
  if (b == nullptr) {
    menu.AddItem(33010);
    menu.AddItem(33011);
    menu.EnableItem(33011, !emptyPunch);
    menu.AddItemText(33013, L"Playback Bounced Audio\tCtrl+B");
    menu.EnableItem(33013, false);
  } else if (b->realtimeBounce) {
    menu.AddItem(33012);
    menu.CheckItem(33012, b->bounceRecord);
    menu.AddItem(33013);
    menu.CheckItem(33013, b->bouncePlayback);
    menu.EnableItem(33013, bounced);
  } else {
    // While the bounced audio plays back, both render items are greyed; playback has to be
    // switched off first.
    if (b->bouncePlayback)
      menu.AddItemText(33010, L"Render");
    else
      menu.AddItem(33010);
    menu.AddItem(33011);
    if (b->bouncePlayback) {
      menu.AddItem(33013);
      menu.EnableItem(33010, false);
      menu.EnableItem(33011, false);
    } else {
      menu.EnableItem(33011, !emptyPunch);
      menu.AddItemText(33013, L"Playback Bounced Audio\tCtrl+B");
    }
    menu.EnableItem(33013, bounced);
    menu.CheckItem(33013, b->bouncePlayback);
  }
  menu.AddSeparator();
  menu.AddItem(33014);
  menu.AddItem(33015);
  // Moving and exporting need an event on the bounce track; MoveBouncedAudio gives up without one.
  menu.EnableItem(33014, bounced);
  menu.EnableItem(33015, bounced);
}
