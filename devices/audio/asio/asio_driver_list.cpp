#include "devices/audio/asio/asio_driver_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/text/utf8.h"
#include "devices/audio/asio/asio_calls.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"

namespace {

constexpr std::size_t kDriverNameRoom = 128;

std::wstring DriverNameText(const char* field, std::size_t size) {
  return FromUtf8(std::string_view(field, ::strnlen(field, size)));
}

// The channel names of one direction: the driver's, or "Input n" /
// "Output n" (counting from 1) where the driver gives none.
void ReadChannelNames(const AsioCalls& calls, bool input, std::int32_t count, std::vector<std::wstring>& names) {
  for (std::int32_t n = 0; n < count; ++n) {
    AsioChannelInfo info;
    info.channel = n;
    info.isInput = input ? 1 : 0;
    if (calls.GetChannelInfo(info, AsioChannelQuery::Details) == kAsioOk) {
      names.push_back(DriverNameText(info.name, sizeof info.name));
    } else {
      names.push_back((input ? L"Input " : L"Output ") + std::to_wstring(n + 1));
    }
  }
}

}  // namespace

AsioDriverList::AsioDriverList(AsioHost& host, AsioTrace trace, std::vector<std::int32_t> standardRates,
                               Publisher publish)
    : host_(host), trace_(std::move(trace)), standardRates_(std::move(standardRates)), publish_(std::move(publish)) {
  AsioDriverRegistry& registry = host_.Registry();
  const std::int32_t count = registry.Count();
  trace_.Line("asioGetNumDev() -> {}", {count});
  for (std::int32_t i = 0; i < count && i < kMaxAsioDrivers; ++i) {
    std::string name;
    const bool read = registry.Name(i, kDriverNameRoom, name);
    if (read && name.size() >= kDriverNameRoom) name.resize(kDriverNameRoom - 1);
    trace_.Line("asioGetDriverName({}) -> {}, name='{}'", {i, read ? kAsioOk : kAsioNotPresent, name});
    if (read) entries_.push_back(AsioDriverEntry{FromUtf8(name), {}});
  }
}

std::int32_t AsioDriverList::FindDriver(const std::wstring& name, std::wstring* foundName, std::int32_t* inputs,
                                        std::int32_t* outputs) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const AsioDriverEntry& e = entries_[std::size_t(i)];
    if (e.name != name) continue;
    if (foundName != nullptr) *foundName = e.name;
    if (inputs != nullptr) *inputs = e.details.inputs;
    if (outputs != nullptr) *outputs = e.details.outputs;
    return i;
  }
  return -1;
}

std::wstring AsioDriverList::ChannelName(std::int32_t entry, bool input, std::int32_t channel) const {
  const AsioDriverDetails& d = Entry(entry).details;
  const std::int32_t at = input ? channel : d.inputs + channel;
  if (channel < 0 || at < 0 || std::size_t(at) >= d.channelNames.size()) return std::wstring();
  return d.channelNames[std::size_t(at)];
}

void AsioDriverList::ReadDriverDetails(std::int32_t index, const AsioCalls& calls) {
  if (index < 0 || index >= Count() || entries_[std::size_t(index)].HasDetails()) return;
  AsioDriverDetails details;
  std::int32_t inputs = 0, outputs = 0;
  if (calls.GetChannels(inputs, outputs) == kAsioOk) {
    // A driver can claim any count: names are asked for no more than 256
    // channels a direction (a device uses at most 128); the others read
    // as empty names.
    details.inputs = inputs;
    details.outputs = outputs;
    ReadChannelNames(calls, true, inputs < 0 ? 0 : std::min(inputs, 256), details.channelNames);
    ReadChannelNames(calls, false, outputs < 0 ? 0 : std::min(outputs, 256), details.channelNames);
    for (const std::int32_t rate : standardRates_)
      if (calls.CanSampleRate(double(rate), false) == kAsioOk) details.rates.push_back(rate);
    AsioClockSource sources[kMaxAsioClockSources];
    std::int32_t count = 0;
    if (calls.GetClockSources(sources, count) == kAsioOk)
      for (std::int32_t i = 0; i < count; ++i)
        details.clockSources.push_back(DriverNameText(sources[i].name, sizeof sources[i].name));
  }
  AsioDriverEntry& entry = entries_[std::size_t(index)];
  const auto swap = [&] { entry.details = std::move(details); };
  if (publish_) {
    publish_(swap);
  } else {
    swap();
  }
}
