// Drag and drop between object lists in real windows on the virtual
// display: xdotool's pointer drags an object from one list to another,
// Escape and a right press cancel such a drag, the drag image is
// photographed while it follows the pointer, and files dropped from the
// shell through OLE reach the list under the pointer.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <ole2.h>

#include <cstdlib>
#include <memory>

#include "core/signals/signal_queue.h"
#include "gui/views/drag_helper.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/views/drop_recording_list.h"
#include "tests/gui/windows/shell_file_list_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

constexpr std::int32_t kRowHeight = 16;

// The program's file drags from the shell, as the application makes them.
struct ShellDragApplication : RecordingApplication {
  void OnDropCancelled(int) override { helper->Clear(); }
  int OnDragFiles(int, const std::wstring& path) override {
    helper->AddFile(path, kDraggedSoundFile);
    return kDraggedSoundFile;
  }
  void OnDragState(int effects) override { helper->BeginFileDrag(nullptr, effects & (kDragCopy | kDragLink), {-1, -1}); }
  DragHelper* helper = nullptr;
};

// Two windows for the whole suite (Wine waits for a window manager each
// time it takes a window off a bare X screen): a at 40,80 and b at 420,80,
// which takes files from the shell.
struct DragWindows {
  DragWindows() {
    oleReady = SUCCEEDED(OleInitialize(nullptr));
    SetCurrentWindowManager(&manager);
    SetCurrentWindowApplication(&app);
    a = Open({40, 80, 260, 240}, kWindowResizable);
    b = Open({420, 80, 260, 240}, kWindowResizable | kWindowAcceptsFiles);
    PumpMessages();
  }
  ~DragWindows() {
    a.reset();
    b.reset();
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
    if (oleReady) OleUninitialize();
  }
  std::unique_ptr<WindowBase> Open(const Rect& frame, std::uint32_t flags) {
    auto window = std::make_unique<WindowBase>(&cls, 0, flags);
    window->SetFrameRect(frame);
    window->Show();
    return window;
  }

  bool oleReady = false;
  WindowManager manager;
  ShellDragApplication app;
  PlainWindowType cls{"TarvikTestObjectListDrag"};
  std::unique_ptr<WindowBase> a, b;
};

