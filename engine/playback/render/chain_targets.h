#pragma once
// What a track's messages go through, found up its effect chain: the
// preset to chase and the device mapping to play on.

class DeviceMap;
class Preset;
class Track;

// The preset of the first track up the chain with a device mapping or a
// preset, when that track has an effect-chain host and no preset warning.
const Preset* ChainPreset(const Track& track);
// The device mapping of the first track up the chain with one, when that
// track has an effect-chain host and no warning in its low byte.
const DeviceMap* ChainDeviceMap(const Track& track);
