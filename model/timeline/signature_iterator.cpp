/*
 * Copies one signature segment at a time out of the arrangement's tempo map and keeps a pointer to
 * the entry that follows. Start picks the segment for a position, and Next moves one entry on. The
 * pointer leads straight into the map's vector, so a rebuild that reallocates it leaves the
 * pointer dangling until Start is called again.
 */
#include "model/timeline/signature_iterator.h"

#include "model/arrangement/arrangement.h"

void SignatureIterator::Take(const SignatureEntry& entry) {
  start = entry.start;
  barIndex = entry.barIndex;
  numerator = entry.numerator;
  denominator = entry.denominator;
  barLength = entry.barLength;
}

void SignatureIterator::SetNext(const SignatureEntry* entry) {
  next = entry;
  nextChange = entry != nullptr ? entry->start : kNoChange;
}

void SignatureIterator::Start(const Arrangement* owner, std::int64_t position) {
  arrangement = owner;
  Take(SignatureEntry{});
  SetNext(nullptr);
  if (owner == nullptr) return;
  const std::vector<SignatureEntry>& list = owner->GetTempoMap().Signatures();
  if (list.empty()) return;
  const SignatureEntry* current = owner->FindSignatureSegment(position);
  if (current == nullptr) {
    SetNext(&list.front());
    return;
  }
  Take(*current);
  const SignatureEntry* after = current + 1;
  // The last entry has no follower, so nextChange becomes kNoChange and a later Next does nothing.
  SetNext(after < list.data() + list.size() ? after : nullptr);
}

void SignatureIterator::Next() {
  if (next == nullptr || arrangement == nullptr) return;
  const std::vector<SignatureEntry>& list = arrangement->GetTempoMap().Signatures();
  const SignatureEntry* current = next;
  Take(*current);
  const SignatureEntry* after = current + 1;
  SetNext(after < list.data() + list.size() ? after : nullptr);
}