// project
//   source: Drums, Bass          (list a in window a)
//   target: 12 rows               (list b in window b: takes drops of other
//                                  lists and files)
class ObjectListDragWindowTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 12;

  static void SetUpTestSuite() { windows = new DragWindows; }
  static void TearDownTestSuite() {
    delete windows;
    windows = nullptr;
  }

  ObjectListDragWindowTest() : windowA(*windows->a), windowB(*windows->b) {
    windows->app.helper = &helper;
    drag->cursors[0] = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_NO));
    drag->cursors[1] = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    drag->cursors[2] = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
    drag->cursors[3] = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      source.AttachChild(token, project, nullptr);
      target.AttachChild(token, project, nullptr);
      drums.SetName(token, L"Drums");
      bass.SetName(token, L"Bass");
      drums.AttachChild(token, source, nullptr);
      bass.AttachChild(token, source, nullptr);
      for (int i = 0; i < kRows; ++i) {
        rows[i].SetName(token, L"Row " + std::to_wstring(i + 1));
        rows[i].AttachChild(token, target, nullptr);
      }
    }
    listB.dragReorder = true;
    listB.acceptForeignDrags = true;
    listB.acceptFiles = true;
    Show(windowA, listA, source);
    Show(windowB, listB, target);
    SetForegroundWindow(H(windowA));
    SetFocus(H(windowA));
    PumpMessages();
  }
  ~ObjectListDragWindowTest() override {
    drag->End(nullptr);
    Xdotool(L"mouseup 1 mouseup 3 mousemove 5 5");
    PumpUntil([] { return GetAsyncKeyState(VK_LBUTTON) >= 0 && GetAsyncKeyState(VK_RBUTTON) >= 0; }, 3000);
    for (WindowBase* w : {&windowA, &windowB}) w->SetRootWidget(nullptr);
    Widget::SetHovered(nullptr);
    windows->app.helper = nullptr;
  }

  void Show(WindowBase& window, ObjectListView& list, Folder& subject) {
    list.dragHelper = &helper;
    window.SetRootWidget(&list);
    const Rect& client = window.ClientRect();
    list.SetRect({0, 0, client.width, client.height});
    list.OnResized();
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    list.SetObject(token, &subject);
  }

  // The screen point of a place in a list's row (y within the row).
  POINT RowPoint(WindowBase& window, std::int32_t row, std::int32_t y = kRowHeight / 2, std::int32_t x = 100) {
    const Point at = window.ClientToScreen({x, row * kRowHeight + y});
    return {at.x, at.y};
  }
  // Presses on a row of list a and moves out of the drag rectangle: the
  // image follows the pointer.
  void StartDragging(std::int32_t row) {
    ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
    // Each press lands somewhere else along the row: two on one place
    // would make a double click.
    const POINT press = RowPoint(windowA, row, kRowHeight / 2, 40 + 30 * (pressCount++ % 6));
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(press) + L" mousedown 1"));
    ASSERT_TRUE(PumpUntil([&] { return drag->active; })) << "the press starts the drag";
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint({press.x + 12, press.y + 10})));
    ASSERT_TRUE(PumpUntil([&] { return drag->dragging && drag->shown; })) << "past the drag rectangle";
  }
  // Moves over list b until it shows the drop place.
  void MoveOverB(POINT at, std::int32_t dropRow) {
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at)));
    ASSERT_TRUE(PumpUntil([&] { return listB.dropRow == dropRow && drag->lastAnswer == kDragMove; }))
        << "drop row " << listB.dropRow << ", answer " << drag->lastAnswer;
    PumpMessages();  // the repaints that hid and showed the image again
  }
  // Where the drag image lies on the screen: at the pointer less its hot
  // spot.
  Rect ImageRect() const {
    return {drag->screenRect.x - drag->hotSpot.x, drag->screenRect.y - drag->hotSpot.y, drag->screenRect.width,
            drag->screenRect.height};
  }
  ShotComparison ImageAt(const Rect& r) { return CompareWithReference(CaptureRect(nullptr, r), {r.width, r.height}, "drag_image.png"); }
  std::size_t ChildCount(const DatabaseObject& parent) const {
    std::size_t count = 0;
    for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) ++count;
    return count;
  }
  void ExpectNothingMoved() {
    EXPECT_EQ(drums.GetParent(), &source);
    EXPECT_EQ(ChildCount(source), 2u);
    EXPECT_EQ(ChildCount(target), static_cast<std::size_t>(kRows));
    EXPECT_TRUE(listB.drops.empty());
    EXPECT_EQ(listB.dropRow, -1);
  }

  static inline DragWindows* windows = nullptr;
  static inline int pressCount = 0;
  WindowBase& windowA;
  WindowBase& windowB;
  std::shared_ptr<DragImage> drag = MakeCurrentDragImage();
  DragHelper helper;
  Project project;
  Folder source, target, drums, bass;
  Folder rows[kRows];
  DropRecordingList listA, listB;
};

