#pragma once
// A selectable sound setting of a device. Program presets (kinds 1 to 5)
// tell the engine how to select a program and over which keys; library
// presets (kinds 6 to 9) carry data: SysEx messages or a plug-in's saved
// program or bank state.

#include <cstdint>
#include <memory>
#include <optional>

#include "model/objects/database_object.h"

namespace preset_kind {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kPluginProgram = 1;
inline constexpr std::int32_t kProgramChange = 2;
inline constexpr std::int32_t kProgramBankMsb = 3;
inline constexpr std::int32_t kProgramBankLsb = 4;
inline constexpr std::int32_t kProgramBankBoth = 5;
inline constexpr std::int32_t kSysEx = 6;           // 4-byte raw length + zlib stream
inline constexpr std::int32_t kPluginState = 7;     // a serialized plug-in program state
inline constexpr std::int32_t kPluginBankState = 8; // a serialized plug-in bank state
inline constexpr std::int32_t kLocalBank = 9;       // a plug-in's own bank
}  // namespace preset_kind

inline bool IsProgramPresetKind(std::int32_t kind) { return kind >= 1 && kind <= 5; }
inline bool IsLibraryPresetKind(std::int32_t kind) { return kind >= 6 && kind <= 9; }
// Program presets that select by MIDI program change (and bank select).
inline bool IsProgramChangePresetKind(std::int32_t kind) { return kind >= 2 && kind <= 5; }

// An owned byte buffer with its size.
struct PresetData {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint64_t size = 0;
  explicit operator bool() const noexcept { return bytes != nullptr; }
};

class Preset : public DatabaseObject {
 public:
  Preset();
  Preset(const Preset& source);

  void OnDelete(LockToken& token, DatabaseObject* projectRoot) override;
  // SysEx data, plug-in program, bank (plug-in or local), else program.
  const Bitmap* GetIcon(int variant) const override;

  // Kind, program number and data advance the data stamp and emit
  // DataChanged (which delivers Changed too).
  void SetKind(LockToken& token, std::int32_t kind);
  // Bits 0..6 the program, 7..13 the bank LSB, 14..20 the bank MSB.
  void SetProgramNumber(LockToken& token, std::int32_t number);
  // Stores the smaller note as low and the larger as high; a changed range
  // drops the kept key-range marks.
  void SetNoteRange(LockToken& token, std::uint8_t a, std::uint8_t b);
  // A local bank's key-range marks as a project file gave them (bits 6 and
  // 7 of its kind byte): no key bytes follow a local bank there, so its
  // range itself is not stored, and the marks are kept to be written back.
  void KeepKeyRangeMarks(std::uint8_t marks) noexcept { keptKeyRangeMarks_ = marks; }
  std::optional<std::uint8_t> KeptKeyRangeMarks() const noexcept { return keptKeyRangeMarks_; }
  // Copies the bytes (none when bytes is null).
  void SetData(LockToken& token, const std::uint8_t* bytes, std::uint64_t size);
  // Takes the buffer in every case.
  void TakeData(LockToken& token, PresetData data);

  // The SysEx messages of a kind-6 preset, inflated; empty when there are
  // none or the data are damaged.
  PresetData GetSysExBytes() const;
  bool IsSamePreset(const Preset& other) const;

  std::int32_t GetKind() const noexcept { return kind_; }
  std::int32_t GetProgramNumber() const noexcept { return programNumber_; }
  std::uint8_t GetLowNote() const noexcept { return lowNote_; }
  std::uint8_t GetHighNote() const noexcept { return highNote_; }
  const std::uint8_t* GetData() const noexcept { return data_.get(); }
  std::uint64_t GetDataSize() const noexcept { return dataSize_; }
  std::int32_t GetDataStamp() const noexcept { return dataStamp_; }

  Signal DataChanged;

 private:
  bool SameData(const std::uint8_t* bytes, std::uint64_t size) const;
  void DataWasChanged(LockToken& token);

  std::int32_t kind_ = preset_kind::kNone;
  std::int32_t programNumber_ = 0;
  std::uint8_t lowNote_ = 0;
  std::uint8_t highNote_ = 127;
  std::optional<std::uint8_t> keptKeyRangeMarks_;
  std::unique_ptr<std::uint8_t[]> data_;
  std::uint64_t dataSize_ = 0;
  std::int32_t dataStamp_ = 1;
};

// The nearest plug-in state preset (kinds 7 to 9): the preset itself or an
// enclosing preset below the same device definition; null when there is none.
Preset* FindEnclosingPreset(DatabaseObject* object);
// Whether that preset is a local bank (kind 9).
bool IsInsideLocalBank(DatabaseObject* object);
