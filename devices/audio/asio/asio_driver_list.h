#pragma once
// The ASIO drivers installed on the machine, listed once at start-up (at
// most 64). An entry's channels, rates and clock sources are read the first
// time a device of that driver is initialised.
//
// The details are read from the driver into a record of their own and only
// then swapped into the entry through the publisher (the audio manager's
// lock, under which enumerations read), so that a reader never sees an
// entry half filled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devices/audio/asio/asio_trace.h"
#include "devices/audio/audio_interface_list.h"

class AsioCalls;
class AsioHost;

struct AsioDriverDetails {
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
  std::vector<std::wstring> channelNames;  // the inputs, then the outputs
  std::vector<std::int32_t> rates;         // accepted standard rates, in standard order
  std::vector<std::wstring> clockSources;  // in the driver's order
};

struct AsioDriverEntry {
  std::wstring name;
  AsioDriverDetails details;
  // Read once inputs or outputs is not 0.
  bool HasDetails() const noexcept { return details.inputs != 0 || details.outputs != 0; }
};

constexpr std::int32_t kMaxAsioDrivers = 64;

class AsioDriverList final : public AudioInterfaceList {
 public:
  // Runs the swap of new details into an entry (under the readers' lock)
  // and tells the readers; without one the swap just runs.
  using Publisher = std::function<void(const std::function<void()>& swap)>;

  AsioDriverList(AsioHost& host, AsioTrace trace, std::vector<std::int32_t> standardRates,
                 Publisher publish = nullptr);

  // The entry named exactly so (case matters), or -1; each out argument may
  // be null.
  std::int32_t FindDriver(const std::wstring& name, std::wstring* foundName = nullptr,
                          std::int32_t* inputs = nullptr, std::int32_t* outputs = nullptr) const;
  // Fills the entry's details once, from the driver that `calls` reaches
  // (loaded and initialised).
  void ReadDriverDetails(std::int32_t index, const AsioCalls& calls);

  std::int32_t Count() const noexcept { return std::int32_t(entries_.size()); }
  const AsioDriverEntry& Entry(std::int32_t index) const { return entries_[std::size_t(index)]; }
  AsioHost& Host() const noexcept { return host_; }
  const AsioTrace& Trace() const noexcept { return trace_; }

  std::int32_t Find(const std::wstring& name) const override { return FindDriver(name); }
  std::int32_t Inputs(std::int32_t entry) const override { return Entry(entry).details.inputs; }
  std::int32_t Outputs(std::int32_t entry) const override { return Entry(entry).details.outputs; }
  std::wstring ChannelName(std::int32_t entry, bool input, std::int32_t channel) const override;
  const std::vector<std::int32_t>& Rates(std::int32_t entry) const override { return Entry(entry).details.rates; }
  const std::vector<std::wstring>& ClockSources(std::int32_t entry) const override {
    return Entry(entry).details.clockSources;
  }

 private:
  AsioHost& host_;
  AsioTrace trace_;
  std::vector<std::int32_t> standardRates_;
  Publisher publish_;
  std::vector<AsioDriverEntry> entries_;
};
