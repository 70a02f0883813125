#pragma once
// A kind of top-level window: the Windows class (registered lazily by the
// first window made with it) and, when registered as a window type, a
// factory the layout restore finds by name. Destroying a record hides and
// destroys every window of its class first. GUI thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/lists/intrusive_list.h"

class WindowBase;
struct WindowClassTag;
struct WindowTypeTag {};

class WindowClassRecord : public ListNode<WindowTypeTag> {
 public:
  WindowClassRecord(std::string name, int iconId, bool registerAsType);
  virtual ~WindowClassRecord();
  WindowClassRecord(const WindowClassRecord&) = delete;
  WindowClassRecord& operator=(const WindowClassRecord&) = delete;

  // Makes a new window of this type (owned by whoever keeps the window
  // list), or null when the type makes none.
  virtual WindowBase* Create() = 0;

  // Registers the Windows class on first use; false when that fails.
  bool EnsureRegistered();

  const std::string& Name() const { return name_; }
  int IconId() const { return iconId_; }
  std::uint16_t Atom() const { return atom_; }
  bool IsWindowType() const { return registeredAsType_; }
  IntrusiveList<WindowBase, WindowClassTag>& Windows() { return windows_; }

  // The registered window type of exactly that name, or null.
  static WindowClassRecord* FindWindowType(std::string_view name);

 private:
  IntrusiveList<WindowBase, WindowClassTag> windows_;
  std::string name_;
  int iconId_;
  bool registeredAsType_;
  std::uint16_t atom_ = 0;
};
