// Files dragged in from the shell: the window's drop target hands the
// dragged files to the application, which starts the program's own file
// drag, and then shows the answers of that drag to the shell.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <atomic>

#include "gui/widgets/window_application.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/drop_effects.h"
#include "gui/windows/dropped_files.h"
#include "gui/windows/keyboard_modifiers.h"
#include "gui/windows/window_base.h"

// A COM object: deleted only by its own Release, never through the
// interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class OleDropTarget final : public IDropTarget {
#pragma GCC diagnostic pop
 public:
  explicit OleDropTarget(WindowBase& window) : window_(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override {
    if (effect == nullptr) return E_INVALIDARG;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data == nullptr || FAILED(data->GetData(&format, &medium))) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    if (void* drop = GlobalLock(medium.hGlobal)) {
      const std::vector<std::wstring> paths = ReadDroppedFilePaths(medium.hGlobal);
      if (!paths.empty()) {
        WindowApplication& app = CurrentWindowApplication();
        app.OnDropCancelled(static_cast<int>(paths.size()));
        for (std::size_t i = 0; i < paths.size(); ++i) app.OnDragFiles(static_cast<int>(i), paths[i]);
        app.OnDragState(DragEffectsFromShell(*effect));
      }
      (void)drop;
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    // The files' drag shows the answers of the program's windows.
    return DragOver(keyState, point, effect);
  }

  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override {
    if (effect == nullptr) return E_INVALIDARG;
    DragImage* drag = CurrentDragImage();
    if (drag == nullptr || !drag->active) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    const Point at = window_.ScreenToClient({point.x, point.y});
    window_.HandleMouseMove(keyState, at.x, at.y);
    *effect = ShellEffectOfAnswer(drag->lastAnswer);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DragLeave() override {
    if (DragImage* drag = CurrentDragImage(); drag != nullptr && drag->active) drag->Cancel(&window_);
    return S_OK;
  }

  // The drop is the left release of the program's own drag at the point.
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL point, DWORD* effect) override {
    if (effect == nullptr) return E_INVALIDARG;
    DragImage* drag = CurrentDragImage();
    if (drag == nullptr || !drag->active) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    const Point at = window_.ScreenToClient({point.x, point.y});
    const WidgetEvent release{kEventLeftButton, KeyboardModifiers() | kEventReleased, at.x, at.y};
    drag->OnMouseButton(&window_, release);
    *effect = ShellEffectOfAnswer(drag->lastAnswer);
    return S_OK;
  }

 private:
  ~OleDropTarget() = default;

  WindowBase& window_;
  std::atomic<long> references_{1};
};

void WindowBase::RegisterDropTarget() {
  if (hwnd_ == nullptr || dropTarget_ != nullptr) return;
  dropTarget_ = new OleDropTarget(*this);
  CoLockObjectExternal(dropTarget_, TRUE, FALSE);
  if (FAILED(RegisterDragDrop(static_cast<HWND>(hwnd_), dropTarget_))) RevokeDropTarget();
}

void WindowBase::RevokeDropTarget() {
  if (dropTarget_ == nullptr) return;
  if (hwnd_ != nullptr) RevokeDragDrop(static_cast<HWND>(hwnd_));
  CoLockObjectExternal(dropTarget_, FALSE, TRUE);
  dropTarget_->Release();
  dropTarget_ = nullptr;
}

void* WindowBase::DropTargetInterface() const { return static_cast<IDropTarget*>(dropTarget_); }
