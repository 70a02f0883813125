#pragma once
// The interfaces an open of the engine's device set could not reach, and
// the one message the user gets about them: the specific text for a single
// interface, the list text for more.

#include <cstdint>
#include <string>

class EngineDeviceFailures {
 public:
  enum class Kind : std::uint8_t { MidiInput, MidiOutput, Audio };

  void Add(Kind kind, const std::wstring& name);
  std::int32_t Count() const noexcept { return count_; }
  // Empty when nothing failed.
  std::wstring Message() const;

 private:
  std::int32_t count_ = 0;
  std::wstring single_;
  std::wstring names_;  // one a line
};
