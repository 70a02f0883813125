#pragma once
// What the guide view follows: the highlighted menu command, the running
// modal dialogs' help ids, the widget under the mouse pointer, the guide
// pages of the text catalogue, and the signals that announce changes of
// the first three.

#include <cstdint>
#include <string>
#include <vector>

class Signal;
class Widget;

struct ModalHelp {
  std::int32_t helpId = 0;         // the dialog's own page
  std::int32_t elementHelpId = 0;  // the element it points at now (0: none)
  Signal* helpIdChanged = nullptr;
};

class GuidePageSources {
 public:
  virtual ~GuidePageSources() = default;

  // Whether a guide with at least one page was read.
  virtual bool HasGuide() const = 0;
  // The page of an element as markdown; empty when it has none.
  virtual std::wstring GuideText(std::uint32_t id, bool removeAccelerators) const = 0;
  // 0 when no menu item is highlighted.
  virtual std::int32_t HighlightedMenuCommand() const = 0;
  virtual Widget* HoveredWidget() const = 0;
  // The running modal dialogs, the topmost first.
  virtual std::vector<ModalHelp> ModalDialogs() const = 0;

  // Null where there is none.
  virtual Signal* HoverChanged() = 0;
  virtual Signal* ModalStackChanged() = 0;
  virtual Signal* MenuSelectionChanged() = 0;
};
