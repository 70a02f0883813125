// Opening a toolbar element's menu from the keyboard: the element is found
// in the editor's toolbars and gets the click its button would give it.

#include <cstdint>

#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "gui/widgets/widget_event.h"

namespace {

constexpr std::int32_t kMenuBarElement = 65733;
constexpr std::int32_t kSnapElement = 65746;
constexpr std::int32_t kGridButton = 65748;

// The element that holds the part with the id.
std::int32_t ElementHolding(std::int32_t id) {
  switch (id) {
    case 65642:
    case 65644:
    case 65646:
    case 65648: return kMenuBarElement;
    case kGridButton: return kSnapElement;
    default: return id;
  }
}

Widget* ChildWithId(const Widget& parent, std::int32_t id) {
  for (Widget* child = parent.Children().First(); child != nullptr; child = parent.Children().Next(child))
    if (child->id == id) return child;
  return nullptr;
}

}  // namespace

bool EditorView::SendToToolbarElement(std::int32_t id) {
  const std::int32_t elementId = ElementHolding(id);
  for (const auto& region : GetRegions()) {
    if (dynamic_cast<const ToolbarRegionType*>(region->Descriptor()) == nullptr) continue;
    Widget* element = ChildWithId(*region, elementId);
    if (element == nullptr) continue;
    // The part of the element with the id is the clicked button; Shift asks
    // a button that also acts on a plain click for its menu.
    Widget* part = elementId == id ? element : ChildWithId(*element, id);
    if (part == nullptr) continue;
    WidgetEvent click{kEventControlClicked, kEventShift, 0, 0, reinterpret_cast<std::uintptr_t>(part), 0.0};
    return element->HandleEvent(click);
  }
  return false;
}
