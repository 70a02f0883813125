/*
 * Carries the playback engine's device requests to the device set and its MIDI input thread, and
 * keeps a plain list of the output queues for the engine.
 */
#include "program/application/program_engine_devices.h"

#include "engine/playback/playback_engine.h"

ProgramEngineDevices::ProgramEngineDevices(PlaybackEngine& engine, MessageSink sink, OpenGate mayOpen,
                                           ControlSurfacePorts* surfaces)
    : engine_(engine),
      sink_(std::move(sink)),
      mayOpen_(std::move(mayOpen)),
      sources_([this](const std::wstring& message) { ReportMessage(message); }),
      devices_(sources_, surfaces),
      midiLink_(engine),
      inputThread_(midiLink_, devices_) {}

ProgramEngineDevices::~ProgramEngineDevices() {
  // The thread reads the devices, so it has to stop before they close.
  inputThread_.Stop();
  devices_.CloseAll();
}

void ProgramEngineDevices::CloseAll() {
  // The list holds bare pointers into queues that the devices own, so it is emptied before they go
  // and refilled after each opening.
  queues_.clear();
  devices_.CloseAll();
}

void ProgramEngineDevices::Open() {
  devices_.Open();
  queues_.clear();
  for (const auto& queue : devices_.MidiOutputs()) queues_.push_back(queue.get());
}

bool ProgramEngineDevices::PauseInput() { return devices_.PauseMidiThread(&engine_.StopEvent()); }

void ProgramEngineDevices::SetInputFast(bool fast) noexcept {
  inputThread_.SetFast(fast);
  // Woken so that a waiting thread takes up the new mode at once.
  inputThread_.Wake();
}

void ProgramEngineDevices::SetInputCapture(bool capture) noexcept {
  inputThread_.SetCapture(capture);
  inputThread_.Wake();
}