TEST_F(ObjectListDragWindowTest, AnObjectDraggedToTheOtherListArrivesOnceAsAMoveAndItsImageFollowsThePointer) {
  StartDragging(0);
  MoveOverB(RowPoint(windowB, 3, 2), 3);  // the top of row 3: before it
  const Rect first = ImageRect();
  EXPECT_EQ(first.width, drag->screenRect.width);
  if (const char* folder = std::getenv("TARVIK_DRAG_SHOTS")) {
    WriteShotBmp(std::string(folder) + "\\drag_image.bmp", {first.width, first.height}, CaptureRect(nullptr, first));
  } else {
    const ShotComparison shot = ImageAt(first);
    ASSERT_TRUE(shot.referenceMatchesSize) << first.width << " x " << first.height;
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  }

  // The image goes along with the pointer, down to the boundary of row 5.
  MoveOverB(RowPoint(windowB, 5, 2), 5);
  const Rect second = ImageRect();
  EXPECT_EQ(second.y - first.y, 2 * kRowHeight);
  EXPECT_EQ(ImageAt(second).differingPixels, 0);
  EXPECT_NE(ImageAt(first).differingPixels, 0) << "nothing left behind";

  ASSERT_TRUE(Xdotool(L"mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return !drag->active; }));
  SignalQueue::DeliverPending();
  EXPECT_EQ(listB.drops, (std::vector<int>{kDragMove}));
  EXPECT_TRUE(listA.drops.empty());
  EXPECT_EQ(drums.GetParent(), &target);
  EXPECT_EQ(drums.NextSibling(), &rows[5]);
  EXPECT_EQ(ChildCount(source), 1u);
  EXPECT_EQ(ChildCount(target), kRows + 1u);
  EXPECT_EQ(listB.list.RowOfData(&drums), 5);
  EXPECT_EQ(listB.dropRow, -1);
  EXPECT_EQ(GetCapture(), nullptr);
  PumpMessages();
  EXPECT_NE(ImageAt(second).differingPixels, 0) << "the image went with the drag";
}

TEST_F(ObjectListDragWindowTest, EscapeOrARightPressCancelsTheDragAndChangesNothing) {
  for (const wchar_t* cancel : {L"key Escape", L"mousedown 3"}) {
    SCOPED_TRACE(cancel);
    StartDragging(0);
    MoveOverB(RowPoint(windowB, 2, 2), 2);
    ASSERT_TRUE(Xdotool(cancel));
    ASSERT_TRUE(PumpUntil([&] { return !drag->active; }));
    EXPECT_EQ(listB.dropRow, -1) << "the list heard the leave";
    EXPECT_EQ(GetCapture(), nullptr);
    // The release after the cancel drops nothing.
    ASSERT_TRUE(Xdotool(L"mouseup 3 mouseup 1"));
    ASSERT_TRUE(PumpUntil([] { return GetAsyncKeyState(VK_LBUTTON) >= 0 && GetAsyncKeyState(VK_RBUTTON) >= 0; }));
    PumpMessages();
    ExpectNothingMoved();
  }
}

TEST_F(ObjectListDragWindowTest, FilesDroppedFromTheShellReachTheListUnderThePointer) {
  ASSERT_TRUE(windows->oleReady);
  ASSERT_NE(windowB.DropTargetInterface(), nullptr);
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  const POINT over = RowPoint(windowB, 4, 2);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(over)));
  ASSERT_TRUE(PumpUntil([&] {
    POINT at;
    return GetCursorPos(&at) && at.x == over.x && at.y == over.y;
  }));
  ShellFileList files({L"C:\\Loops\\take.wav"});
  ShellDropSource source;
  DWORD effect = DROPEFFECT_NONE;
  EXPECT_EQ(DoDragDrop(&files, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK)) << "files link unless Ctrl asks for a copy";
  ASSERT_EQ(listB.imports.size(), 1u);
  EXPECT_EQ(listB.imports[0].path, L"C:\\Loops\\take.wav");
  EXPECT_EQ(listB.imports[0].target, &target) << "between rows: into the list's subject";
  EXPECT_FALSE(listB.imports[0].copy);
  EXPECT_EQ(listB.drops, (std::vector<int>{kDragLink}));
  EXPECT_FALSE(drag->active) << "the shell's drop ends the program's drag";
  EXPECT_EQ(helper.Files(), (std::vector<std::wstring>{L"C:\\Loops\\take.wav"}));
}

}  // namespace
