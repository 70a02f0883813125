// Finding the parameter that a received MIDI message stands for.
#include "model/devices/parameter.h"

namespace {

template <class Matches>
Parameter* FindParameter(const DatabaseObject& root, Matches matches) {
  for (DatabaseObject* o = root.FindFirst(ObjectType::Parameter); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    if (matches(static_cast<const Parameter&>(*o))) return static_cast<Parameter*>(o);
  return nullptr;
}

}  // namespace

Parameter* FindControllerParameter(const DatabaseObject& root, std::uint8_t status, std::uint8_t number) {
  return FindParameter(root, [&](const Parameter& p) {
    if (p.GetKind() != status) return false;
    switch (status) {
      case parameter_kind::kControlChange: return p.GetControllerNumber() == number;
      case parameter_kind::kController14Bit:
        // The MSB arrives on the controller, the LSB on the controller + 32.
        return number == p.GetControllerNumber() || number == ((p.GetControllerNumber() + 32) & 0x7F);
      case parameter_kind::kPolyPressure: return p.GetNoteNumber() == number;
      default: return true;
    }
  });
}

Parameter* FindSysExParameter(const DatabaseObject& root, std::span<const std::uint8_t> message) {
  if (message.empty()) return nullptr;
  return FindParameter(root, [&](const Parameter& p) {
    const SysExTemplate& t = p.GetParsedTemplate();
    if (t.pattern.size() != message.size()) return false;
    for (std::size_t i = 0; i < message.size(); ++i)
      if ((t.mask[i] & message[i]) != t.pattern[i]) return false;
    return true;
  });
}
