#pragma once
// The ReWire host announced a new device list: every open project brings
// its ReWire folder (devices, channel mappings and their MIDI mappings) up
// to date with it, in list order, under the exclusive project lock.

class OpenProjectList;
class ReWireHost;

void RefreshReWireDevices(OpenProjectList& projects, ReWireHost* host);
