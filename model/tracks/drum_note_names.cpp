#include "model/tracks/drum_note_names.h"

#include <array>

namespace {

constexpr std::string_view kDrumNames[kLastGmDrumNote - kFirstGmDrumNote + 1] = {
    "High Q",          "Slap",           "Scratch Push",    "Scratch Pull",   "Sticks",          "Square Click",
    "Metronome Click", "Metronome Bell", "Kick Drum 2",     "Kick Drum 1",    "Side Stick",      "Snare Drum 1",
    "Hand Clap",       "Snare Drum 2",   "Low Tom 2",       "Closed Hi-hat",  "Low Tom 1",       "Pedal Hi-hat",
    "Mid Tom 2",       "Open Hi-hat",    "Mid Tom 1",       "High Tom 2",     "Crash Cymbal 1",  "High Tom 1",
    "Ride Cymbal 1",   "Chinese Cymbal", "Ride Bell",       "Tambourine",     "Splash Cymbal",   "Cowbell",
    "Crash Cymbal 2",  "Vibraslap",      "Ride Cymbal 2",   "High Bongo",     "Low Bongo",       "Mute High Conga",
    "Open High Conga", "Low Conga",      "High Timbale",    "Low Timbale",    "High Agogo",      "Low Agogo",
    "Cabasa",          "Maracas",        "Short Whistle",   "Long Whistle",   "Short Guiro",     "Long Guiro",
    "Claves",          "High Wood Block", "Low Wood Block", "Mute Cuica",     "Open Cuica",      "Mute Triangle",
    "Open Triangle",   "Shaker",         "Jingle Bell",     "Bell Tree",      "Castanets",       "Mute Surdo",
    "Open Surdo",
};

}  // namespace

std::string_view GmDrumName(int note) {
  if (note < kFirstGmDrumNote || note > kLastGmDrumNote) return {};
  return kDrumNames[note - kFirstGmDrumNote];
}

std::wstring SpacedNoteName(int note) {
  static constexpr std::array<const wchar_t*, 12> kPitches{L"C", L"C#", L"D", L"D#", L"E", L"F",
                                                          L"F#", L"G", L"G#", L"A", L"A#", L"B"};
  if (note < 0 || note > 127) return {};
  return std::wstring(kPitches[note % 12]) + L" " + std::to_wstring(note / 12 - 2);
}

std::wstring BuiltInNoteName(int note) {
  const std::string_view drum = GmDrumName(note);
  if (!drum.empty()) return std::wstring(drum.begin(), drum.end());
  return SpacedNoteName(note);
}
