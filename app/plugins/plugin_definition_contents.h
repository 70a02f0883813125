#pragma once
// What a new plug-in definition holds besides its mappings: the local bank
// with the plug-in's programs, its MIDI programs, a parameter per named
// plug-in parameter and, for an instrument, its MIDI parameters.

#include "core/project_lock.h"

class DeviceDefinition;
class HostedDevice;

void FillPluginDefinition(LockToken& token, HostedDevice& instance, DeviceDefinition& definition, bool multiChannel);
