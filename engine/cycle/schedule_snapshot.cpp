#include "engine/cycle/schedule_snapshot.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr std::size_t kNone = SIZE_MAX;

// Copies the items from `head` on into the cells with `copy`; the number
// copied.
template <class Item, class Cell, std::size_t N, class Copy>
std::size_t CopyChain(const Item* head, std::array<Cell, N>& cells, Copy copy) noexcept {
  std::size_t n = 0;
  for (const Item* item = head; item != nullptr && n < N; item = item->next.load(std::memory_order_acquire))
    copy(*item, cells[n++]);
  return n;
}

// The index of the cell in force (see InForce) among the first `count`
// cells, or kNone when the first one is not due yet.
template <class Cell, std::size_t N>
std::size_t InForceIndex(const std::array<Cell, N>& cells, const std::atomic<std::size_t>& count,
                         std::int64_t horizon, std::int64_t offset) noexcept {
  const std::size_t n = std::min(count.load(kRelaxed), N);
  const auto due = [&](std::size_t i) { return cells[i].streamTime.load(kRelaxed) - offset; };
  if (n == 0 || due(0) >= horizon) return kNone;
  std::size_t i = 0;
  while (i + 1 < n && due(i + 1) <= horizon) ++i;
  return i;
}

}  // namespace

void ScheduleSnapshot::Publish(std::int64_t blockStart, const TempoItem* tempos,
                               const TimeSignatureItem* signatures) noexcept {
  const std::uint32_t sequence = sequence_.load(kRelaxed);
  sequence_.store(sequence + 1, kRelaxed);
  std::atomic_thread_fence(std::memory_order_release);
  blockStart_.store(blockStart, kRelaxed);
  tempoCount_.store(CopyChain(tempos, tempos_,
                              [](const TempoItem& item, TempoCell& cell) {
                                cell.streamTime.store(item.streamTime.load(kRelaxed), kRelaxed);
                                cell.songPosition.store(item.songPosition, kRelaxed);
                                cell.quarterNotes.store(item.quarterNotes, kRelaxed);
                                cell.playing.store(item.playing, kRelaxed);
                                cell.tempo.store(item.tempo, kRelaxed);
                              }),
                    kRelaxed);
  signatureCount_.store(CopyChain(signatures, signatures_,
                                  [](const TimeSignatureItem& item, SignatureCell& cell) {
                                    cell.streamTime.store(item.streamTime.load(kRelaxed), kRelaxed);
                                    cell.quarterNotes.store(item.quarterNotes, kRelaxed);
                                    cell.barLength.store(item.barLength, kRelaxed);
                                    cell.numerator.store(item.numerator, kRelaxed);
                                    cell.denominator.store(item.denominator, kRelaxed);
                                  }),
                        kRelaxed);
  sequence_.store(sequence + 2, std::memory_order_release);
}

template <class Read>
void ScheduleSnapshot::ReadConsistent(Read read) const noexcept {
  // The cycle publishes before anything of its own asks, so only readers
  // off the cycle ever go round again.
  for (;;) {
    const std::uint32_t before = sequence_.load(std::memory_order_acquire);
    if ((before & 1) != 0) continue;
    read();
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence_.load(kRelaxed) == before) return;
  }
}

TempoPoint ScheduleSnapshot::TempoAt(std::size_t i) const noexcept {
  const TempoCell& cell = tempos_[i];
  return {cell.streamTime.load(kRelaxed), cell.songPosition.load(kRelaxed), cell.quarterNotes.load(kRelaxed),
          cell.playing.load(kRelaxed), cell.tempo.load(kRelaxed)};
}

SignaturePoint ScheduleSnapshot::SignatureAt(std::size_t i) const noexcept {
  const SignatureCell& cell = signatures_[i];
  return {cell.streamTime.load(kRelaxed), cell.quarterNotes.load(kRelaxed), cell.barLength.load(kRelaxed),
          cell.numerator.load(kRelaxed), cell.denominator.load(kRelaxed)};
}

PointsInForce ScheduleSnapshot::InForce(std::int64_t horizonFrames, std::int64_t offset) const noexcept {
  PointsInForce points;
  ReadConsistent([&] {
    points = PointsInForce{};
    points.blockStart = blockStart_.load(kRelaxed);
    const std::int64_t horizon = points.blockStart + horizonFrames;
    const std::size_t tempo = InForceIndex(tempos_, tempoCount_, horizon, offset);
    points.hasTempo = tempo != kNone;
    if (points.hasTempo) points.tempo = TempoAt(tempo);
    const std::size_t signature = InForceIndex(signatures_, signatureCount_, horizon, offset);
    points.hasSignature = signature != kNone;
    if (points.hasSignature) points.signature = SignatureAt(signature);
  });
  return points;
}

std::size_t ScheduleSnapshot::CopyTempoMap(std::span<TempoMapEntry> into) const noexcept {
  std::size_t n = 0;
  ReadConsistent([&] {
    n = std::min({tempoCount_.load(kRelaxed), kCapacity, into.size()});
    for (std::size_t i = 0; i < n; ++i)
      into[i] = TempoMapEntry{tempos_[i].streamTime.load(kRelaxed), tempos_[i].tempo.load(kRelaxed)};
  });
  return n;
}
