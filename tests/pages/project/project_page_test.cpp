#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/setup/editor_profile_list.h"
#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "gui/bitmap/bitmap.h"
#include "gui/painter/painter.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "pages/project/editor_profile_choice.h"
#include "pages/project/project_page.h"
#include "storage/databases/file_write_time.h"
#include "storage/imagecache/project_image_cache.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::Owned;

// A profile counts as one with a play button when a toolbar region holds this id.
constexpr int kPlayElement = 65761;

// Describes a profile by its main region; the two flags add a time ruler and a toolbar with the
// play element.
struct ProfileSpec {
  const wchar_t* name;
  RegionKind kind;
  bool ruler;
  bool play;
};

void AddProfile(EditorProfileList& profiles, const ProfileSpec& spec) {
  EditorProfile& profile = profiles.Append();
  profile.SetName(spec.name);
  profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(spec.kind)), nullptr, false);
  if (spec.ruler) profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTimeRuler)), nullptr, false);
  if (spec.play) {
    auto toolbar = std::make_unique<ToolbarRegionType>();
    toolbar->elementIds = {kPlayElement};
    profile.InsertRegion(std::move(toolbar), nullptr, false);
  }
  // Runs after the insertions because the profile's kind depends on the regions it holds.
  profile.ComputeKind();
}

// The order matters: the page test takes the generic profile at index 0 and the plain sound
// profile at index 4.
const std::vector<ProfileSpec> kAllProfiles = {
    {L"generic", RegionKind::kSpace, false, false},    {L"arr", RegionKind::kTracks, false, false},
    {L"arr ruler", RegionKind::kTracks, true, false},  {L"arr ruler play", RegionKind::kTracks, true, true},
    {L"sound", RegionKind::kChannels, false, false},   {L"sound play", RegionKind::kChannels, false, true},
};
// The profile without a ruler stands first, so taking the first match would give the wrong answer.
const std::vector<ProfileSpec> kPlainArrangement = {{L"arr", RegionKind::kTracks, false, false},
                                                    {L"arr ruler", RegionKind::kTracks, true, false}};
const std::vector<ProfileSpec> kNoSoundProfiles = {{L"arr", RegionKind::kTracks, false, false},
                                                   {L"generic", RegionKind::kSpace, false, false}};
const std::vector<ProfileSpec> kArrangementOnly = {{L"arr", RegionKind::kTracks, false, false}};

std::wstring NameOf(const EditorProfile* profile) { return profile != nullptr ? profile->Name() : L"none"; }

struct ChoiceCase {
  const std::vector<ProfileSpec>* profiles;
  int kind;
  bool embedded, nested;
  const wchar_t* page;    // the project page's choice
  const wchar_t* window;  // an editor window's choice (nested flag)
};

// A page takes the arrangement profile with ruler and play button, or the one without play when
// embedded. A window drops the play button when nested, and for sounds in either case. A kind
// without profiles of its own falls back to the generic one, even when an arrangement profile
// stands before it. With only a plain arrangement profile the page finds none, while a nested
// window accepts it.
TEST(EditorProfileChoice, PagesAndWindowsChooseByKindRulerAndPlayButton) {
  const ChoiceCase cases[] = {
      {&kAllProfiles, 1, false, false, L"arr ruler play", L"arr ruler play"},
      {&kAllProfiles, 1, true, false, L"arr ruler", L"arr ruler play"},
      {&kAllProfiles, 1, false, true, L"arr ruler play", L"arr ruler"},
      {&kAllProfiles, 4, false, false, L"sound play", L"sound"},
      {&kAllProfiles, 4, true, false, L"sound", L"sound"},
      {&kAllProfiles, 2, false, false, L"generic", L"generic"},
      // Without a profile taken at once the ruler wins over list order.
      {&kPlainArrangement, 1, false, false, L"arr ruler", L"arr ruler"},
      {&kNoSoundProfiles, 4, false, false, L"generic", L"generic"},
      {&kArrangementOnly, 1, false, true, L"none", L"arr"},
      {&kArrangementOnly, 3, false, false, L"none", L"none"},
  };
  for (const ChoiceCase& c : cases) {
    // Each case fills a new list, so no profile is left over from the case before.
    EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
    for (const ProfileSpec& spec : *c.profiles) AddProfile(profiles, spec);
    const EditorSetting setting{c.kind, c.embedded, c.nested};
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " embedded " << c.embedded << " nested " << c.nested);
    EXPECT_EQ(NameOf(ChoosePageEditorProfile(profiles, setting)), c.page);
    // The window choice has no embedded parameter, so the window column is not checked for
    // embedded cases.
    if (!c.embedded) {
      EXPECT_EQ(NameOf(ChooseWindowEditorProfile(profiles, c.kind, c.nested)), c.window);
    }
  }
}

