#pragma once
// What the audio manager asks of a list of audio interfaces (the ASIO
// drivers, the MME wave devices): find an entry by its exact name and read
// its channels, rates and clock sources. Reads of entries happen under the
// audio manager's lock, so a list whose details change later fills them
// in through the manager (AudioManager::PublishDetails).

#include <cstdint>
#include <string>
#include <vector>

class AudioInterfaceList {
 public:
  virtual ~AudioInterfaceList() = default;
  // The entry with exactly this name, or -1.
  virtual std::int32_t Find(const std::wstring& name) const = 0;
  virtual std::int32_t Inputs(std::int32_t entry) const = 0;
  virtual std::int32_t Outputs(std::int32_t entry) const = 0;
  // The name of an input or output channel of an entry.
  virtual std::wstring ChannelName(std::int32_t entry, bool input, std::int32_t channel) const = 0;
  // The standard rates the entry accepts, in standard order.
  virtual const std::vector<std::int32_t>& Rates(std::int32_t entry) const = 0;
  virtual const std::vector<std::wstring>& ClockSources(std::int32_t entry) const = 0;
};
