#include "model/tracks/note_map.h"

#include <bit>

int NoteSet::Count() const noexcept { return std::popcount(bits[0]) + std::popcount(bits[1]); }

NoteMap::NoteMap(const NoteMap& source)
    : enabled_(source.enabled_),
      solo_(source.solo_),
      muted_(source.muted_),
      rowCount_(source.rowCount_),
      entryCount_(source.entryCount_) {
  if (source.rows_) rows_ = std::make_unique<std::array<std::uint8_t, 128>>(*source.rows_);
  if (source.entries_) entries_ = std::make_unique<std::array<NoteMapEntry, 128>>(*source.entries_);
}

std::uint8_t NoteMap::RowOf(int note) const noexcept {
  if (note < 0 || note >= 128) return kNoRow;
  if (rows_) return (*rows_)[note];
  return rowCount_ == 128 ? static_cast<std::uint8_t>(127 - note) : kNoRow;
}

const NoteMapEntry* NoteMap::Entry(int note) const noexcept {
  if (!entries_ || note < 0 || note >= 128) return nullptr;
  return &(*entries_)[note];
}

bool NoteMap::SetEnabledNotes(const NoteSet& notes) {
  if (notes == enabled_) return false;
  enabled_ = notes;
  solo_ = solo_ & notes;
  muted_ = muted_ & notes;
  rowCount_ = notes.Count();
  if (rowCount_ == 128 || rowCount_ == 0) {
    rows_.reset();
    return true;
  }
  if (!rows_) rows_ = std::make_unique<std::array<std::uint8_t, 128>>();
  std::uint8_t row = 0;
  for (int note = 127; note >= 0; --note) (*rows_)[note] = notes.Has(note) ? row++ : kNoRow;
  return true;
}

bool NoteMap::SetSoloNotes(const NoteSet& notes) {
  if (notes == solo_) return false;
  solo_ = notes;
  muted_ = muted_.Without(notes);
  return true;
}

bool NoteMap::SetMutedNotes(const NoteSet& notes) {
  if (notes == muted_) return false;
  muted_ = notes;
  solo_ = solo_.Without(notes);
  return true;
}

bool NoteMap::SetEntry(int note, int mapping, const std::wstring& name) {
  if (note < 0 || note >= 128) return false;
  const bool empty = mapping == -1 && name.empty();
  if (empty) {
    if (!entries_ || (*entries_)[note].IsEmpty()) return false;
    (*entries_)[note] = NoteMapEntry{};
    if (--entryCount_ == 0) entries_.reset();
    return true;
  }
  if (!entries_) entries_ = std::make_unique<std::array<NoteMapEntry, 128>>();
  NoteMapEntry& entry = (*entries_)[note];
  if (entry.mapping == mapping && entry.name == name) return false;
  if (entry.IsEmpty()) ++entryCount_;
  entry.mapping = mapping;
  entry.name = name;
  return true;
}
