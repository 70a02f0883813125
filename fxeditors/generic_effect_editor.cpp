/*
 * Flattens the plug-in parameters of the track's device definition into a list of rows, then
 * stacks and sizes them. BuildRows only creates the row objects; they get their parent and
 * rectangle in LayoutRows, so a layout has to follow each build, and RebuildThunk emits Changed
 * once the new rows exist. The rebuild callback stays connected for the editor's lifetime, while
 * the repaint callback is connected only while the editor is shown and has rows. Without rows, a
 * rack editor behaves as one button that runs a track menu command.
 */
#include "fxeditors/generic_effect_editor.h"

#include <algorithm>

#include "devices/hosting/hosted_device.h"
#include "editor/trackmenu/track_menu.h"
#include "fxeditors/effect_editor_services.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/views/object_row_geometry.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/model_signals.h"
#include "model/tracks/track.h"
#include "pages/inspector/track_inspector.h"

namespace {

constexpr int kAddAllRackParameters = 33033;  // cmd.track.showrackallparams

bool HoldsParameters(const DatabaseObject& object) {
  return object.GetTypeMask().Meets(TypeMask::Of(ObjectType::Parameter));
}

// The type is checked before the cast, and parameters that do not belong to the plug-in give null
// too, so callers need a single null test.
const Parameter* AsPluginParameter(const DatabaseObject& object) {
  if (object.GetType() != ObjectType::Parameter) return nullptr;
  const auto& parameter = static_cast<const Parameter&>(object);
  return parameter.IsPluginParameter() ? &parameter : nullptr;
}

bool HoldsPluginParameter(const DatabaseObject& folder) {
  for (DatabaseObject* o = folder.FindFirst(ObjectType::Parameter); o != nullptr;
       o = DatabaseObject::FindNext(&folder, o))
    if (AsPluginParameter(*o) != nullptr) return true;
  return false;
}

// Null when the track has no device map or the object in that place is of another type; the editor
// then simply has no rows.
DeviceDefinition* DefinitionOf(const Track& track) {
  const DatabaseObject* map = track.GetDeviceMap();
  if (map == nullptr || map->GetType() != ObjectType::DeviceMap) return nullptr;
  return static_cast<const DeviceMap*>(map)->GetDeviceDefinition();
}

}  // namespace

const DatabaseObject& GenericEditorRoot(const DeviceDefinition& definition) {
  const DatabaseObject* only = nullptr;
  for (DatabaseObject* child = definition.GetFirstChild(); child != nullptr; child = child->NextSibling()) {
    if (AsPluginParameter(*child) != nullptr) return definition;
    // The type mask only tells that a child can hold parameters, so its contents are searched as
    // well. One filled folder beside an empty one is still the only candidate and becomes the
    // root, which spares it a header row; a second filled folder makes the definition the root,
    // and both get headers.
    if (!HoldsParameters(*child) || !HoldsPluginParameter(*child)) continue;
    if (only != nullptr) return definition;
    only = child;
  }
  return only != nullptr ? *only : definition;
}

GenericEffectEditor::GenericEffectEditor(LockToken& token, HostedDevice* instance, Track& track, EffectEditorMode mode)
    : EffectEditor(instance, &track, mode) {
  rebuild_.SetPriority(1);
  const EffectEditorServices& services = TheEffectEditorServices();
  SetSize(static_cast<std::int32_t>(services.textScale * 250.0f), 500);
  BuildRows(token);
  if (DeviceDefinition* definition = DefinitionOf(track)) {
    rebuild_.ConnectTo(definition->SubtreeChanged);
    // The rack modes filter by marks on the parameters, so a change to the parameters can alter
    // which rows exist. The plug-in window shows them all and needs only the changes to the tree.
    if (mode != EffectEditorMode::PluginWindow) rebuild_.ConnectTo(definition->ParametersChanged);
  }
}

