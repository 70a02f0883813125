#include "dialogs/properties/marker_properties_dialog.h"

#include <string>

#include "actions/properties/event_property_actions.h"
#include "dialogs/properties/property_fields.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace {

// A segment marker has either of the two low flag bits set.
constexpr std::uint8_t kMarkerTypeBits = 0x03;

std::wstring NameOf(const MarkerEvent& marker) { return marker.text != nullptr ? marker.text : L""; }

}  // namespace

MarkerPropertiesDialog::MarkerPropertiesDialog(Sequence* sequence, MarkerEvent& marker)
    : PropertyDialog(kResourceId, position), target_(sequence), marker_(marker) {
  name_.Bind(*this, kNameId, 0);
}

void MarkerPropertiesDialog::Load(LockToken& /*token*/) {
  // A stale dialog trusts the marker no more: its field stays empty.
  if (!target_.IsNewEvent() && target_.Current() == nullptr) return;
  WriteNameField(name_, NameOf(marker_));
}

void MarkerPropertiesDialog::Store(LockToken& token) {
  const std::wstring name = name_.GetText();
  if (target_.IsNewEvent()) {
    marker_.SetText(name.c_str());
    return;
  }
  Sequence* sequence = target_.Current();
  if (sequence == nullptr || name == NameOf(marker_)) return;
  const bool segment = (marker_.flags & kMarkerTypeBits) != 0;
  sequence->PerformAction(token, std::make_unique<EditMarkerAction>(&marker_, name, segment));
}
