#pragma once
// Walks the time-signature segments of an arrangement forward from a
// position, as rulers and bar-line views do.

#include <cstdint>

class Arrangement;
struct SignatureEntry;

struct SignatureIterator {
  // The start of the next change when there is none: 99998 whole notes.
  static constexpr std::int64_t kNoChange = 6553468928;

  // The segment in force at the position becomes the current one; before
  // the first entry (or without an arrangement) the current one is 4/4 from 0.
  void Start(const Arrangement* arrangement, std::int64_t position);
  // Moves on to the next segment; nothing without one.
  void Next();

  const Arrangement* arrangement = nullptr;
  const SignatureEntry* next = nullptr;
  std::int64_t start = 0;
  std::int32_t barIndex = 0;
  int numerator = 4;
  int denominator = 4;
  std::uint32_t barLength = 65536;
  std::int64_t nextChange = kNoChange;

 private:
  void Take(const SignatureEntry& entry);
  void SetNext(const SignatureEntry* entry);
};
