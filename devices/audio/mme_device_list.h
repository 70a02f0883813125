#pragma once
// The MME wave devices of the machine, read once at start-up: the input
// devices first, then the output devices, at most 128 entries.

#include <cstdint>
#include <string>
#include <vector>

#include "devices/audio/audio_interface_list.h"

class WaveDriver;

struct MmeDeviceEntry {
  std::wstring displayName;  // the product name and " [Input]" or " [Output]"
  std::wstring plainName;    // the product name
  std::int32_t inputs = 0;   // channels of a wave-in device; 0 for an output
  std::int32_t outputs = 0;
  std::vector<std::int32_t> rates;  // accepted standard rates, in standard order
  // The system's wave-in or wave-out device number: kept with the entry, as
  // devices whose capabilities cannot be read get no entry.
  std::uint32_t deviceNumber = 0;
};

constexpr std::int32_t kMaxMmeDevices = 128;
constexpr std::int32_t kMaxMmeInputsWhenFull = 64;

class MmeDeviceList final : public AudioInterfaceList {
 public:
  MmeDeviceList(WaveDriver& driver, const std::vector<std::int32_t>& standardRates);

  // The entry with exactly this display name, or -1; the out arguments may
  // be null.
  std::int32_t FindDevice(const std::wstring& displayName, std::wstring* plainName = nullptr,
                          std::int32_t* inputs = nullptr, std::int32_t* outputs = nullptr) const;

  std::int32_t Count() const noexcept { return std::int32_t(entries_.size()); }
  std::int32_t InputCount() const noexcept { return inputEntries_; }
  const MmeDeviceEntry& Entry(std::int32_t index) const { return entries_[std::size_t(index)]; }
  bool IsInputEntry(std::int32_t index) const noexcept { return index < inputEntries_; }
  WaveDriver& Driver() const noexcept { return driver_; }

  std::int32_t Find(const std::wstring& name) const override { return FindDevice(name); }
  std::int32_t Inputs(std::int32_t entry) const override { return Entry(entry).inputs; }
  std::int32_t Outputs(std::int32_t entry) const override { return Entry(entry).outputs; }
  std::wstring ChannelName(std::int32_t entry, bool, std::int32_t) const override { return Entry(entry).plainName; }
  const std::vector<std::int32_t>& Rates(std::int32_t entry) const override { return Entry(entry).rates; }
  const std::vector<std::wstring>& ClockSources(std::int32_t) const override { return noClockSources_; }

 private:
  void AddDevices(std::uint32_t count, bool input, const std::vector<std::int32_t>& standardRates);

  WaveDriver& driver_;
  std::vector<MmeDeviceEntry> entries_;
  std::int32_t inputEntries_ = 0;
  std::vector<std::wstring> noClockSources_;
};
