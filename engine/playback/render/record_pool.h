#pragma once
// A stock of zeroed records kept between two bounds by the engine thread's
// idle passes, each pass moving it at most one record towards its bounds.
// A taken record belongs to the taker until it is given back.

#include <cstddef>
#include <vector>

template <class Record>
class RecordPool {
 public:
  // Which record goes when the stock is above its upper bound.
  enum class Trim { First, Last };

  RecordPool() = default;
  ~RecordPool() {
    for (Record* record : records_) delete record;
  }
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  void FillTo(std::size_t count) {
    records_.reserve(count);
    while (records_.size() < count) records_.push_back(new Record());
  }

  // One step of the idle top-up: one record added below `low`, one
  // destroyed above `high`.
  void StepTowards(std::size_t low, std::size_t high, Trim trim) {
    if (records_.size() < low) {
      records_.push_back(new Record());
    } else if (records_.size() > high) {
      auto at = trim == Trim::First ? records_.begin() : records_.end() - 1;
      delete *at;
      records_.erase(at);
    }
  }

  // A record for use (new when the stock is empty), and one given back
  // (unlinked), zeroed again.
  Record* Take() {
    if (records_.empty()) return new Record();
    Record* record = records_.back();
    records_.pop_back();
    return record;
  }
  void Give(Record* record) {
    if constexpr (requires { record->Clear(); }) record->Clear();
    else *record = Record();
    records_.push_back(record);
  }

  std::size_t Count() const noexcept { return records_.size(); }

 private:
  std::vector<Record*> records_;
};