GenericEffectEditor::~GenericEffectEditor() {
  rows_.clear();
  rebuild_.Close();
  repaint_.Close();
}

bool GenericEffectEditor::Shows(const Parameter& parameter) const {
  switch (Mode()) {
    case EffectEditorMode::Rack: return parameter.IsShownInRack();
    case EffectEditorMode::MixerRack: return parameter.IsShownInMixer();
    default: return true;
  }
}

void GenericEffectEditor::AppendRows(const DatabaseObject& parent) {
  for (DatabaseObject* child = parent.GetFirstChild(); child != nullptr; child = child->NextSibling()) {
    if (HoldsParameters(*child)) {
      // A folder is entered only if some plug-in parameter beneath it, at any depth, passes the
      // filter, so no header stands without rows. The header goes in before the recursion, which
      // keeps tree order; the mixer rack leaves it out but still descends.
      bool shown = false;
      for (DatabaseObject* o = child->FindFirst(ObjectType::Parameter); o != nullptr && !shown;
           o = DatabaseObject::FindNext(child, o)) {
        const Parameter* parameter = AsPluginParameter(*o);
        shown = parameter != nullptr && Shows(*parameter);
      }
      if (!shown) continue;
      if (Mode() != EffectEditorMode::MixerRack) rows_.push_back(std::make_unique<GenericParameterRow>(*this, *child));
      AppendRows(*child);
    } else if (const Parameter* parameter = AsPluginParameter(*child); parameter != nullptr && Shows(*parameter)) {
      rows_.push_back(std::make_unique<GenericParameterRow>(*this, *child));
    }
  }
}

void GenericEffectEditor::BuildRows(LockToken& /*token*/) {
  // All row objects are destroyed here, so no reference from Row() may be kept across a rebuild.
  rows_.clear();
  const Track* track = EditedTrack();
  if (track != nullptr)
    if (const DeviceDefinition* definition = DefinitionOf(*track)) AppendRows(GenericEditorRoot(*definition));
  // A hidden editor leaves its repaint connections alone, since OnShown makes them when it
  // appears.
  if (!IsShown()) return;
  if (rows_.empty())
    repaint_.DisconnectFromAll();
  else
    ConnectRepaint();
}

void GenericEffectEditor::ConnectRepaint() {
  // Called again after each rebuild while shown, so the old connections are dropped first to avoid
  // connecting twice to the same signals.
  repaint_.DisconnectFromAll();
  if (ModelSignals* signals = ModelSignals::Get()) repaint_.ConnectTo(signals->ParameterNameChanged);
  if (HostedDevice* instance = Instance()) repaint_.ConnectTo(instance->ParameterEdited);
}

void GenericEffectEditor::RebuildThunk(void* owner) {
  auto* editor = static_cast<GenericEffectEditor*>(owner);
  {
    // The lock covers only the rebuild and is released before Changed is emitted, so that
    // listeners run without it; Layout takes its own.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    editor->BuildRows(hold);
  }
  editor->Changed.Emit();
}

void GenericEffectEditor::LayoutRows(std::int32_t width) {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t spacing = services.Spacing();
  const std::int32_t rowHeight = services.RowHeight();
  const bool window = Mode() == EffectEditorMode::PluginWindow;
  // In a rack, the extra pixel leaves room for the box painted around the rows. With a spacing of
  // 4 and a width of 200, rows start at 5 and are 190 wide, so the box spans 4 to 196, the same as
  // EmptyFrame.
  const std::int32_t x = window ? 0 : spacing + 1;
  std::int32_t y = window ? 1 : spacing + 1;
  const std::int32_t rowWidth = window ? width : width - 2 * spacing - 2;
  const bool compact =
      Mode() == EffectEditorMode::MixerRack || width < static_cast<std::int32_t>(services.textScale * 150.0f);
  for (const std::unique_ptr<GenericParameterRow>& row : rows_) {
    row->compact = compact && !row->IsHeader();
    const std::int32_t height = row->compact ? (rowHeight - rowHeight / 4) * 2 : rowHeight;
    const Rect wanted{x, y, rowWidth, height};
    // Rows fresh from BuildRows have no parent yet and join the editor here.
    if (row->Parent() != this) row->SetParent(this);
    const Rect& now = row->RectRef();
    if (now.x != wanted.x || now.y != wanted.y || now.width != wanted.width || now.height != wanted.height) {
      row->SetRect(wanted);
      row->PlaceDial();
    }
    y += height + 1;
  }
}

