#include "app/plugins/program_presets.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <unordered_set>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "devices/hosting/hosted_device.h"
#include "model/devices/device_definition.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"

namespace {

constexpr std::int32_t kMaxLetterFolders = 26;
constexpr std::int32_t kMaxCategoryFolders = 1000;

// The bank folders of one set of presets, made in order, not yet attached.
class ProgramBankFolders {
 public:
  ProgramBankFolders(LockToken& token, std::int32_t count) : token_(token) {
    if (count <= kProgramsPerBankFolder) return;
    const std::int32_t folders = (count - 1) / kProgramsPerBankFolder + 1;
    for (std::int32_t f = 0; f < folders; ++f) {
      auto* folder = new Folder();
      folder->SetName(token, BankFolderName(f, folders));
      folders_.push_back(folder);
    }
  }
  // Bank folders that ended up without a parent go.
  ~ProgramBankFolders() {
    for (Folder* folder : folders_)
      if (folder->GetParent() == nullptr) folder->Delete(token_);
  }
  ProgramBankFolders(const ProgramBankFolders&) = delete;
  ProgramBankFolders& operator=(const ProgramBankFolders&) = delete;

  bool Used() const noexcept { return !folders_.empty(); }
  void AttachAll(DatabaseObject& parent) {
    for (Folder* folder : folders_) folder->AttachChild(token_, parent, nullptr);
  }
  // Where program i goes: its bank folder, else the parent.
  DatabaseObject& TargetOf(std::int32_t i, DatabaseObject& parent) {
    return Used() ? *folders_[std::size_t(i / kProgramsPerBankFolder)] : parent;
  }
  Folder* FolderOf(std::int32_t i) { return Used() ? folders_[std::size_t(i / kProgramsPerBankFolder)] : nullptr; }

 private:
  LockToken& token_;
  std::vector<Folder*> folders_;
};

bool IsProgramPresetMatch(const DatabaseObject& object, std::int32_t kind, std::int32_t number) {
  const auto& preset = static_cast<const Preset&>(object);
  return preset.GetKind() == kind && preset.GetProgramNumber() == number;
}

using PlacedProgramPresets = std::unordered_set<const DatabaseObject*>;

// The first preset below root of that kind and number that this pass has
// not placed yet, detached for reuse. A folder it leaves empty passes its
// name to the bank folder that receives the program (so a renamed bank
// keeps its name) and is dissolved; the place the presets are filed into
// is never dissolved, nor a folder of this pass (only placed presets are
// in those).
Preset* TakeExistingProgramPreset(LockToken& token, DatabaseObject& root, const DatabaseObject& keep,
                                  std::int32_t kind, std::int32_t number, Folder* bankFolder,
                                  const PlacedProgramPresets& placed) {
  DatabaseObject* found = root.FindFirst(ObjectType::Preset);
  while (found != nullptr && (placed.count(found) != 0 || !IsProgramPresetMatch(*found, kind, number)))
    found = DatabaseObject::FindNext(&root, found);
  if (found == nullptr) return nullptr;
  DatabaseObject* former = found->GetParent();
  found->Detach(token);
  if (former != nullptr && former != &keep && former != &root && former->GetType() == ObjectType::Folder &&
      former->GetChildCount() == 0) {
    if (bankFolder != nullptr) bankFolder->SetName(token, former->GetName());
    former->Dissolve(token);
  }
  return static_cast<Preset*>(found);
}

Preset* MakeProgramPreset(LockToken& token, std::int32_t kind, std::int32_t number) {
  auto* preset = new Preset();
  preset->SetKind(token, kind);
  preset->SetProgramNumber(token, number);
  return preset;
}

std::int32_t BankByte(std::int32_t value) { return value < 0 ? 0 : value & 0x7F; }

}  // namespace

std::wstring BankFolderName(std::int32_t index, std::int32_t folders) {
  const std::wstring& bank = GetText(text_id::text_preset_bank);
  if (folders <= kMaxLetterFolders) return fmt::format(L"{} {}", bank, wchar_t(L'A' + index));
  return fmt::format(L"{} {}", bank, index + 1);
}

std::int32_t MidiProgramPresetKind(std::int32_t bankMsb, std::int32_t bankLsb) {
  if (bankMsb >= 0 && bankLsb >= 0) return preset_kind::kProgramBankBoth;
  if (bankMsb >= 0) return preset_kind::kProgramBankMsb;
  if (bankLsb >= 0) return preset_kind::kProgramBankLsb;
  return preset_kind::kProgramChange;
}

std::int32_t MidiProgramNumber(std::int32_t bankMsb, std::int32_t bankLsb, std::int32_t program) {
  return (BankByte(bankMsb) << 14) | (BankByte(bankLsb) << 7) | BankByte(program);
}

