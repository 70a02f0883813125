#include "gui/windows/drag_desktop.h"

namespace {

DragDesktop* installed = nullptr;

}  // namespace

DragDesktop& PlatformDragDesktop() noexcept;

DragDesktop& CurrentDragDesktop() noexcept { return installed != nullptr ? *installed : PlatformDragDesktop(); }

void SetDragDesktop(DragDesktop* desktop) noexcept { installed = desktop; }
