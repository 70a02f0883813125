/*
 * Finds or creates the standard sub-folders of a device definition and fills some of them with 128
 * numbered presets or parameters. The folder getters share one search and differ in the folder's
 * name and in the test that recognises it by its first preset or parameter, so a lookup may add a
 * child to the definition. The two free functions at the end skip that search and build a new
 * folder on every call.
 */
#include "model/devices/device_definition.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "model/objects/folder.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/object_icon.h"

namespace {

// Takes the first child folder that matches by name or by content, so a renamed folder is still
// found while its first preset or parameter passes the test. An earlier match by content wins over
// a later folder with the exact name. made tells the caller whether the folder is new and still
// empty.
template <class Qualifies>
Folder* FindOrMakeFolder(LockToken& token, DatabaseObject& owner, const std::wstring& name, Qualifies qualifies,
                         bool* made) {
  *made = false;
  for (DatabaseObject* c = owner.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
    if (c->GetType() != ObjectType::Folder) continue;
    if (c->GetName() == name || qualifies(*c)) return static_cast<Folder*>(c);
  }
  auto* folder = new Folder();
  folder->SetName(token, name);
  folder->AttachChild(token, owner, nullptr);
  *made = true;
  return folder;
}

// False for a folder without presets, so an empty folder can be recognised by its name alone.
bool FirstPresetHasKind(const DatabaseObject& folder, bool (*test)(std::int32_t)) {
  const DatabaseObject* p = folder.FindFirst(ObjectType::Preset);
  return p != nullptr && test(static_cast<const Preset*>(p)->GetKind());
}

Folder* MakeMidiParameterFolder(LockToken& token, DatabaseObject& parent, std::uint32_t nameId, std::uint8_t status) {
  auto* folder = new Folder();
  folder->SetName(token, GetText(nameId));
  folder->AttachChild(token, parent, nullptr);
  // n is the 7-bit MIDI data number (note or controller), so 0 to 127 covers the whole range for
  // one status.
  for (int n = 0; n < 128; ++n) {
    auto* parameter = new Parameter();
    parameter->SetMidiMessage(token, status, static_cast<std::uint8_t>(n));
    parameter->AttachChild(token, *folder, nullptr);
  }
  return folder;
}

}  // namespace

DeviceDefinition::DeviceDefinition() {
  SetType(ObjectType::DeviceDefinition);
  InitName(GetText(text_id::text_devicedef_newdevicedef));
}

Folder* DeviceDefinition::GetLibraryFolder(LockToken& token) {
  bool made = false;
  return FindOrMakeFolder(
      token, *this, GetText(text_id::text_folder_library),
      [](const DatabaseObject& f) { return FirstPresetHasKind(f, IsLibraryPresetKind); }, &made);
}

Folder* DeviceDefinition::CreateMidiProgramPresets(LockToken& token, bool createPrograms) {
  bool made = false;
  Folder* folder = FindOrMakeFolder(
      token, *this, GetText(text_id::text_folder_midiprograms),
      [](const DatabaseObject& f) { return FirstPresetHasKind(f, IsProgramChangePresetKind); }, &made);
  // Filling only a new folder keeps a repeated call from adding another 128 presets.
  if (!made || !createPrograms) return folder;
  const std::wstring& program = GetText(text_id::text_preset_program);
  for (int i = 0; i < 128; ++i) {
    auto* preset = new Preset();
    preset->SetKind(token, preset_kind::kProgramChange);
    preset->SetProgramNumber(token, i);
    // The stored program number counts from 0 and the name from 1: i = 0 is named 001, i = 127 is
    // named 128.
    preset->SetName(token, fmt::format(L"{} {:03d}", program, i + 1));
    preset->AttachChild(token, *folder, nullptr);
  }
  return folder;
}

Folder* DeviceDefinition::GetMidiParametersFolder(LockToken& token) {
  bool made = false;
  return FindOrMakeFolder(
      token, *this, GetText(text_id::text_folder_midiparameters),
      [](const DatabaseObject& f) {
        const DatabaseObject* p = f.FindFirst(ObjectType::Parameter);
        return p != nullptr && IsMidiParameterKind(static_cast<const Parameter*>(p)->GetKind());
      },
      &made);
}

Folder* CreatePolyPressureParameters(LockToken& token, DatabaseObject& parent) {
  return MakeMidiParameterFolder(token, parent, text_id::text_folder_polypressure, parameter_kind::kPolyPressure);
}

Folder* CreateControlChangeParameters(LockToken& token, DatabaseObject& parent) {
  return MakeMidiParameterFolder(token, parent, text_id::text_folder_controlchange, parameter_kind::kControlChange);
}

const Bitmap* DeviceDefinition::GetIcon(int variant) const {
  return ObjectIconBitmap(ObjectIcon::DeviceDefinition, variant);
}
