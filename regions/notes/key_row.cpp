/*
 * Runs the enable, solo and mute buttons of one row of the Notes pane. Update reads the outer
 * track's note map and sets the look of the buttons, OnResized decides whether solo and mute fit,
 * and HandleEvent passes a click to Toggle. Toggle hands the new note set, worked out by
 * ToggleNote, to an action on the edited object. It does not call Update itself, so the buttons
 * follow the map when Update next runs.
 */
#include "regions/notes/key_row.h"

#include <algorithm>
#include <memory>

#include "actions/notes/note_map_actions.h"
#include "core/project_lock.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/notes/notes_region.h"

namespace {

constexpr std::int32_t kButtonIds[3] = {KeyRow::kEnableButtonId, KeyRow::kSoloButtonId, KeyRow::kMuteButtonId};
constexpr int kSoloLetter = 0;
constexpr int kMuteLetter = 1;
constexpr int kTextLetterColor = 1;
constexpr int kShade = 3;

struct ToggleNames {
  std::wstring_view had;
  std::wstring_view lacked;
};
// Indexed by KeyRowButton, so the order here has to follow that enum.
constexpr ToggleNames kNames[3] = {
    {L"Disable note", L"Enable note"},
    {L"Toggle note solo off", L"Toggle note solo on"},
    {L"Toggle note mute off", L"Toggle note mute on"},
};

// The row's button: pressed, and the face colour it takes when pressed;
// repainted only when either changed.
void ShowState(ButtonControl& button, bool pressed, ColorValue face, Bitmap* icon) {
  const ColorValue text = ThemeColorRef(ThemePalette::kSelectionText);
  const bool look = button.highlightFaceColor != face || button.image != icon;
  if (look) {
    button.SetHighlightColor(face, text);
    button.image = icon;
    button.highlightImage = icon;
    button.ClearImages();
  }
  if (button.IsHighlighted() != pressed)
    button.SetHighlighted(pressed);
  else if (look)
    button.InvalidateAll();
}

}  // namespace

// With 36 and 38 in the set, a plain toggle of 36 leaves 38, and one of 40 adds it. Exclusive, 40
// becomes the only member, while 36, being a member already, empties the whole set.
DrumMapToggle ToggleNote(KeyRowButton button, const NoteSet& before, int note, bool exclusive) {
  const bool had = before.Has(note);
  NoteSet after = before;
  if (!exclusive)
    after.Set(note, !had);
  else
    after = had ? NoteSet{} : NoteSet::Of({note});
  const ToggleNames& names = kNames[static_cast<std::size_t>(button)];
  return {after, had ? names.had : names.lacked};
}

KeyRowMuteLook MuteLookOf(const NoteMap* map, int note) {
  if (map == nullptr) return KeyRowMuteLook::kNeither;
  // The note's own mute is tested before the solo of other notes, so a note that is both shows as
  // muted.
  if (map->IsMuted(note)) return KeyRowMuteLook::kMuted;
  if (!map->SoloNotes().Empty() && !map->IsSoloed(note)) return KeyRowMuteLook::kSilenced;
  return KeyRowMuteLook::kNeither;
}

// The buttons get no parent here: Update attaches enable when the mode asks for it, and OnResized
// attaches solo and mute when they fit.
KeyRow::KeyRow(NotesRegion& owner) : owner_(owner) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i].id = kButtonIds[i];
    buttons_[i].SetFaceKind(5);
    buttons_[i].acceptsRightClick = true;
  }
}

KeyRow::~KeyRow() = default;

// The clamp holds the lookup to rows 0 to 127 whatever the index.
int KeyRow::Note() const noexcept { return owner_.Rows().rowToNote[static_cast<std::size_t>(std::clamp(index_, 0, 127))]; }

