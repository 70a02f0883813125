// Moving the source's remaining devices into the target's device folders:
// port and bus mappings into the target's folders of their kind, the rest
// of the source's devices container ahead of the target's own devices.
#include <array>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/copying/merge_state.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"

namespace {

// The values index kFolderNames and the folder arrays, so the order must match in both; None comes
// last because it has no slot there.
enum class PortKind { AudioInput, AudioOutput, MidiInput, Bus, MidiOutput, None };
constexpr std::size_t kPortKinds = 5;
constexpr std::array<std::uint32_t, kPortKinds> kFolderNames = {
    text_id::text_folder_audioinputs, text_id::text_folder_audiooutputs, text_id::text_folder_midiinputs,
    text_id::text_folder_busses, text_id::text_folder_midioutputs};

const std::wstring& StandardName(PortKind kind) { return GetText(kFolderNames[static_cast<std::size_t>(kind)]); }

// Tests the ancestors but not the object itself, and ends before stop, or at the root when stop is
// null.
bool LiesInFolderNamed(const DatabaseObject& object, const std::wstring& name, const DatabaseObject* stop) {
  for (const DatabaseObject* a = object.GetParent(); a != nullptr && a != stop; a = a->GetParent())
    if (a->GetType() == ObjectType::Folder && a->GetName() == name) return true;
  return false;
}

// The kind of folder a mapping belongs in; MIDI output mappings only when
// they lie in a "MIDI Outputs" folder.
PortKind KindOf(const DatabaseObject& object, bool withMidiOutputs) {
  if (object.GetType() != ObjectType::DeviceMap) return PortKind::None;
  const auto& map = static_cast<const DeviceMap&>(object);
  // The first test that holds decides, so a bus that also has a MIDI output counts as Bus.
  if (map.IsAudioInputMap()) return PortKind::AudioInput;
  if (map.IsAudioOutputMap()) return PortKind::AudioOutput;
  if (map.IsMidiInputMap()) return PortKind::MidiInput;
  if (map.IsBus()) return PortKind::Bus;
  if (withMidiOutputs && map.HasMidiOutput() && LiesInFolderNamed(map, StandardName(PortKind::MidiOutput), nullptr))
    return PortKind::MidiOutput;
  return PortKind::None;
}

// An object is not below itself.
bool IsBelow(const DatabaseObject& object, const DatabaseObject& ancestor) {
  for (const DatabaseObject* a = object.GetParent(); a != nullptr; a = a->GetParent())
    if (a == &ancestor) return true;
  return false;
}

DatabaseObject* ChildFolderNamed(const DatabaseObject& container, const std::wstring& name) {
  for (DatabaseObject* c = container.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::Folder && c->GetName() == name) return c;
  return nullptr;
}

// The target's folder for each kind: above its first mapping of that kind,
// else the container's child folder of the standard name (always so for
// MIDI outputs).
std::array<DatabaseObject*, kPortKinds> FindTargetFolders(const DatabaseObject& container) {
  std::array<DatabaseObject*, kPortKinds> folders{};
  for (DatabaseObject* m = container.FindFirst(ObjectType::DeviceMap); m != nullptr;
       m = DatabaseObject::FindNext(&container, m)) {
    const PortKind kind = KindOf(*m, false);
    if (kind == PortKind::None || folders[static_cast<std::size_t>(kind)] != nullptr) continue;
    // The container is tested too before the climb ends. If no folder is found the slot stays
    // empty, and a later mapping of the kind can still fill it.
    for (DatabaseObject* a = m->GetParent(); a != nullptr; a = a == &container ? nullptr : a->GetParent())
      if (a->GetType() == ObjectType::Folder) {
        folders[static_cast<std::size_t>(kind)] = a;
        break;
      }
  }
  for (std::size_t k = 0; k < kPortKinds; ++k)
    if (folders[k] == nullptr)
      folders[k] = ChildFolderNamed(container, StandardName(static_cast<PortKind>(k)));
  return folders;
}

// A folder that holds nothing but mappings of one kind moves as a whole.
bool HoldsOnlyKind(const DatabaseObject& folder, PortKind kind) {
  // The mask has to be mappings and nothing else, so a folder with other types in it fails before
  // its children are looked at.
  if (folder.GetTypeMask() != TypeMask::Of(ObjectType::DeviceMap)) return false;
  for (const DatabaseObject* c = folder.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() != ObjectType::DeviceMap || KindOf(*c, true) != kind) return false;
  return true;
}

// Works upwards, since removing one folder can empty the one above it. The parent is read before
// the folder dissolves, and the container stays even when empty.
void DissolveEmptiedFolders(LockToken& token, DatabaseObject* folder, const DatabaseObject& container) {
  while (folder != nullptr && folder != &container && folder->GetType() == ObjectType::Folder &&
         folder->GetChildCount() == 0) {
    DatabaseObject* up = folder->GetParent();
    folder->Dissolve(token);
    folder = up;
  }
}

void PlacePortMappings(MergeState& state, DatabaseObject& from, const std::array<DatabaseObject*, kPortKinds>& to) {
  // The mappings are collected first because the loop changes the tree it would otherwise be
  // walking.
  for (DatabaseObject* m : CollectOfType(from, ObjectType::DeviceMap)) {
    if (!IsBelow(*m, from)) continue;  // moved with its folder
    const PortKind kind = KindOf(*m, true);
    if (kind == PortKind::None) continue;
    DatabaseObject* folder = to[static_cast<std::size_t>(kind)];
    // Without a folder in the target the mapping stays put, and MoveContainerChildren takes it
    // along later.
    if (folder == nullptr) continue;
    DatabaseObject* parent = m->GetParent();
    DatabaseObject* moved = m;
    // The whole folder moves only when it lies at least two levels below from and doesn't bear the
    // standard name; otherwise its mappings move singly. The test is repeated for each mapping: in
    // a folder with one audio input and then two busses, the input moves out alone, after which
    // the first bus can take the folder with it.
    if (parent != &from && parent->GetParent() != &from && parent->GetFirstChild() == m &&
        parent->GetType() == ObjectType::Folder && HoldsOnlyKind(*parent, kind) &&
        parent->GetName() != StandardName(kind))
      moved = parent;
    DatabaseObject* left = moved->GetParent();
    moved->AttachChild(state.token, *folder, nullptr);
    DissolveEmptiedFolders(state.token, left, from);
  }
}

void MoveContainerChildren(MergeState& state, DatabaseObject& from, DatabaseObject& to) {
  const TypeMask devices(0x1E0u);  // mappings, definitions, presets and parameters
  // Fixed before anything moves, so children A and B land as A, B ahead of the target's former
  // first child.
  DatabaseObject* before = state.options.devicesAtEnd ? nullptr : to.GetFirstChild();
  std::vector<DatabaseObject*> children;
  for (DatabaseObject* c = from.GetFirstChild(); c != nullptr; c = c->NextSibling()) children.push_back(c);
  for (DatabaseObject* c : children) {
    const bool holdsDevices = c->GetTypeMaskWithSelf().Meets(devices);
    // True for a folder with nothing but folders below it, or nothing at all. Such a folder
    // follows the devices only out of a real devices folder; directly in the source project
    // nothing ties it to devices, so it goes to the end of the target.
    const bool onlyFolders = c->GetType() == ObjectType::Folder &&
                             (c->GetTypeMask() & TypeMask(~TypeMask::Of(ObjectType::Folder).Bits())).Empty();
    if (holdsDevices || (onlyFolders && &from != &state.source)) c->AttachChild(state.token, to, before);
    else c->AttachChild(state.token, state.target, nullptr);
  }
  // The loop has moved all children out by now. The source project itself is never dissolved here.
  if (&from != &state.source) from.Dissolve(state.token);
}

}  // namespace

void PlaceDevices(MergeState& state) {
  if (state.source.GetType() != ObjectType::Project || state.target.GetType() != ObjectType::Project) return;
  DatabaseObject* from = static_cast<const Project&>(state.source).FindDevicesFolder();
  DatabaseObject* to = static_cast<const Project&>(state.target).FindDevicesFolder();
  if (from == nullptr || to == nullptr) return;
  // The target's folders are looked up before the first move, so only its own mappings decide
  // them. Port mappings must go first, because the next step empties and may dissolve from.
  PlacePortMappings(state, *from, FindTargetFolders(*to));
  MoveContainerChildren(state, *from, *to);
}
