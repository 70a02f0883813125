/*
 * Forwards requests to the ASIO driver and answers kAsioNotPresent itself when the driver pointer
 * is null. Most calls take the same path: clear the answers, ask the driver, bound the text or
 * count it gave, then trace the outcome. Clearing comes first so that a driver that fails without
 * writing leaves no old values for the caller or the trace. Nothing is remembered from one call to
 * the next, so the order of calls is up to the caller.
 */
#include "devices/audio/asio/asio_calls.h"

#include <cstring>
#include <string_view>

namespace {

// A driver's fixed-size text, up to its terminator (or the whole field).
std::string_view FieldText(const char* field, std::size_t size) {
  // The view points into the field itself, so it holds only as long as the field is unchanged.
  return std::string_view(field, ::strnlen(field, size));
}

}  // namespace

AsioError AsioCalls::Init(AsioDriverInfo& info) const {
  AsioError result = kAsioNotPresent;
  info.driverVersion = 0;
  std::memset(info.name, 0, sizeof info.name);
  std::memset(info.errorMessage, 0, sizeof info.errorMessage);
  if (driver_ != nullptr) {
    // The driver's Init answers nonzero for success, unlike its other calls, which return an
    // AsioError. A refusal therefore becomes kAsioNotPresent too, and only errorMessage tells it
    // from a null driver.
    if (driver_->Init(info.systemReference) != 0) {
      result = kAsioOk;
      info.driverVersion = driver_->GetDriverVersion();
      driver_->GetDriverName(info.name);
    } else {
      driver_->GetErrorMessage(info.errorMessage);
    }
    // The last byte is forced to zero in case the driver filled the whole field: the 32-byte name
    // keeps at most 31 characters, the 124-byte message 123.
    info.name[sizeof info.name - 1] = 0;
    info.errorMessage[sizeof info.errorMessage - 1] = 0;
  }
  trace_.Line("ASIOInit() -> {}, asioVersion={}, driverVersion={}, name={}, errorMessage={}, sysRef={}",
              {result, info.asioVersion, info.driverVersion, FieldText(info.name, sizeof info.name),
               FieldText(info.errorMessage, sizeof info.errorMessage), info.systemReference});
  return result;
}

AsioError AsioCalls::GetChannels(std::int32_t& inputs, std::int32_t& outputs) const {
  inputs = 0;
  outputs = 0;
  const AsioError result = driver_ != nullptr ? driver_->GetChannels(&inputs, &outputs) : kAsioNotPresent;
  trace_.Line("ASIOGetChannels() -> {}, numInputChannels={}, numOutputChannels={}", {result, inputs, outputs});
  return result;
}

AsioError AsioCalls::GetChannelInfo(AsioChannelInfo& info, AsioChannelQuery query) const {
  // Only the name is cleared, because channel and isInput carry the question to the driver.
  std::memset(info.name, 0, sizeof info.name);
  const AsioError result = driver_ != nullptr ? driver_->GetChannelInfo(&info) : kAsioNotPresent;
  info.name[sizeof info.name - 1] = 0;
  const std::string_view name = FieldText(info.name, sizeof info.name);
  const char* direction = info.isInput != 0 ? "input" : "output";
  // For input channel 3, Details traces "ASIOGetChannelInfo(3, input)" and Buffer traces
  // "ASIOGetChannelInfo(channel=3, input)".
  if (query == AsioChannelQuery::Details) {
    trace_.Line(info.isInput != 0 ? "ASIOGetChannelInfo({}, input) -> {}, name='{}'"
                                  : "ASIOGetChannelInfo({}, output) -> {}, name='{}'",
                {info.channel, result, name});
  } else {
    trace_.Line("ASIOGetChannelInfo(channel={}, {}) -> {}, name='{}'", {info.channel, direction, result, name});
  }
  return result;
}

AsioError AsioCalls::CanSampleRate(double rate, bool traceRefusal) const {
  const AsioError result = driver_ != nullptr ? driver_->CanSampleRate(rate) : kAsioNotPresent;
  if (result == kAsioOk || traceRefusal) trace_.Line("ASIOCanSampleRate({}) -> {}", {rate, result});
  return result;
}

