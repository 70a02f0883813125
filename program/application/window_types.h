#pragma once
// The program's window types: a window class with its icon and the factory
// that makes a window of that type. Types made with the register flag are
// the ones the window layout restore recreates by name.

#include <functional>
#include <memory>
#include <string>

#include "gui/windows/window_class_record.h"

class WindowTypeFactory : public WindowClassRecord {
 public:
  using Maker = std::function<WindowBase*(WindowTypeFactory&)>;

  // Without a maker the type makes no window (its windows belong to work
  // that is not in the program yet, or to the plug-in editors).
  WindowTypeFactory(std::string name, int iconId, bool registerAsType, Maker maker = {})
      : WindowClassRecord(std::move(name), iconId, registerAsType), maker_(std::move(maker)) {}

  WindowBase* Create() override { return maker_ ? maker_(*this) : nullptr; }

 private:
  Maker maker_;
};

inline constexpr int kProgramWindowIcon = 500;

struct WindowTypeRow {
  const char* name;  // null: the product name
  int iconId;
  bool registered;
};

// The eleven rows in the order start-up makes them: Splash, the main
// window, Project, Inspector, Browser, Help, Sequence, Stickie Note, Plugin,
// File Dialog, Color Dialog.
const WindowTypeRow* WindowTypeRows();
