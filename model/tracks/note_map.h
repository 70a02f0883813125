#pragma once
// The note (drum) map of a track: which notes are shown, soloed and muted
// in drum map mode, the rows of the shown notes, and per-note entries of an
// output note and a name.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// A set of the 128 MIDI notes.
struct NoteSet {
  std::uint64_t bits[2] = {0, 0};

  static NoteSet All() noexcept { return NoteSet{{~0ull, ~0ull}}; }
  static NoteSet Of(std::initializer_list<int> notes) noexcept {
    NoteSet s;
    for (int n : notes) s.Set(n, true);
    return s;
  }
  bool Has(int note) const noexcept {
    return note >= 0 && note < 128 && ((bits[note >> 6] >> (note & 63)) & 1u) != 0;
  }
  void Set(int note, bool on) noexcept {
    if (note < 0 || note >= 128) return;
    const std::uint64_t bit = 1ull << (note & 63);
    bits[note >> 6] = on ? bits[note >> 6] | bit : bits[note >> 6] & ~bit;
  }
  int Count() const noexcept;
  bool Empty() const noexcept { return (bits[0] | bits[1]) == 0; }
  NoteSet operator&(const NoteSet& o) const noexcept { return NoteSet{{bits[0] & o.bits[0], bits[1] & o.bits[1]}}; }
  NoteSet Without(const NoteSet& o) const noexcept { return NoteSet{{bits[0] & ~o.bits[0], bits[1] & ~o.bits[1]}}; }
  bool operator==(const NoteSet&) const noexcept = default;
};

struct NoteMapEntry {
  int mapping = -1;  // -1 = none
  std::wstring name;
  bool IsEmpty() const noexcept { return mapping == -1 && name.empty(); }
};

class NoteMap {
 public:
  static constexpr std::uint8_t kNoRow = 255;

  NoteMap() = default;
  NoteMap(const NoteMap& source);
  NoteMap& operator=(const NoteMap&) = delete;

  bool IsEnabled(int note) const noexcept { return enabled_.Has(note); }
  bool IsSoloed(int note) const noexcept { return solo_.Has(note); }
  bool IsMuted(int note) const noexcept { return muted_.Has(note); }
  const NoteSet& EnabledNotes() const noexcept { return enabled_; }
  const NoteSet& SoloNotes() const noexcept { return solo_; }
  const NoteSet& MutedNotes() const noexcept { return muted_; }
  int RowCount() const noexcept { return rowCount_; }
  // The row of a note, counting enabled notes from 127 downward; kNoRow for
  // a note that is not shown.
  std::uint8_t RowOf(int note) const noexcept;
  bool HasRowTable() const noexcept { return rows_ != nullptr; }
  int EntryCount() const noexcept { return entryCount_; }
  const NoteMapEntry* Entry(int note) const noexcept;

  // Each returns whether anything changed.
  bool SetEnabledNotes(const NoteSet& notes);
  bool SetSoloNotes(const NoteSet& notes);
  bool SetMutedNotes(const NoteSet& notes);
  bool SetEntry(int note, int mapping, const std::wstring& name);

 private:
  NoteSet enabled_ = NoteSet::All();
  NoteSet solo_;
  NoteSet muted_;
  int rowCount_ = 128;
  std::unique_ptr<std::array<std::uint8_t, 128>> rows_;
  int entryCount_ = 0;
  std::unique_ptr<std::array<NoteMapEntry, 128>> entries_;
};
