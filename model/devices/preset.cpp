#include "model/devices/preset.h"

#include <algorithm>
#include <cstring>

#include "core/change_stamp.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/devices/sysex_data.h"
#include "model/objects/object_icon.h"

namespace {

std::unique_ptr<std::uint8_t[]> CopyBytes(const std::uint8_t* bytes, std::uint64_t size) {
  if (bytes == nullptr || size == 0) return nullptr;
  auto copy = std::make_unique<std::uint8_t[]>(size);
  std::memcpy(copy.get(), bytes, size);
  return copy;
}

std::int32_t NextDataStamp(std::int32_t stamp) {
  return static_cast<std::int32_t>(NextChangeStamp(static_cast<std::uint32_t>(stamp)));
}

}  // namespace

Preset::Preset() {
  SetType(ObjectType::Preset);
  InitName(GetText(text_id::text_preset_newpreset));
  Changed.ConnectTo(DataChanged);
}

Preset::Preset(const Preset& source)
    : DatabaseObject(source),
      kind_(source.kind_),
      programNumber_(source.programNumber_),
      lowNote_(source.lowNote_),
      highNote_(source.highNote_),
      keptKeyRangeMarks_(source.keptKeyRangeMarks_),
      data_(CopyBytes(source.data_.get(), source.dataSize_)),
      dataSize_(data_ ? source.dataSize_ : 0),
      dataStamp_(NextDataStamp(0)) {
  Changed.ConnectTo(DataChanged);
}

void Preset::OnDelete(LockToken& token, DatabaseObject* projectRoot) {
  data_.reset();
  dataSize_ = 0;
  DatabaseObject::OnDelete(token, projectRoot);
}

void Preset::DataWasChanged(LockToken& token) {
  dataStamp_ = NextDataStamp(dataStamp_);
  MarkModified(token, true);
  DataChanged.Emit();
}

void Preset::SetKind(LockToken& token, std::int32_t kind) {
  if (kind == kind_) return;
  kind_ = kind;
  DataWasChanged(token);
}

void Preset::SetProgramNumber(LockToken& token, std::int32_t number) {
  if (number == programNumber_) return;
  programNumber_ = number;
  DataWasChanged(token);
}

void Preset::SetNoteRange(LockToken& token, std::uint8_t a, std::uint8_t b) {
  const std::uint8_t low = std::min(a, b), high = std::max(a, b);
  if (low == lowNote_ && high == highNote_) return;
  lowNote_ = low;
  highNote_ = high;
  keptKeyRangeMarks_.reset();
  MarkModified(token, true);
  Changed.Emit();
}

bool Preset::SameData(const std::uint8_t* bytes, std::uint64_t size) const {
  if (bytes == nullptr) size = 0;
  if (size != dataSize_) return false;
  return size == 0 || std::memcmp(bytes, data_.get(), size) == 0;
}

void Preset::SetData(LockToken& token, const std::uint8_t* bytes, std::uint64_t size) {
  if (SameData(bytes, size)) return;
  data_ = CopyBytes(bytes, size);
  dataSize_ = data_ ? size : 0;
  DataWasChanged(token);
}

void Preset::TakeData(LockToken& token, PresetData data) {
  if (data.bytes == nullptr) data.size = 0;
  const bool same = SameData(data.bytes.get(), data.size);
  data_ = std::move(data.bytes);
  dataSize_ = data_ ? data.size : 0;
  if (!same) DataWasChanged(token);
}

PresetData Preset::GetSysExBytes() const {
  if (kind_ != preset_kind::kSysEx) return {};
  return InflateSysExData({data_.get(), static_cast<std::size_t>(dataSize_)});
}

bool Preset::IsSamePreset(const Preset& other) const {
  if (kind_ != other.kind_ || kind_ <= 0) return false;
  if (IsProgramPresetKind(kind_))
    return programNumber_ == other.programNumber_ && lowNote_ == other.lowNote_ && highNote_ == other.highNote_;
  if (kind_ <= preset_kind::kPluginBankState)
    return dataSize_ == other.dataSize_ && GetName() == other.GetName() &&
           (dataSize_ == 0 || std::memcmp(data_.get(), other.data_.get(), dataSize_) == 0);
  return kind_ == preset_kind::kLocalBank;
}

Preset* FindEnclosingPreset(DatabaseObject* object) {
  if (object == nullptr || object->GetType() != ObjectType::Preset) return nullptr;
  for (auto* p = static_cast<Preset*>(object);;) {
    if (p->GetKind() >= preset_kind::kPluginState && p->GetKind() <= preset_kind::kLocalBank) return p;
    DatabaseObject* up = p->GetParent();
    while (up != nullptr && up->GetType() != ObjectType::Preset) {
      if (up->GetType() == ObjectType::DeviceDefinition) return nullptr;
      up = up->GetParent();
    }
    if (up == nullptr) return nullptr;
    p = static_cast<Preset*>(up);
  }
}

bool IsInsideLocalBank(DatabaseObject* object) {
  const Preset* enclosing = FindEnclosingPreset(object);
  return enclosing != nullptr && enclosing->GetKind() == preset_kind::kLocalBank;
}

const Bitmap* Preset::GetIcon(int variant) const {
  ObjectIcon icon = ObjectIcon::ProgramPreset;
  if (kind_ == preset_kind::kSysEx) icon = ObjectIcon::SysExPreset;
  if (kind_ == preset_kind::kPluginState) icon = ObjectIcon::PluginProgramPreset;
  if (kind_ == preset_kind::kPluginBankState || kind_ == preset_kind::kLocalBank) icon = ObjectIcon::BankPreset;
  return ObjectIconBitmap(icon, variant);
}