void GenericEffectEditor::Layout(PixelSize available, bool fill, PixelSize fallback) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t spacing = services.Spacing();
  const bool window = Mode() == EffectEditorMode::PluginWindow;
  // The first pass measures the height at the fallback width. Only if that height fits is the
  // available width taken and the rows laid out again; otherwise the fallback width stays.
  LayoutRows(fallback.width);
  std::int32_t content = 0;
  if (!rows_.empty()) {
    // The 2 stands for the box's pixel above and below the rows. Two rows of 20 at y 1 and 22 end
    // at 42, giving 43 in a window; racks add the spacing on both sides.
    content = rows_.back()->RectRef().Bottom() + 2 - rows_.front()->RectRef().y + (window ? 0 : 2 * spacing);
  } else if (Mode() == EffectEditorMode::Rack) {
    // Room for one line of text inside the frame; an empty mixer rack keeps a content height of 0.
    content = services.RowHeight() + 2 + 2 * spacing;
  }
  const std::int32_t height = std::max(content, fill ? available.height : 0);
  std::int32_t width = fallback.width;
  if (height <= available.height && available.width != fallback.width) {
    width = available.width;
    LayoutRows(width);
  }
  ApplySize({width, height});
}

void GenericEffectEditor::OnShown(bool shown) {
  if (!shown || rows_.empty()) {
    repaint_.DisconnectFromAll();
    return;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  ConnectRepaint();
}

Rect GenericEffectEditor::EmptyFrame() const {
  const std::int32_t spacing = TheEffectEditorServices().Spacing();
  return {spacing, spacing, RectRef().width - 2 * spacing, RectRef().height - 2 * spacing};
}

bool GenericEffectEditor::OnLeftDown(WidgetEvent& event) {
  pressedEmpty_ = false;
  if (!rows_.empty() || Mode() != EffectEditorMode::Rack || !RectHoldsPoint(EmptyFrame(), {event.x, event.y})) return false;
  // The press count is kept so that the release can tell whether another left press came in
  // between, which cancels the click.
  clickStamp_ = CurrentScrollInput().LeftPressCount();
  pressedEmpty_ = true;
  return true;
}

bool GenericEffectEditor::OnLeftUp(WidgetEvent& event) {
  if (!pressedEmpty_) return false;
  pressedEmpty_ = false;
  // A cancelled click still returns true, because the press was taken here and its release belongs
  // with it.
  if (clickStamp_ != CurrentScrollInput().LeftPressCount() || !RectHoldsPoint(EmptyFrame(), {event.x, event.y})) return true;
  AddAllRackParameters();
  return true;
}

void GenericEffectEditor::AddAllRackParameters() {
  // The command needs the inspector's editor view, found by climbing the parents. The cast below
  // relies on the element id alone, so that id must stay unique to TrackInspector; outside an
  // inspector the click does nothing.
  Widget* w = Parent();
  while (w != nullptr && w->id != TrackInspector::kElementId) w = w->Parent();
  if (w == nullptr) return;
  EditorView* view = static_cast<TrackInspector*>(w)->Editor();
  Track* track = EditedTrack();
  if (view == nullptr || track == nullptr) return;
  ObjectRef link;
  link.Set(track);
  TrackMenu::Execute(*view, kAddAllRackParameters, link);
  link.Reset();
}