void KeyRow::Update() {
  if (owner_.View() == nullptr || owner_.View()->GetOuterEventTrack() == nullptr) return;
  const Track& track = *owner_.View()->GetOuterEventTrack();
  const NoteMap* map = track.GetNoteMap();
  const int note = Note();
  SkinBitmaps& skin = ProgramSkin();

  ButtonControl& enable = ButtonOf(KeyRowButton::kEnable);
  // The parent tells whether the button is attached, so it is attached or detached only when that
  // differs from the mode.
  if (owner_.EnableMode() != (enable.Parent() == this)) {
    if (owner_.EnableMode())
      enable.SetParent(this);
    else
      enable.Detach();
  }
  // A track without a note map counts its notes as enabled, and none as soloed or muted.
  ShowState(enable, map == nullptr || map->IsEnabled(note), ThemeColorRef(ThemePalette::kSelection), &skin.plusCircle[0]);

  const bool soloed = map != nullptr && map->IsSoloed(note);
  ShowState(ButtonOf(KeyRowButton::kSolo), soloed, ShadeOf(ColorSetup::kSoloShades, kShade),
            &skin.TrackLetter(kSoloLetter, kTextLetterColor, soloed ? 0 : 2));

  const ColorValue muteFace = ShadeOf(ColorSetup::kMuteShades, kShade);
  const KeyRowMuteLook look = MuteLookOf(map, note);
  ColorValue face = muteFace;
  Bitmap* icon = &skin.TrackLetter(kMuteLetter, kTextLetterColor, 2);
  if (look == KeyRowMuteLook::kMuted) icon = &skin.TrackLetter(kMuteLetter, kTextLetterColor, 0);
  if (look == KeyRowMuteLook::kSilenced) {
    face = BlendColors(muteFace, ResolveThemeColor(ThemeColorRef(ThemePalette::kText)), 128);
    icon = &skin.mutedIcon;
  }
  // A silenced note presses the mute button too, though it is not in the muted set; a click on it
  // therefore mutes the note.
  ShowState(ButtonOf(KeyRowButton::kMute), look != KeyRowMuteLook::kNeither, face, icon);
}

void KeyRow::OnResized() {
  const auto& size = GetTimelineServices().buttonSize;
  const int big = size ? size() : NotesRegion::kDefaultButtonSize;
  const int m = 5 * big / 18;
  const int w = RectRef().width;
  const int h = RectRef().height;
  const int b = std::min(h, big);
  const int y = (h - b) / 2;
  const auto place = [&](ButtonControl& button, int x) {
    button.SetFaceRect({x, y, b, b}, {x - 1, y - m, b + 2, b + 2 * m});
  };
  ButtonControl& solo = ButtonOf(KeyRowButton::kSolo);
  ButtonControl& mute = ButtonOf(KeyRowButton::kMute);
  // With 21-pixel buttons solo and mute need a width of at least 85, as 4 * 21 = 84 must be less.
  // At width 100 mute starts at 78 and solo at 56, one pixel apart.
  if (4 * b < w) {
    if (mute.Parent() != this) mute.SetParent(this);
    if (solo.Parent() != this) solo.SetParent(this);
    place(mute, w - b - 1);
    place(solo, w - 2 * b - 2);
  } else {
    if (mute.Parent() != nullptr) mute.Detach();
    if (solo.Parent() != nullptr) solo.Detach();
  }
  // Placed even while detached, so that the button already has its rectangle when Update attaches
  // it.
  place(ButtonOf(KeyRowButton::kEnable), m);
}

bool KeyRow::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventControlPressed || event.code == kEventControlRightPressed) return true;
  if (event.code != kEventControlClicked && event.code != kEventControlRightClicked) return false;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&buttons_[i])) {
      Toggle(static_cast<KeyRowButton>(i), (event.flags & kEventShift) != 0);
      return true;
    }
  return false;
}

void KeyRow::Toggle(KeyRowButton which, bool exclusive) {
  EditorView* view = owner_.View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = view->GetEditedObject(token);
  Track* track = view->GetOuterEventTrack();
  if (object == nullptr || track == nullptr) return;
  // The map is ensured before the sets are read, so that a track without one can be toggled as
  // well.
  const NoteMap& map = track->EnsureNoteMap();
  const NoteSet& before = which == KeyRowButton::kEnable ? map.EnabledNotes()
                          : which == KeyRowButton::kSolo ? map.SoloNotes()
                                                         : map.MutedNotes();
  const DrumMapToggle toggle = ToggleNote(which, before, Note(), exclusive);
  auto action = std::make_unique<SetDrumMapPropertiesAction>(token, *track);
  action->SetName(std::wstring(toggle.name));
  // Each case hands over the complete new set and raises the flag of that set alone.
  switch (which) {
    case KeyRowButton::kEnable: action->newEnabled = toggle.after, action->setEnabled = true; break;
    case KeyRowButton::kSolo: action->newSolo = toggle.after, action->setSolo = true; break;
    case KeyRowButton::kMute: action->newMuted = toggle.after, action->setMuted = true; break;
  }
  object->PerformAction(token, std::move(action));
}
