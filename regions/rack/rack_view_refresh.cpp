// The rack's rows as the model stands: labels, colours, checked states and
// how strongly each selector shows; nothing moves.
#include <string>

#include "core/catalogue/text_ids.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_view.h"

namespace {

constexpr ColorValue kPanelBackground = ThemeColorRef(0);
constexpr ColorValue kButtonFace = ThemeColorRef(2);
constexpr ColorValue kButtonText = ThemeColorRef(3);
constexpr ColorValue kWarningFace = 0x00FFFF;
// About a quarter of full strength, for selectors, bypass buttons and icons with nothing of their
// own to show.
constexpr std::uint8_t kUnassignedAlpha = 64;
constexpr int kLightShade = 20;

}  // namespace

// `end` is the last track of the chain `own` belongs to. It decides the group colour and the tint,
// so rows of one chain share these, while the parameter colour depends on `own` and gives way to
// the group colour.
ColorValue TrackRowColor(const Track& own, const Track& end) {
  const ColorSetup& colors = TimelineColors();
  ColorValue base = ResolveThemeColor(kPanelBackground);
  const bool holdsTracks =
      end.IsGroupTrack() || end.IsCompositeTrack() ||
      (end.GetChainChild() == nullptr && end.Derived().memberCount > end.Derived().parameterChildCount);
  if (holdsTracks)
    base = ResolveThemeColor(colors.groupTrackColor);
  else if (own.IsParameterTrack())
    base = ResolveThemeColor(colors.paramTrackColor);
  if (colors.TrackHeaderColorOpacity != 0)
    base = BlendColors(base, end.Derived().displayColour, colors.TrackHeaderColorOpacity * 255 / 100);
  return base;
}

namespace {

// Any id other than the output or effect selector's falls back to the source text.
const wchar_t* PlaceholderOf(std::int32_t selectorId) {
  if (selectorId == static_cast<std::int32_t>(text_id::track_outputselector)) return L"Output";
  if (selectorId == static_cast<std::int32_t>(text_id::track_effectselector)) return L"Effect";
  return L"Source";
}

void SetAlpha(ButtonControl& button, std::uint8_t alpha) {
  // Returning early when nothing changed keeps a refresh from repainting every button.
  if (button.textAlpha == alpha && button.imageAlpha == alpha) return;
  button.textAlpha = alpha;
  button.imageAlpha = alpha;
  button.InvalidateAll();
}

void SetImages(ButtonControl& button, Bitmap* normal, Bitmap* checked) {
  // The bitmaps are compared by address, so drawing new content into the same bitmap would not be
  // noticed here.
  if (button.image == normal && button.highlightImage == checked) return;
  button.image = normal;
  button.highlightImage = checked;
  button.ClearImages();
  button.InvalidateAll();
}

// A role's pair in the rack's line height; none for no role.
void SetRoleImages(ButtonControl& button, SkinBitmaps::RackRole role, bool small) {
  SkinBitmaps& skin = ProgramSkin();
  // The button keeps pointers to the skin's bitmaps, which must therefore stay in place for as
  // long as the button shows them.
  SetImages(button, &skin.RackImage(role, small, false), &skin.RackImage(role, small, true));
}

// An empty selector's pair: the drop arrows of a menu button.
void SetEmptyImages(ButtonControl& button) {
  SkinBitmaps& skin = ProgramSkin();
  SetImages(button, &skin.dropArrow[0], &skin.dropArrow[1]);
}

void SetIconArea(RackIconButton& button, int width) {
  button.iconAreaWidth = width;
  // The left padding never falls below kIconPadding, even where the icon area is only 1 or 2
  // pixels wide.
  button.SetHorizontalPadding(std::max(width, RackIconButton::kIconPadding), RackIconButton::kIconPadding);
}

// The object's normal and checked icons, none without an object.
void SetIcons(RackIconButton& button, const DatabaseObject* object, std::uint8_t alpha) {
  // The button's icon fields are not const, hence the casts.
  auto* icon = object != nullptr ? const_cast<Bitmap*>(object->GetIcon(1)) : nullptr;
  auto* checked = object != nullptr ? const_cast<Bitmap*>(object->GetIcon(2)) : nullptr;
  if (button.icon == icon && button.checkedIcon == checked && button.iconAlpha == alpha) return;
  button.icon = icon;
  button.checkedIcon = checked;
  button.iconAlpha = alpha;
  button.InvalidateAll();
}

}  // namespace

// The rows read the colour setup at every refresh (RefreshRow).
void RackView::ApplyColorSetup(LockToken& token) { Refresh(token); }

// Stops at the first row without a track, or once a row has asked for a new layout, since that
// layout refreshes all rows again.
void RackView::Refresh(LockToken& token) {
  for (int i = 0; i < rowCount_; ++i) {
    if (RowTrack(i) == nullptr) break;
    if (!RefreshRow(token, Row(i))) break;
  }
}