// With 21-pixel buttons the header is 31 high and the panels start 10 below it, at 41. At 1000 by
// 800 they lose 31 on each side and 10 at the bottom: 1000 - 62 = 938 and 800 - 41 - 10 = 749. At
// 300 by 200 this would leave 238 by 149, so the minimum applies; the scale multiplies that
// minimum but not the margins.
TEST(ProjectPageLayout, PanelModeCentresTheContainerBelowTheHeaderAtLeast600By400Scaled) {
  struct Case {
    int width, height;
    double scale;
    Rect header, panels;
  } cases[] = {
      {1000, 800, 1.0, {0, 0, 1000, 31}, {31, 41, 938, 749}},
      {300, 200, 1.0, {0, 0, 300, 31}, {31, 41, 600, 400}},
      {300, 200, 1.5, {0, 0, 300, 31}, {31, 41, 900, 600}},
  };
  for (const Case& c : cases) {
    const PanelModeRects rects = LayOutPanelMode(c.width, c.height, 21, c.scale);
    EXPECT_EQ(rects.header, c.header);
    EXPECT_EQ(rects.panels, c.panels);
  }
}

class ProjectPageTest : public tarvik_test::ModelTest {
 protected:
  // The page exists before the profiles are added. This works because its environment holds a
  // pointer to the list, not a copy.
  ProjectPageTest() {
    for (const ProfileSpec& spec : kAllProfiles) AddProfile(profiles, spec);
    page.SetRect({0, 0, 800, 600});
  }

  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  Owned<Project> project{new Project()};
  Owned<Arrangement> arrangement{new Arrangement(token)};
  Owned<Sound> sound{new Sound(token)};
  // Declared last, so it is built after the objects it refers to and destroyed before them.
  ProjectPage page{project.get(), Environment()};

  ProjectPageEnvironment Environment() {
    ProjectPageEnvironment env;
    env.buttonSize = [] { return 21; };
    env.scale = [] { return 1.0; };
    env.profiles = &profiles;
    return env;
  }
};

TEST_F(ProjectPageTest, AnEditorReplacesThePanelsUntilClosed) {
  EXPECT_EQ(page.ShownObject(token), project.get());
  // Without a given profile the page makes its own choice, here the arrangement profile with ruler
  // and play button.
  ASSERT_TRUE(page.OpenEditor(token, arrangement.get(), nullptr));
  EditorView* editor = page.Editor();
  ASSERT_NE(editor, nullptr);
  // The header and the panels are detached but kept, since CloseEditor puts the same widgets back.
  EXPECT_EQ(page.Header().Parent(), nullptr);
  EXPECT_EQ(page.Panels().Parent(), nullptr);
  EXPECT_EQ(page.FocusChild(), editor);
  EXPECT_EQ(NameOf(editor->Profile()), L"arr ruler play");
  EXPECT_EQ(page.ShownObject(token), arrangement.get());
  page.OnResized();
  // The editor fills the whole page, including the strip the header had.
  EXPECT_EQ(editor->RectRef(), (Rect{0, 0, 800, 600}));

  // The same object again changes nothing; another one reuses the editor.
  EXPECT_FALSE(page.OpenEditor(token, arrangement.get(), &profiles.At(0)));
  EXPECT_EQ(NameOf(editor->Profile()), L"arr ruler play");
  // The given profile wins over the page's own choice, which for a sound would be "sound play".
  EXPECT_TRUE(page.OpenEditor(token, sound.get(), &profiles.At(4)));
  EXPECT_EQ(page.Editor(), editor);
  EXPECT_EQ(NameOf(editor->Profile()), L"sound");

  page.CloseEditor();
  EXPECT_EQ(page.Editor(), nullptr);
  EXPECT_EQ(page.Header().Parent(), &page);
  EXPECT_EQ(page.Panels().Parent(), &page);
  EXPECT_EQ(page.FocusChild(), &page.Panels());
  EXPECT_EQ(page.ShownObject(token), project.get());
}

}  // namespace

