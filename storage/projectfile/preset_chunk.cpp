// The pres chunk: one record per Preset. Plug-in state blocks can be far
// larger than what chunks are loaded whole for, so the chunk is read from
// the file: whole when it is small, else through a window, with blocks
// that do not fit the window read into buffers of their own.

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/devices/preset.h"
#include "storage/projectfile/preset_chunk_window.h"
#include "storage/projectfile/project_file.h"

namespace {

constexpr std::uint8_t kKindBits = 0x0F;
constexpr std::uint8_t kOneKey = 0x40;
constexpr std::uint8_t kKeyRange = 0x80;
// Files below this version numbered the kinds above 3 one lower.
constexpr std::uint16_t kKindsRenumbered = 3;

bool HasDataBlock(std::int32_t kind) { return kind >= preset_kind::kSysEx && kind <= preset_kind::kPluginBankState; }

std::uint8_t KeyRangeBits(const Preset& preset) {
  if (preset.GetLowNote() == preset.GetHighNote()) return kOneKey;
  if (preset.GetLowNote() == 0 && preset.GetHighNote() == 127) return 0;
  return kKeyRange;
}

}  // namespace

FileStatus ProjectFile::WritePresets(LockToken&, DatabaseObject& root) {
  for (DatabaseObject* o = root.FindFirst(ObjectType::Preset); o != nullptr && Succeeded(out_.Status());
       o = DatabaseObject::FindNext(&root, o)) {
    const auto& preset = static_cast<const Preset&>(*o);
    const std::int32_t kind = preset.GetKind();
    out_.Varint(objects_.IndexOf(o));
    if (HasDataBlock(kind)) {
      out_.Byte(static_cast<std::uint8_t>(kind & kKindBits));
      out_.Varint(preset.GetDataSize());
      out_.Bytes(preset.GetData(), static_cast<std::size_t>(preset.GetDataSize()));
      continue;
    }
    if (kind == preset_kind::kLocalBank) {
      // A local bank's kind carries the marks of its key range, but no key
      // bytes follow: marks read from a file are written back as they were.
      const std::uint8_t marks = preset.KeptKeyRangeMarks().value_or(KeyRangeBits(preset));
      out_.Byte(static_cast<std::uint8_t>((kind & kKindBits) | marks));
      continue;
    }
    const std::uint8_t range = KeyRangeBits(preset);
    out_.Byte(static_cast<std::uint8_t>((kind & kKindBits) | range));
    out_.Varint(static_cast<std::uint32_t>(preset.GetProgramNumber()));
    if (range == kOneKey) out_.Byte(preset.GetLowNote());
    if (range == kKeyRange) {
      out_.Byte(preset.GetLowNote());
      out_.Byte(preset.GetHighNote());
    }
  }
  return out_.Status();
}

FileStatus ProjectFile::ReadPresets(ChunkHandler& chunk) {
  LockToken& token = *read_.token;
  PresetChunkWindow window(*this, chunk.Size());
  FileStatus status = kFileOk;
  for (;;) {
    status = window.Refill();
    ChunkReader& in = window.In();
    if (!Succeeded(status) || !in.HasMore()) break;
    auto* preset = objects_.FindAs<Preset>(in.Varint64(), ObjectType::Preset);
    if (preset == nullptr) return kFileCorrupt;
    const std::uint8_t bits = in.Byte();
    std::int32_t kind = bits & kKindBits;
    if (read_.formatVersion < kKindsRenumbered && kind > 3) ++kind;
    if (in.Failed()) return kFileCorrupt;
    preset->SetKind(token, kind);
    if (HasDataBlock(kind)) {
      const std::uint64_t length = in.Varint64();
      if (in.Failed()) return kFileCorrupt;
      if (length == 0) continue;
      if (length <= in.Remaining()) {
        preset->SetData(token, in.Bytes(length), length);
        continue;
      }
      PresetData data;
      status = window.ReadBlock(length, &data);
      if (!Succeeded(status)) return status;
      preset->TakeData(token, std::move(data));
      continue;
    }
    if (kind == preset_kind::kLocalBank) {
      preset->KeepKeyRangeMarks(bits & (kOneKey | kKeyRange));
      continue;
    }
    preset->SetProgramNumber(token, static_cast<std::int32_t>(in.Varint()));
    if ((bits & kKeyRange) != 0) {
      const std::uint8_t low = in.Byte();
      const std::uint8_t high = in.Byte();
      if (!in.Failed()) preset->SetNoteRange(token, low, high);
    } else if ((bits & kOneKey) != 0) {
      const std::uint8_t key = in.Byte();
      if (!in.Failed()) preset->SetNoteRange(token, key, key);
    }
    if (in.Failed()) return kFileCorrupt;
  }
  return WorseStatus(status, window.In().Status());
}
