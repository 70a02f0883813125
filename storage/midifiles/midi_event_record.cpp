/*
 * Keeps a pool of records that outlives each use: Clear only resets the count, and Add resets the
 * record it hands out. Growing the pool can move the records, so a reference from Add or the
 * pointers from Ordered must not be kept across a later Add.
 */
#include "storage/midifiles/midi_event_record.h"

#include <algorithm>

MidiEventRecord& MidiEventList::Add(std::int64_t time) {
  if (used_ == records_.size()) records_.emplace_back();
  MidiEventRecord& record = records_[used_++];
  record.time = time;
  record.block.clear();
  record.status = 0;
  record.data1 = kNoMidiData;
  record.data2 = kNoMidiData;
  record.number = 0;
  return record;
}

MidiEventRecord& MidiEventList::AddMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1,
                                           std::uint8_t data2) {
  MidiEventRecord& record = Add(time);
  record.status = status;
  record.data1 = data1;
  record.data2 = data2;
  return record;
}

void MidiEventList::AddBlock(std::int64_t time, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  Add(time).block.assign(bytes.begin(), bytes.end());
}

std::span<MidiEventRecord* const> MidiEventList::Ordered() {
  // Rebuilt on each call, since records may have moved; sorting pointers leaves the records in
  // place.
  order_.clear();
  for (std::size_t i = 0; i < used_; ++i) order_.push_back(&records_[i]);
  std::stable_sort(order_.begin(), order_.end(),
                   [](const MidiEventRecord* a, const MidiEventRecord* b) { return a->time < b->time; });
  return order_;
}

void MidiEventList::Clear() {
  used_ = 0;
  order_.clear();
}