namespace {

class ProjectPageFileMenuTest : public tarvik_test::ModelTest {
 protected:
  ProjectPageFileMenuTest() {
    // Records each command with the object it was aimed at; the pointers serve only for
    // comparison.
    services.projectCommand = [this](int id, const ObjectRef& target) {
      commands.push_back(id);
      targets.push_back(target.Get());
    };
    env.services = &services;
  }
  ProjectPageServices services;
  ProjectPageEnvironment env;
  std::vector<int> commands;
  std::vector<const void*> targets;
};

}  // namespace

TEST_F(ProjectPageFileMenuTest, TheFileMenuGreysWhatANewProjectCannotDoAndRunsOnTheProject) {
  Owned<Project> project{new Project()};
  ProjectPage page{project.get(), env};
  token.Release();
  RecordingMenuSink sink;
  {
    // The builder goes out of scope before the log is read, so anything it writes at its end is
    // included.
    MenuBuilder menu(sink);
    ASSERT_TRUE(page.BuildFileMenu(menu));
  }
  const auto has = [&](const std::wstring& line) {
    return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
  };
  for (int id = 32919; id <= 32926; ++id) {
    // The closing space makes the search match the whole id, and rfind from position 0 accepts it
    // only at the start of a line.
    const std::wstring item = L"1:" + std::to_wstring(id) + L" ";
    EXPECT_TRUE(std::any_of(sink.log.begin(), sink.log.end(),
                            [&item](const std::wstring& line) { return line.rfind(item, 0) == 0; }))
        << id;
  }
  EXPECT_TRUE(has(L"1:grey 32924"));  // Delete Project: no file yet
  EXPECT_TRUE(has(L"1:grey 32925"));  // Explore Project Folder
  EXPECT_FALSE(has(L"1:grey 32921"));  // Save Project stays

  EXPECT_TRUE(page.HandleCommand(32921));
  EXPECT_TRUE(page.HandleCommand(32926));
  // One past the last item: the page refuses the id, and it must not show up in the recorded
  // commands.
  EXPECT_FALSE(page.HandleCommand(32927));
  EXPECT_EQ(commands, (std::vector<int>{32921, 32926}));
  EXPECT_EQ(targets, (std::vector<const void*>{project.get(), project.get()}));
  // The project is a local object, so the token has to be held again before it is destroyed.
  token.AcquireExclusive();
}

TEST(ProjectPageDrop, CtrlOrASourceThatCannotLinkCopies) {
  EXPECT_EQ(ShellDropEffect(false, 2 | 4), 4);
  EXPECT_EQ(ShellDropEffect(true, 2 | 4), 2);
  EXPECT_EQ(ShellDropEffect(false, 2), 2);
  EXPECT_EQ(ShellDropEffect(false, 1), 2);
}

TEST(ProjectPageLookup, PagesAreFoundAboveAWidgetAndAmongAWindowsChildren) {
  Widget root;
  // A page without a project or services is enough here, because the lookup only follows parents
  // and children.
  ProjectPage page{nullptr, ProjectPageEnvironment{}};
  Widget other;
  other.SetParent(&root);
  page.SetParent(&root);
  EXPECT_EQ(FindProjectPage(&root), &page);
  EXPECT_EQ(FindProjectPage(&other), nullptr);
  EXPECT_EQ(FindEnclosingProjectPage(&page.Header().FileButton()), &page);
  // The search starts above the given widget, so a page does not count as enclosing itself.
  EXPECT_EQ(FindEnclosingProjectPage(&page), nullptr);
  EXPECT_FALSE(page.HandleCommand(32927));
  EXPECT_TRUE(page.HandleCommand(32921));  // no project: nothing runs
  // Both widgets leave the root before the locals are destroyed, so none of them goes while still
  // linked to another.
  page.Detach();
  other.Detach();
}