AsioError AsioCalls::GetClockSources(AsioClockSource* sources, std::int32_t& count) const {
  // On the way in, count tells the driver how many entries fit, so the caller's array must hold
  // kMaxAsioClockSources of them; on the way out it is the number filled.
  count = kMaxAsioClockSources;
  const AsioError result = driver_ != nullptr ? driver_->GetClockSources(sources, &count) : kAsioNotPresent;
  // A failed call or a negative count becomes 0 and a larger count is cut to the capacity, so the
  // loop below and the callers' loops stay inside the array.
  if (result != kAsioOk || count < 0) count = 0;
  if (count > kMaxAsioClockSources) count = kMaxAsioClockSources;
  for (std::int32_t i = 0; i < count; ++i) sources[i].name[sizeof sources[i].name - 1] = 0;
  trace_.Line("ASIOGetClockSources() -> {}, numSources={}", {result, count});
  return result;
}

AsioError AsioCalls::SetClockSource(std::int32_t reference) const {
  const AsioError result = driver_ != nullptr ? driver_->SetClockSource(reference) : kAsioNotPresent;
  trace_.Line("ASIOSetClockSource({}) -> {}", {reference, result});
  return result;
}

AsioError AsioCalls::SetSampleRate(double rate) const {
  const AsioError result = driver_ != nullptr ? driver_->SetSampleRate(rate) : kAsioNotPresent;
  // Only the wording of the trace differs for 0; the driver has already received the rate
  // unchanged.
  if (rate == 0.0) {
    trace_.Line("ASIOSetSampleRate(0=external sync) -> {}", {result});
  } else {
    trace_.Line("ASIOSetSampleRate({}) -> {}", {rate, result});
  }
  return result;
}

AsioError AsioCalls::GetSampleRate(double& rate) const {
  rate = 0.0;
  const AsioError result = driver_ != nullptr ? driver_->GetSampleRate(&rate) : kAsioNotPresent;
  trace_.Line("ASIOGetSampleRate() -> {}, currentRate={}", {result, rate});
  return result;
}

AsioError AsioCalls::GetBufferSize(AsioBufferSizes& s) const {
  s = AsioBufferSizes{};
  const AsioError result = driver_ != nullptr
                               ? driver_->GetBufferSize(&s.smallest, &s.largest, &s.preferred, &s.granularity)
                               : kAsioNotPresent;
  trace_.Line("ASIOGetBufferSize() -> {}, minSize={}, maxSize={}, preferredSize={}, granularity={}",
              {result, s.smallest, s.largest, s.preferred, s.granularity});
  return result;
}

AsioError AsioCalls::OutputReady(bool traced) const noexcept {
  // AsioDevice::SelectChannels takes kAsioOk here as the sign that the driver supports this
  // notification.
  const AsioError result = driver_ != nullptr ? driver_->OutputReady() : kAsioNotPresent;
  if (traced) trace_.Line("ASIOOutputReady() -> {}", {result});
  return result;
}

AsioError AsioCalls::CreateBuffers(AsioBufferInfo* buffers, std::int32_t count, std::int32_t frames,
                                   AsioCallbacks* callbacks) const {
  // The driver writes both buffer pointers of each channel into the array. It may also keep the
  // callbacks pointer, so that structure must stay valid until the buffers are disposed.
  const AsioError result =
      driver_ != nullptr ? driver_->CreateBuffers(buffers, count, frames, callbacks) : kAsioNotPresent;
  trace_.Line("ASIOCreateBuffers(numChannels={}, bufferSize={}) -> {}", {count, frames, result});
  return result;
}

AsioError AsioCalls::GetLatencies(std::int32_t& input, std::int32_t& output) const {
  input = 0;
  output = 0;
  const AsioError result = driver_ != nullptr ? driver_->GetLatencies(&input, &output) : kAsioNotPresent;
  trace_.Line("ASIOGetLatencies() -> {}, in={}, out={}", {result, input, output});
  return result;
}

AsioError AsioCalls::Start() const {
  const AsioError result = driver_ != nullptr ? driver_->Start() : kAsioNotPresent;
  trace_.Line("ASIOStart() -> {}", {result});
  return result;
}

AsioError AsioCalls::Stop() const { return driver_ != nullptr ? driver_->Stop() : kAsioNotPresent; }

AsioError AsioCalls::DisposeBuffers() const {
  return driver_ != nullptr ? driver_->DisposeBuffers() : kAsioNotPresent;
}

// Neither answer is cleared here: without a driver both keep the caller's values, so they are to
// be read only after kAsioOk.
AsioError AsioCalls::GetSamplePosition(AsioWide& position, AsioWide& systemTime) const noexcept {
  return driver_ != nullptr ? driver_->GetSamplePosition(&position, &systemTime) : kAsioNotPresent;
}
