#include "engine/devices/midi_input_port.h"

MidiInputPort::MidiInputPort(std::unique_ptr<MmeMidiPort> port, std::int32_t index, MidiTransportFilter transport)
    : port_(std::move(port)), index_(index), transport_(transport), parser_(*this, transport) {}

MidiInputPort::~MidiInputPort() {
  routes.clear();
  heldRoutes.clear();
  if (port_) port_->Close();
}

void MidiInputPort::SetTransport(MidiTransportFilter transport) noexcept {
  transport_ = transport;
  parser_.SetFilter(transport);
}

void MidiInputPort::ParseByte(std::uint8_t byte, std::int64_t chunkStamp, MidiInputPortEvents& events) {
  events_ = &events;
  parser_.ParseByte(byte, chunkStamp);
}

void MidiInputPort::OnChannelMessage(const MidiChannelMessage& message) { events_->OnChannelMessage(*this, message); }

void MidiInputPort::OnSysEx(std::int64_t stamp, const std::uint8_t* bytes, std::size_t length) {
  events_->OnSysEx(*this, stamp, bytes, length);
}

void MidiInputPort::OnTransport(MidiTransportCommand command) { events_->OnTransport(*this, command); }
