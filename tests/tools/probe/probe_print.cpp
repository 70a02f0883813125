/*
 * Turns model objects, tracks and events into single lines of text and prints whole object trees
 * with them. PrintObjectTree drives the tree form: it describes an object by its type, prints the
 * line, then goes down into events and children. The caller describes tracks itself and collects
 * them in a ProbeTracks list, which must be filled before events are described, since an event
 * names its track by the place in that list. The describing functions only return strings; output
 * goes through PrintLine. Nothing is kept between calls.
 */
#include "tests/tools/probe/probe_print.h"

#include <fmt/format.h>

#include <cstdio>

#include "core/text/utf8.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"

namespace {

std::string DescribePreset(const Preset& preset) {
  std::string line = fmt::format("preset {} kind {} program {}", Quoted(preset.GetName()), preset.GetKind(),
                                 preset.GetProgramNumber());
  // The full key range 0..127 is left out. One differing bound is enough to print both, so 36 and
  // 127 give " keys 36..127".
  if (preset.GetLowNote() != 0 || preset.GetHighNote() != 127)
    line += fmt::format(" keys {}..{}", preset.GetLowNote(), preset.GetHighNote());
  return line;
}

std::string DescribeParameter(const Parameter& parameter) {
  // The kind is in hex with at least two digits, so 11 shows as 0x0B; the other numbers are
  // decimal.
  return fmt::format("parameter {} kind 0x{:02X} controller {} range {}..{}{}", Quoted(parameter.GetName()),
                     parameter.GetKind(), parameter.GetControllerNumber(), parameter.GetFrom(), parameter.GetTo(),
                     parameter.RecordsAsCurve() ? " curve" : "");
}

std::string DescribeMap(const DeviceMap& map) {
  std::string line = fmt::format("map {} definition {} interface {}", Quoted(map.GetName()),
                                 Quoted(map.GetDeviceDefinition()), map.GetIndex());
  if (map.IsInstrument()) line += " instrument";
  // The input channel is shown only when the map filters on it, and "thru" only together with an
  // input, so a line without them does not tell what those fields hold.
  if (map.HasMidiInput()) {
    line += " midi-in";
    if (map.FiltersOnChannel()) line += fmt::format(" channel {}", map.GetInputChannel());
    if (map.IsThru()) line += " thru";
  }
  if (map.HasMidiOutput()) line += fmt::format(" midi-out channel {}", map.GetOutputChannel());
  if (map.UsesAudio()) {
    line += fmt::format(" audio in 0x{:X}/{} out 0x{:X}/{}", map.GetInputLayout(), map.GetFirstInputChannel(),
                        map.GetOutputLayout(), map.GetFirstOutputChannel());
  }
  return line;
}

std::string DescribeSequence(const Sequence& sequence) {
  return fmt::format("sequence {} kind {} end {} events {}", Quoted(sequence.GetName()),
                     static_cast<int>(sequence.GetKind()), sequence.GetEndPosition(), sequence.GetEventCount());
}

// Events hold a TrackEventList pointer while the list holds Track pointers, so each entry is
// converted to the base type before the addresses are compared. An empty list gives -1 for every
// event.
int TrackIndex(const TrackEventList* track, const ProbeTracks& tracks) {
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (static_cast<const TrackEventList*>(tracks[i]) == track) return static_cast<int>(i);
  }
  return -1;
}

// The bytes are separated by single spaces with none at the ends: F0 and 7 give "F0 07". A count
// of 0 gives an empty string and reads nothing from bytes.
std::string Hex(const std::uint8_t* bytes, std::uint32_t count) {
  std::string text;
  for (std::uint32_t i = 0; i < count; ++i) text += fmt::format("{}{:02X}", i == 0 ? "" : " ", bytes[i]);
  return text;
}

// A null text prints as "" just like an empty one; building a std::wstring from a null pointer
// would be undefined.
std::string Text(const wchar_t* text) { return Quoted(std::wstring(text != nullptr ? text : L"")); }

}  // namespace

