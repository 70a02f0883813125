// A plug-in's editor in a real window of the program: opening it, fitting
// the window to the editor's rectangle, the plug-in's own size requests,
// closing it, and the guard against opening or closing from inside either.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

namespace {

// What the host window does when a child window is made inside it (the
// editor's): it tries to open and to close the editor again, as a window
// procedure reacting to its children might.
struct NestedCalls {
  HostedDevice* device = nullptr;
  int attempts = 0;
  bool opened = false;
};
NestedCalls* nested = nullptr;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the first time: without the guard the nested opening would make
  // another child and come back here.
  if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE && nested != nullptr && nested->attempts++ == 0) {
    nested->opened = nested->device->OpenEditor();
    nested->device->CloseEditor();
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* HostWindowClass() {
  static const ATOM atom = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TarvikTestEditorHost";
    return ::RegisterClassW(&windowClass);
  }();
  EXPECT_NE(atom, 0);
  return L"TarvikTestEditorHost";
}

SIZE ClientSize(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

POINT Origin(HWND window) {
  RECT frame{};
  ::GetWindowRect(window, &frame);
  return POINT{frame.left, frame.top};
}

struct PluginEditorTest : ::testing::Test {
  // One host window for all cases (showing a new window on the virtual
  // display takes seconds), put back to its size and place before each.
  static inline HWND window = nullptr;

  VstHost host{"Tarvik", "Tarvik"};
  std::unique_ptr<VstPluginInstance> instance;

  static void SetUpTestSuite() {
    window = ::CreateWindowExW(0, HostWindowClass(), L"Editor host", WS_OVERLAPPEDWINDOW, 120, 90, 640, 480, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  static void TearDownTestSuite() {
    if (window != nullptr) ::DestroyWindow(window);
    window = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(window, nullptr);
    ::SetWindowPos(window, nullptr, 120, 90, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  void TearDown() override {
    nested = nullptr;
    instance.reset();
    while (HWND child = ::GetWindow(window, GW_CHILD)) ::DestroyWindow(child);
  }
  void Load(const char* dll) {
    instance = OpenInstance(host, dll);
    ASSERT_NE(instance, nullptr);
  }
  HWND EditorChild() { return static_cast<HWND>(ProbeOf(*instance).editorWindow); }
};

TEST_F(PluginEditorTest, OpensInTheHostWindowAndTheWindowFitsTheEditor) {
  Load(EDITOR_DLL);
  ASSERT_TRUE(instance->HasEditor());
  const POINT origin = Origin(window);
  instance->SetEditorWindow(window, false);
  EXPECT_NE(ClientSize(window).cx, kEditorWidth);  // not fitted yet
  ASSERT_TRUE(instance->OpenEditor());
  EXPECT_TRUE(instance->IsEditorOpen());
  const HWND child = EditorChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(::GetParent(child), window);
  EXPECT_EQ(ClientSize(window).cx, kEditorWidth);
  EXPECT_EQ(ClientSize(window).cy, kEditorHeight);
  EXPECT_EQ(Origin(window).x, origin.x);
  EXPECT_EQ(Origin(window).y, origin.y);
  EXPECT_FALSE(instance->OpenEditor());  // one editor at a time
  EXPECT_EQ(ProbeOf(*instance).opcodeCalls[effEditOpen], 1);

  ::ShowWindow(window, SW_HIDE);
  EXPECT_FALSE(instance->IsEditorOpen());  // open means shown
}

TEST_F(PluginEditorTest, SettingTheWindowWithFitResizesItAtOnce) {
  Load(EDITOR_DLL);
  instance->SetEditorWindow(window, true);
  EXPECT_EQ(ClientSize(window).cx, kEditorWidth);
  EXPECT_EQ(ClientSize(window).cy, kEditorHeight);
  EXPECT_FALSE(instance->IsEditorOpen() && instance->Module()->IsEditorOpen());
}

TEST_F(PluginEditorTest, ThePlugInsSizeRequestResizesTheOpenEditorsWindow) {
  Load(EDITOR_DLL);
  constexpr VstIntPtr kRequest = VstIntPtr(410) << 16 | 230;
  EXPECT_EQ(instance->VendorSpecific(kProbeResize, kRequest, nullptr), 0);  // no editor open: refused
  instance->SetEditorWindow(window, false);
  ASSERT_TRUE(instance->OpenEditor());
  EXPECT_EQ(instance->VendorSpecific(kProbeResize, kRequest, nullptr), 1);
  EXPECT_EQ(ClientSize(window).cx, 410);
  EXPECT_EQ(ClientSize(window).cy, 230);
}

TEST_F(PluginEditorTest, ClosingReleasesTheEditorAndWhatItLeftInTheWindow) {
  Load(EDITOR_DLL);
  int changes = 0;
  SignalCallback changed(&changes, [](void* count) { ++*static_cast<int*>(count); });
  changed.ConnectTo(instance->EditorChanged);
  instance->SetEditorWindow(window, false);
  ASSERT_TRUE(instance->OpenEditor());
  SignalQueue::DeliverPending();
  EXPECT_EQ(changes, 1);
  const HWND child = EditorChild();
  EXPECT_TRUE(instance->CloseEditor());
  SignalQueue::DeliverPending();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(instance->Module()->IsEditorOpen());
  EXPECT_EQ(instance->Module()->EditorParent(), nullptr);
  EXPECT_FALSE(::IsWindow(child));  // the plug-in left it; the host removed it
  EXPECT_EQ(::GetWindow(window, GW_CHILD), nullptr);
  EXPECT_TRUE(instance->CloseEditor());  // closing again calls nothing
  EXPECT_EQ(ProbeOf(*instance).opcodeCalls[effEditClose], 1);
  SignalQueue::DeliverPending();
  EXPECT_EQ(changes, 2);

  ASSERT_TRUE(instance->OpenEditor());  // and it opens again
  EXPECT_NE(EditorChild(), nullptr);
  EXPECT_EQ(ProbeOf(*instance).opcodeCalls[effEditOpen], 2);
}

TEST_F(PluginEditorTest, OpeningOrClosingFromInsideAnOpeningIsRefused) {
  Load(EDITOR_DLL);
  NestedCalls calls;
  calls.device = instance.get();
  nested = &calls;
  instance->SetEditorWindow(window, false);
  ASSERT_TRUE(instance->OpenEditor());
  nested = nullptr;
  ASSERT_GE(calls.attempts, 1);
  EXPECT_FALSE(calls.opened);
  EXPECT_TRUE(instance->Module()->IsEditorOpen());
  EXPECT_EQ(ProbeOf(*instance).opcodeCalls[effEditOpen], 1);
  EXPECT_EQ(ProbeOf(*instance).opcodeCalls[effEditClose], 0);
  EXPECT_TRUE(::IsWindow(EditorChild()));
  EXPECT_TRUE(instance->CloseEditor());  // the guard is free again
  EXPECT_FALSE(instance->Module()->IsEditorOpen());
}

TEST_F(PluginEditorTest, NoEditorOpensWithoutAWindowOrForAPlugInWithoutOne) {
  Load(EDITOR_DLL);
  EXPECT_FALSE(instance->OpenEditor());  // no window yet
  instance.reset();
  Load(GAIN_DLL);
  EXPECT_FALSE(instance->HasEditor());
  instance->SetEditorWindow(window, true);  // nothing to fit to
  instance->SetEditorWindow(window, false);
  EXPECT_FALSE(instance->OpenEditor());
  EXPECT_EQ(ProbeOf(*instance).opcodeCalls[effEditOpen], 0);
  EXPECT_NE(ClientSize(window).cx, kEditorWidth);
}

}  // namespace