TEST_F(ProjectPageFileMenuTest, ActivityFlashesTheTabForOneSecond) {
  Owned<Project> project{new Project()};
  // Declared before the page, so the signal and the time variable outlive the page that uses them
  // through the services.
  Signal tick;
  std::uint32_t now = 0;
  services.tick = &tick;
  services.milliseconds = [&] { return now; };
  ProjectPage page{project.get(), env};
  project->MarkActive();
  const std::uint32_t at = project->GetActivityTime();
  token.Release();
  // The level falls evenly from 100 to 0 within 1000 ms: after 250 ms it is 75, after 999 ms still
  // 1, and at 1000 ms it is 0 and the project is no longer active.
  const std::pair<std::uint32_t, std::int32_t> steps[] = {{0, 100}, {250, 75}, {999, 1}, {1000, 0}};
  for (const auto& [elapsed, level] : steps) {
    now = at + elapsed;
    page.OnActivity();
    EXPECT_EQ(page.ActivityLevel(), level) << elapsed;
  }
  EXPECT_FALSE(project->IsActive());
  // An activity older than a second leaves the tab as it is.
  {
    // The token was released above, so marking the project needs a lock of its own. The block ends
    // it before OnActivity is called.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    project->MarkActive();
  }
  // 1500 ms is past the second, so no new flash begins, yet the active mark is still cleared.
  now = project->GetActivityTime() + 1500;
  page.OnActivity();
  EXPECT_EQ(page.ActivityLevel(), 0);
  EXPECT_FALSE(project->IsActive());
  token.AcquireExclusive();
}

namespace {

// A page on a saved project with the image cache the start page reads and a
// screen capture that counts its pictures.
class ProjectPageSnapshotTest : public tarvik_test::ModelTest {
 protected:
  ProjectPageSnapshotTest() {
    { std::ofstream(std::filesystem::path(ToUtf8(file)), std::ios::binary) << "project"; }
    EXPECT_TRUE(cache.Open(ToUtf8(folder.Path(L"ProjectImageCache.db")), false));
    project->SetFilePath(token, file);
  }
  ProjectPageEnvironment Environment() {
    services.projectCommand = [](int, const ObjectRef&) {};
    // Stands in for the screen with a 64 by 48 picture, a size the test can recognise in the
    // cache.
    services.captureScreen = [this](Bitmap& picture) {
      ++captures;
      picture.Create({64, 48}, 24, false);
      return true;
    };
    ProjectPageEnvironment env;
    env.services = &services;
    return env;
  }
  // The project file written a second later than before.
  void Rewrite() {
    const std::filesystem::path path(ToUtf8(file));
    // Moving the time stamp by a full second makes the file newer even where the file system keeps
    // coarse times.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
  }
  void PaintPage() {
    Painter painter;
    page.Paint(painter, {0, 0, 800, 600});
  }

  tarvik_test::TempFolder folder;
  // Built from the folder, which therefore has to be declared before it.
  std::wstring file = folder.Path(L"Song.tvk");
  ProjectImageCache cache;
  ProjectPageServices services;
  int captures = 0;
  Owned<Project> project{new Project()};
  Owned<Arrangement> arrangement{new Arrangement(token)};
  ProjectPage page{project.get(), Environment()};
};

}  // namespace

TEST_F(ProjectPageSnapshotTest, AnEditorsFirstPaintAndEachLaterSaveStoreTheScreenWhenTheFileIsNewer) {
  ASSERT_TRUE(page.OpenEditor(token, arrangement.get(), nullptr));
  SignalQueue::DeliverPending();
  EXPECT_EQ(captures, 0) << "not before the editor has painted";
  PaintPage();
  SignalQueue::DeliverPending();
  EXPECT_EQ(captures, 1);
  // The picture is stored with the write time of the project file. Later saves are held against
  // that time to tell whether the file is newer.
  EXPECT_EQ(static_cast<std::uint64_t>(cache.GetStoredWriteTime(file)), FileWriteTimeOrZero(file));
  EXPECT_EQ(cache.LoadFullSize(file)->Size(), (PixelSize{64, 48}));

  // The captures column is a running total. A save alone adds nothing, a newer file alone adds
  // nothing, and only both together take a second picture.
  struct Step {
    const char* what;
    bool rewrite;
    bool save;
    int captures;
  } steps[] = {{"a second paint", false, false, 1},
               {"a save that wrote nothing new", false, true, 1},
               {"a save that wrote the file", true, true, 2},
               {"a newer file without a save", true, false, 2}};
  for (const Step& step : steps) {
    if (step.rewrite) Rewrite();
    // The project command is a stub that writes nothing, so a save that wrote the file is played
    // by calling Rewrite first.
    if (step.save) page.HandleCommand(32921);
    PaintPage();
    SignalQueue::DeliverPending();
    EXPECT_EQ(captures, step.captures) << step.what;
  }
  // The last step left the file newer than the stored picture, so this save would take one if an
  // editor were open. Only the closed editor prevents it.
  page.CloseEditor();
  page.HandleCommand(32921);
  SignalQueue::DeliverPending();
  EXPECT_EQ(captures, 2) << "the panels take no picture";
}