std::string DescribeEvent(const Event& event, const ProbeTracks& tracks) {
  const std::int64_t at = event.position;
  switch (event.Kind()) {
    case EventKind::Tempo: {
      const auto& e = static_cast<const TempoEvent&>(event);
      // The second signature number is denominatorShift as stored, without conversion to a note
      // value.
      return fmt::format("tempo {} {} signature {}/{}", at, e.tempo, e.numerator, e.denominatorShift);
    }
    case EventKind::Point:
      return fmt::format("point {} {}", at, static_cast<const PointEvent&>(event).value);
    case EventKind::Param: {
      const auto& e = static_cast<const ParamEvent&>(event);
      return fmt::format("param {} {} {} track {}", at, e.value, Quoted(e.GetParameter()),
                         TrackIndex(e.track, tracks));
    }
    case EventKind::SysEx: {
      const auto& e = static_cast<const SysExEvent&>(event);
      return fmt::format("sysex {} {} track {}", at, Hex(e.data, e.size), TrackIndex(e.track, tracks));
    }
    case EventKind::Marker:
      return fmt::format("marker {} {}", at, Text(static_cast<const MarkerEvent&>(event).text));
    case EventKind::Note: {
      const auto& e = static_cast<const NoteEvent&>(event);
      return fmt::format("note {} length {} key {} velocity {} release {}", at, e.length, e.note, e.velocity,
                         e.releaseVelocity);
    }
    case EventKind::Seq:
    case EventKind::Sound: {
      // Both kinds are read through their common base SourceEvent. IsSound picks the leading word
      // and guards the casts to SoundEvent below, whose fields a Seq event does not have.
      const auto& e = static_cast<const SourceEvent&>(event);
      std::string line = fmt::format("{} {} length {} {} track {}", e.IsSound() ? "sound" : "seq", at, e.length,
                                     Quoted(e.Source()), TrackIndex(e.track, tracks));
      // Fade curves other than the plain ones.
      if (const auto* sound = e.IsSound() ? static_cast<const SoundEvent*>(&e) : nullptr;
          sound != nullptr && (sound->fadeInCurve[0] | sound->fadeInCurve[1] | sound->fadeOutCurve[0] |
                               sound->fadeOutCurve[1]) != 0)
        line += fmt::format(" curves {} {} {} {}", sound->fadeInCurve[0], sound->fadeInCurve[1],
                            sound->fadeOutCurve[0], sound->fadeOutCurve[1]);
      // The event's own name and gain when it has them.
      if (e.name != nullptr && e.name[0] != L'\0') line += " named " + Text(e.name);
      // A gain of 0 is left out, so the plain event keeps the short line.
      if (const auto* sound = e.IsSound() ? static_cast<const SoundEvent*>(&e) : nullptr; sound && sound->gain != 0)
        line += fmt::format(" gain {}", sound->gain);
      return line;
    }
  }
  // Reached by a kind that has no case above; the raw number keeps such an event visible in the
  // listing.
  return fmt::format("event {} kind {}", at, event.kind);
}

std::string DescribeTrack(const Track& track, int index) {
  std::string line = fmt::format("track {} level {} {}", index, track.GetLevel(), Quoted(track.GetName()));
  // From here on a property adds its word only when it is set, in a fixed order, so a plain track
  // gives just index, level and name. Transpose depends on its switch, not its value: enabled with
  // 0 still prints " transpose 0".
  const TrackProperties& p = track.Properties();
  if (track.IsGroupTrack()) line += " group";
  if (track.IsParameterTrack()) line += " parameters";
  if (p.laneMinimized) line += " minimized";
  if (track.IsLaneHidden()) line += " hidden";
  if (p.solo) line += " solo";
  if (p.mute) line += " mute";
  if (p.transposeEnabled) line += fmt::format(" transpose {}", static_cast<int>(p.transpose));
  if (p.gain != 0) line += fmt::format(" gain {}", p.gain);
  if (p.pan != 0) line += fmt::format(" pan {}", static_cast<int>(p.pan));
  if (p.deviceMapBypass) line += " bypassed";
  if (track.GetDeviceMap() != nullptr) line += " map " + Quoted(track.GetDeviceMap());
  if (track.GetPreset() != nullptr) line += " preset " + Quoted(track.GetPreset());
  if (track.GetParameter() != nullptr) line += " parameter " + Quoted(track.GetParameter());
  if (track.GetInputMap() != nullptr) line += " input " + Quoted(track.GetInputMap());
  if (p.editorOpen) line += fmt::format(" editor open at {},{}", p.editorX, p.editorY);
  return line;
}

std::string Quoted(const std::wstring& text) { return "\"" + ToUtf8(text) + "\""; }

// The word none stands without quotes, which tells a null object from one that is named "none".
std::string Quoted(const DatabaseObject* object) { return object != nullptr ? Quoted(object->GetName()) : "none"; }

std::string DescribeObject(const DatabaseObject& object) {
  // The type number decides each downcast, so a case must name exactly the class it casts to.
  // Types without a case still get a line with their number and name.
  switch (object.GetType()) {
    case ObjectType::Folder:
      return "folder " + Quoted(object.GetName());
    case ObjectType::DeviceDefinition:
      return "definition " + Quoted(object.GetName());
    case ObjectType::Preset:
      return DescribePreset(static_cast<const Preset&>(object));
    case ObjectType::Parameter:
      return DescribeParameter(static_cast<const Parameter&>(object));
    case ObjectType::DeviceMap:
      return DescribeMap(static_cast<const DeviceMap&>(object));
    case ObjectType::Sequence:
      return DescribeSequence(static_cast<const Sequence&>(object));
    default:
      return fmt::format("object {} {}", static_cast<int>(object.GetType()), Quoted(object.GetName()));
  }
}

// The empty string is padded to 2 * depth columns, so depth 2 gives four spaces and depth 0 none.
void PrintLine(int depth, const std::string& line) { std::printf("%*s%s\n", 2 * depth, "", line.c_str()); }

void PrintObjectTree(const DatabaseObject& root, int depth) {
  PrintLine(depth, DescribeObject(root));
  // Events come before child objects, both one level deeper than the sequence. They are described
  // with an empty track list, so the kinds that name a track show -1 here.
  if (root.GetType() == ObjectType::Sequence) {
    const auto& sequence = static_cast<const Sequence&>(root);
    for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e))
      PrintLine(depth + 1, DescribeEvent(*e, {}));
  }
  for (const DatabaseObject* c = root.GetFirstChild(); c != nullptr; c = c->NextSibling())
    PrintObjectTree(*c, depth + 1);
}