// Brings one row in line with its track and returns false if the row's parts themselves must
// change. The row must have a live track, which Refresh checks first. Colours come first because
// the embedded editor copies them, then the bypass buttons, the device selector, the input
// selector and the select button.
bool RackView::RefreshRow(LockToken& token, RackRow& row) {
  Track& t = *static_cast<Track*>(row.track.Get());
  const RackOptions& o = options_;
  // An editor button or embedded editor to add or take away: the layout
  // that follows refreshes everything.
  if (o.showEditors && row.Shows(RackRow::kSelector)) {
    const RackEditorWants wants = EditorWantsOf(token, t);
    // Compared before anything in the row is touched, so a row that needs a new layout is left as
    // it was.
    if (wants.button != row.Shows(RackRow::kEditorButton) || wants.embedded != row.editorWanted) {
      optionReceiver_.Post();
      return false;
    }
  }
  const TrackProperties& p = t.Properties();
  const DatabaseObject* deviceObject = t.GetDeviceMap();
  const DeviceMap* device = AsDeviceMap(deviceObject);

  // With any other colour mode, row.color is left alone here and keeps the value it was given
  // elsewhere.
  if (rowColor_ == kTrackRowColors) {
    Track* end = &t;
    while (end->GetChainChild() != nullptr) end = end->GetChainChild();
    const ColorValue color = TrackRowColor(t, *end);
    if (color != row.color) {
      row.color = color;
      // The lighter shade is what Paint puts behind a hovered readout, so it must change together
      // with the row colour.
      row.lightColor = AdjustColorLightness(color, kLightShade);
      Invalidate(row.rect);
    }
  }
  // Runs after the row colour is settled, so the editor takes up the new colour in the same pass.
  if (row.editor && (row.editor->backgroundColor != row.color || row.editor->textColor != editorColor_)) {
    row.editor->backgroundColor = row.color;
    row.editor->textColor = editorColor_;
    row.editor->InvalidateAll();
  }

  // Checked states of the bypass buttons, in the colour setup's mute
  // colour (a bounce track's in its bounce colour).
  const bool bounceRow = t.IsBounceWithoutDevice();
  row.deviceBypass.SetHighlightColor(ShadeOf(bounceRow ? ColorSetup::kBounceShades : ColorSetup::kMuteShades, 0),
                                     ThemeColorRef(5));
  row.inputBypass.SetHighlightColor(ShadeOf(ColorSetup::kMuteShades, 0), ThemeColorRef(5));
  // On a bounce row this button stands for bounce playback instead of the device bypass.
  row.deviceBypass.SetHighlighted(bounceRow ? p.bouncePlayback : p.deviceMapBypass);
  row.inputBypass.SetHighlighted(p.inputMapBypass);
  const bool small = o.smallSize;
  SetRoleImages(row.deviceBypass, bounceRow ? SkinBitmaps::kRackBounce : SkinBitmaps::kRackBypass, small);
  SetRoleImages(row.inputBypass, SkinBitmaps::kRackBypass, small);
  SetRoleImages(row.select, SkinBitmaps::kRackSelect, small);

  // The device selector's kind, label and face.
  const std::int32_t selectorId = row.selector.id;
  std::wstring label;
  bool assigned;
  // Whose icons the selector shows: the device map's, or a parameter track's parameter's.
  const DatabaseObject* shownObject = deviceObject;
  // The order of the cases matters: a device map wins over a parameter track, and that over a
  // bounce row. A device that is neither plug-in nor bus gets kind kNone but still counts as
  // assigned.
  if (device != nullptr) {
    row.kind = device->IsPluginOrReWire() ? RackDeviceKind::kPlugin
               : device->IsBusWithAudioOutput() ? RackDeviceKind::kBus
                                                : RackDeviceKind::kNone;
    // An unnamed mapping shows the selector's placeholder.
    label = device->GetName().empty() ? PlaceholderOf(selectorId) : device->GetName();
    assigned = true;
  } else if (t.IsParameterTrack()) {
    row.kind = RackDeviceKind::kParameter;
    const DatabaseObject* parameter = t.GetParameter();
    assigned = parameter != nullptr;
    // A parameter track without a parameter is shown faint, with either the placeholder or no text
    // at all.
    label = assigned ? parameter->GetName() : o.noPlaceholderLabels ? L"" : L"Parameter";
    shownObject = parameter;
  } else if (bounceRow) {
    row.kind = RackDeviceKind::kBounce;
    label = t.GetDisplayName();
    assigned = true;
  } else {
    row.kind = RackDeviceKind::kNone;
    // The option blanks only the source selector's placeholder here; empty output and effect
    // selectors keep theirs.
    label = o.noPlaceholderLabels && selectorId == static_cast<std::int32_t>(text_id::track_sourceselector)
                ? L""
                : PlaceholderOf(selectorId);
    assigned = false;
  }
  row.selector.SetLabel(label);

  // The first match wins: a warning hides a bypass, and a bypass hides an open editor. Bypass and
  // bounce playback colour the face only while the bypass buttons are hidden, because otherwise
  // those buttons show the state.
  ColorValue face = kButtonFace;
  if (t.Derived().warnings != 0)
    face = kWarningFace;
  else if (device != nullptr && !o.showBypassButtons && p.deviceMapBypass)
    face = ShadeOf(ColorSetup::kMuteShades, 0);
  else if (device != nullptr && p.editorOpen)
    face = ShadeOf(ColorSetup::kEditShades, 0);
  else if (bounceRow && !o.showBypassButtons && p.bouncePlayback)
    face = ShadeOf(ColorSetup::kBounceShades, 0);
  row.selector.SetFaceColor(face, 0, kButtonText);
  SetAlpha(row.selector, assigned ? 255 : kUnassignedAlpha);
  SetAlpha(row.deviceBypass, assigned ? 255 : kUnassignedAlpha);
  // An effect selector can be dragged even when it is empty. On other rows an audio output map
  // cannot be dragged, nor can a selector with nothing assigned.
  row.selector.dragEnabled = (device != nullptr && !device->IsAudioOutputMap()) || t.IsParameterTrack() || bounceRow ||
                             selectorId == static_cast<std::int32_t>(text_id::track_effectselector);
  // With a button size of 18 and an icon size of 16, the full layout gives 5 + 16 + 4 = 25 and the
  // small one 5. The small mixer layout leaves just 1 or 2 pixels.
  const int iconArea = o.smallSize ? (o.mixerLayout ? (o.noPlaceholderLabels ? 1 : 2) : metrics_.buttonSize * 5 / 18)
                                   : metrics_.buttonSize * 5 / 18 + metrics_.iconSize + 4;
  SetIconArea(row.selector, iconArea);
  SetIcons(row.selector, shownObject, 255);
  // The selector's face image: a plug-in's (its open-editor one while the
  // editor window is up), none for a bus, the empty pair otherwise.
  if (o.noPlaceholderLabels || row.kind == RackDeviceKind::kBus)
    SetImages(row.selector, nullptr, nullptr);
  else if (row.kind == RackDeviceKind::kPlugin)
    SetRoleImages(row.selector, p.editorOpen ? SkinBitmaps::kRackPluginEditorOpen : SkinBitmaps::kRackPlugin, small);
  else
    SetEmptyImages(row.selector);

  // The input selector.
  const DatabaseObject* input = t.FindInputMap();
  // FindInputMap also yields an inherited map, so label and strength treat that like the track's
  // own.
  row.inputSelector.SetLabel(input != nullptr ? input->GetName() : o.noPlaceholderLabels ? L"" : L"Input");
  SetAlpha(row.inputSelector, input != nullptr ? 255 : kUnassignedAlpha);
  SetAlpha(row.inputBypass, input != nullptr ? 255 : kUnassignedAlpha);
  row.inputSelector.SetFaceColor(!o.showBypassButtons && p.inputMapBypass ? ShadeOf(ColorSetup::kMuteShades, 0)
                                                                            : kButtonFace,
                                 0, kButtonText);
  // Only the track's own input map can be dragged, not an inherited one that is merely shown.
  row.inputSelector.dragEnabled = t.GetInputMap() != nullptr;
  // An inherited input map's icon stays faint: only the track's own shows in full.
  SetIcons(row.inputSelector, input, t.GetInputMap() != nullptr ? 255 : kUnassignedAlpha);
  // The role images appear only when the bypass buttons are hidden and an input exists. The
  // bypassed variant then carries the state that the button would show.
  if (o.noPlaceholderLabels)
    SetImages(row.inputSelector, nullptr, nullptr);
  else if (o.showBypassButtons || input == nullptr)
    SetEmptyImages(row.inputSelector);
  else
    SetRoleImages(row.inputSelector, p.inputMapBypass ? SkinBitmaps::kRackInputBypassed : SkinBitmaps::kRackInput,
                  small);
  SetIconArea(row.inputSelector, iconArea);

  // The select button: checked on the arrangement's focus track.
  const Arrangement* arrangement = t.GetArrangement();
  // Focus is tested by identity, and a track outside an arrangement is never checked.
  row.select.SetHighlighted(arrangement != nullptr && arrangement->GetFocusTrack() == &t);

  const Font* font = GetEditorViewServices().normalFont;
  for (int part = 0; part < RackRow::kPartCount; ++part) row.Button(part).font = font;
  // True tells Refresh to carry on with the next row.
  return true;
}
