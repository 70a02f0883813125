/*
 * Passes the engine's control surface calls on to the ControlSurfaceManager and keeps no state of
 * its own beyond that reference. The two calls that concern an output port wrap it in an
 * MmeSurfaceOutput first.
 */
#include "program/application/program_surface_ports.h"

#include "devices/surfaces/control_surface_manager.h"
#include "devices/surfaces/mme_surface_output.h"

std::wstring ProgramSurfacePorts::InputName(int slot) const { return manager_.Settings(slot).inputInterface; }
std::wstring ProgramSurfacePorts::OutputName(int slot) const { return manager_.Settings(slot).outputInterface; }
bool ProgramSurfacePorts::IsActive() const { return manager_.IsActive(); }
void ProgramSurfacePorts::PostReconnect() { manager_.PostReconnect(); }

void ProgramSurfacePorts::OutputGoes(MmeMidiPort& port) {
  // The wrapper is a local, so it is gone when the call returns.
  MmeSurfaceOutput output(port);
  manager_.OnOutputClosing(output);
}

// The sysEx flag is not passed on, and the length is narrowed to 32 bits.
bool ProgramSurfacePorts::ReceiveMidi(const std::wstring& portName, const std::uint8_t* bytes, std::size_t length,
                                      bool) {
  return manager_.ReceiveMidi(portName, bytes, std::uint32_t(length));
}

void ProgramSurfacePorts::FlushOutput(MmeMidiPort& port) {
  MmeSurfaceOutput output(port);
  manager_.FlushOutput(output);
}
