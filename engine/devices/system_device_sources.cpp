/*
 * Makes devices by name, the caller owning each result, and passes failure text to the sink given
 * at construction. MakeAudioDevice returns null when there is no manager or no list yields a
 * device.
 */
#include "engine/devices/system_device_sources.h"

#include "devices/audio/asio/asio_device.h"
#include "devices/audio/audio_device.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_factory.h"
#include "devices/midi/midi_driver.h"
#include "devices/midi/mme_midi_port.h"

std::unique_ptr<MmeMidiPort> SystemDeviceSources::MakeMidiPort(std::int32_t direction, const std::wstring& name) {
  return std::make_unique<MmeMidiPort>(SystemMidiDriver(), direction, name);
}

std::unique_ptr<AudioDevice> SystemDeviceSources::MakeAudioDevice(const std::wstring& name) {
  AudioManager* manager = TheAudioManager();
  if (manager == nullptr) return nullptr;
  std::unique_ptr<AudioDevice> device;
  if (AsioDriverList* asio = manager->AsioDriverListOrNull())
    device = CreateAsioDevice(*asio, name, manager->SystemReference(), &manager->report);
  // Reached with no device when the ASIO list is absent or gave nothing, so ASIO wins a name both
  // lists hold.
  if (!device && manager->MmeDevices() != nullptr) device = CreateMmeDevice(*manager->MmeDevices(), name, &manager->report);
  return device;
}

void SystemDeviceSources::ReportFailure(const std::wstring& message) {
  // Calling an empty std::function throws, so without a sink the message is dropped.
  if (sink_) sink_(message);
}
