#include "app/documents/gm_drum_kit_note_map.h"

#include <fmt/format.h>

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

std::string GmDrumKitNoteMapText() {
  std::string text = "[Identity]\r\nApplicationName=Tarvik\r\n[NoteMap]\r\nVersion=1\r\nDrumMap=1\r\n";
  for (int note = 127; note >= 0; --note) {
    const std::string_view name = GmDrumName(note);
    if (name.empty())
      text += fmt::format("Note{:03d}=0\r\n", note);
    else
      text += fmt::format("Note{:03d}=1,FFFFFFFF,{}\r\n", note, name);
  }
  return text;
}
