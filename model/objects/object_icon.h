#pragma once
// The icons of the object kinds, by the skin's icon number, and the source
// that turns an icon and a tint variant into a bitmap. The model chooses
// the icon from an object's kind and state; the program installs the skin
// as the source at start-up (until then, and in tests that install none,
// every object is without an icon).
//
// Variants: 0 black (drag images), 1 text (a normal row), 2 selection text
// (a selected row with the focus), 3 second selection text (a selected row
// without it). GUI thread only.

class Bitmap;

enum class ObjectIcon : int {
  Folder = 0,
  NoteSequence = 1,
  DeviceDefinition = 2,
  CurveSequence = 3,
  Project = 4,
  ModifiedProject = 5,
  Sound = 6,
  ChangedSound = 7,
  UnavailableSound = 8,
  Arrangement = 9,
  MidiInputMap = 10,
  AudioInputMap = 11,
  AudioOutputMap = 12,
  Bus = 13,
  ReWireInput = 14,
  BusWithOutput = 15,
  Effect = 16,
  MissingEffect = 17,
  Instrument = 18,
  MissingInstrument = 19,
  ProgramPreset = 20,
  PluginProgramPreset = 21,
  BankPreset = 22,
  SysExPreset = 23,
  MixerParameter = 24,
  MidiParameter = 25,
  PluginParameter = 26,
};
inline constexpr int kObjectIconKinds = 27;

using ObjectIconSource = const Bitmap* (*)(ObjectIcon icon, int variant);

// Null removes the source.
void SetObjectIconSource(ObjectIconSource source) noexcept;
// The installed source's bitmap; null without a source.
const Bitmap* ObjectIconBitmap(ObjectIcon icon, int variant) noexcept;