void CreateProgramPresets(LockToken& token, DatabaseObject& parent, std::int32_t count) {
  if (count <= 0) return;
  ProgramBankFolders banks(token, count);
  banks.AttachAll(parent);
  const std::wstring& program = GetText(text_id::text_preset_program);
  for (std::int32_t i = 0; i < count; ++i) {
    Preset* preset = MakeProgramPreset(token, preset_kind::kPluginProgram, i);
    preset->SetName(token, fmt::format(L"{} {}", program, i + 1));
    preset->AttachChild(token, banks.TargetOf(i, parent), nullptr);
  }
}

void CreatePluginProgramPresets(LockToken& token, HostedDevice& device, DatabaseObject& parent, bool keepExisting) {
  const std::int32_t count = device.GetProgramCount();
  if (count < 1) return;
  ProgramBankFolders banks(token, count);
  banks.AttachAll(parent);
  PlacedProgramPresets placed;
  for (std::int32_t i = 0; i < count; ++i) {
    Preset* preset = nullptr;
    if (keepExisting)
      preset = TakeExistingProgramPreset(token, parent, parent, preset_kind::kPluginProgram, i, banks.FolderOf(i),
                                         placed);
    if (preset == nullptr) preset = MakeProgramPreset(token, preset_kind::kPluginProgram, i);
    preset->SetName(token, device.GetProgramNameAt(i));
    preset->AttachChild(token, banks.TargetOf(i, parent), nullptr);
    placed.insert(preset);
  }
}

void CreateMidiProgramPresets(LockToken& token, HostedDevice& device, DeviceDefinition& definition,
                              bool keepExisting) {
  const std::int32_t count = device.GetMidiProgramCount();
  if (count < 1) return;
  DatabaseObject& target = *definition.CreateMidiProgramPresets(token, false);
  const std::int32_t categories = device.GetMidiProgramCategoryCount();
  const bool byCategory = categories >= 1 && categories <= kMaxCategoryFolders;
  std::vector<Folder*> categoryFolders;
  if (byCategory) {
    for (std::int32_t c = 0; c < categories; ++c) {
      std::wstring name;
      std::int32_t parentCategory = -1;
      device.GetMidiProgramCategory(c, name, parentCategory);
      auto* folder = new Folder();
      folder->SetName(token, name);
      categoryFolders.push_back(folder);
    }
  }
  ProgramBankFolders banks(token, byCategory ? 0 : count);
  banks.AttachAll(target);
  PlacedProgramPresets placed;
  for (std::int32_t i = 0; i < count; ++i) {
    std::wstring name;
    std::int32_t category = -1, msb = -1, lsb = -1, program = 0;
    device.GetMidiProgramName(i, name, category, msb, lsb, program);
    const std::int32_t kind = MidiProgramPresetKind(msb, lsb);
    const std::int32_t number = MidiProgramNumber(msb, lsb, program);
    Preset* preset = nullptr;
    if (keepExisting)
      preset = TakeExistingProgramPreset(token, definition, target, kind, number, banks.FolderOf(i), placed);
    if (preset == nullptr) preset = MakeProgramPreset(token, kind, number);
    preset->SetName(token, name);
    DatabaseObject* place = &banks.TargetOf(i, target);
    if (byCategory && category >= 0 && category < categories) {
      Folder* folder = categoryFolders[std::size_t(category)];
      if (folder->GetParent() == nullptr) folder->AttachChild(token, target, nullptr);
      place = folder;
    }
    preset->AttachChild(token, *place, nullptr);
    placed.insert(preset);
  }
  for (Folder* folder : categoryFolders)
    if (folder->GetParent() == nullptr) folder->Delete(token);
}

void FollowDevicePrograms(LockToken& token, HostedDevice& device, DatabaseObject& bank) {
  CreatePluginProgramPresets(token, device, bank, true);
  const std::int32_t count = device.GetProgramCount();
  std::vector<DatabaseObject*> surplus;
  for (DatabaseObject* found = bank.FindFirst(ObjectType::Preset); found != nullptr;
       found = DatabaseObject::FindNext(&bank, found)) {
    const auto& preset = static_cast<const Preset&>(*found);
    if (preset.GetKind() == preset_kind::kPluginProgram && preset.GetProgramNumber() >= count) surplus.push_back(found);
  }
  for (DatabaseObject* preset : surplus) preset->Delete(token);
}

void UpdateProgramList(LockToken& token, HostedDevice& device, DeviceDefinition& definition) {
  for (DatabaseObject* found = definition.FindFirst(ObjectType::Preset); found != nullptr;
       found = DatabaseObject::FindNext(&definition, found)) {
    if (static_cast<const Preset&>(*found).GetKind() != preset_kind::kLocalBank) continue;
    FollowDevicePrograms(token, device, *found);
    break;
  }
  if (device.GetMidiProgramCount() > 0) CreateMidiProgramPresets(token, device, definition, true);
}
