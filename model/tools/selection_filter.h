#pragma once
// A tool object that selects the events of a sequence-class object by kind
// and by value ranges: the passing events replace the selection, are added
// to it or are removed from it.

#include <cstdint>

#include "model/tools/tool_object.h"

struct Event;

namespace filter_flags {
constexpr std::uint16_t kNotes = 0x01;
constexpr std::uint16_t kPoints = 0x02;  // parameter events and curve points
constexpr std::uint16_t kSequences = 0x04;
constexpr std::uint16_t kSounds = 0x08;
constexpr std::uint16_t kTempo = 0x10;
constexpr std::uint16_t kSysEx = 0x40;
constexpr std::uint16_t kVelocityRange = 0x80;
constexpr std::uint16_t kValueRange = 0x100;
}  // namespace filter_flags

enum class FilterMode : std::uint8_t { Select = 0, Add = 1, Remove = 2 };

struct SelectionFilterSettings {
  std::uint16_t flags = 0;
  std::uint8_t mode = 0;  // a FilterMode
  std::uint8_t velocityLow = 0, velocityHigh = 127;  // inclusive
  std::uint16_t valueLow = 0, valueHigh = 1000;      // thousandths, inclusive
  bool operator==(const SelectionFilterSettings&) const noexcept = default;
};

class SelectionFilter : public ToolObject {
 public:
  static constexpr std::size_t kRecordSize = 10;

  SelectionFilter();
  SelectionFilter(const SelectionFilter& source) = default;

  FileStatus WriteData(LockToken& token, FileHandle& file) const override;
  FileStatus ReadData(LockToken& token, RecordCursor& cursor) override;
  void Apply(LockToken& token, Sequence& object) override;

  const SelectionFilterSettings& Settings() const noexcept { return settings_; }
  void SetSettings(const SelectionFilterSettings& settings) noexcept { settings_ = settings; }
  // Whether an event passes the filter's kind and range tests.
  bool Passes(const Event& event) const noexcept;

 private:
  SelectionFilterSettings settings_;
};

// A curve point's value in thousandths: value * 1001 / 2147483649; the top
// value 0x80000000 gives 1000.
std::uint32_t PointValueInThousandths(std::uint32_t value) noexcept;
