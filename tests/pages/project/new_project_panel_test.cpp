// The New project panel: its lines, labels, rows, highlights and pulse as
// plans; its option menus and what a choice stores; and the panel on a
// project page of a frame: shown for a project without a file, handing the
// project to the creation on "Create project".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/setup/editor_profile_list.h"
#include "core/catalogue/text_catalogue.h"
#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "editor/profiles/editor_profile.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/device_panel.h"
#include "pages/project/new_project_lines.h"
#include "pages/project/new_project_menus.h"
#include "pages/project/new_project_panel.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/gui/windows/recording_menu_sink.h"

namespace {

// Installs a default text catalogue as the process-wide one for the length of a test, so the
// expected labels below are the default texts. As a base class it is built before the derived
// fixture's frame and destroyed after it, so the texts are there for the frame's whole life.
class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
  }
  // The destructor body runs before catalogue_ is destroyed, so the global pointer is cleared
  // while its target still exists.
  ~CatalogueTest() override { SetTextCatalogue(nullptr); }
  TextCatalogue catalogue_;
};

// Numbers from 1: Names(L"In ", 3) gives "In 1", "In 2", "In 3". The base has to bring its own
// trailing space.
std::vector<std::wstring> Names(const wchar_t* base, int count) {
  std::vector<std::wstring> names;
  for (int i = 1; i <= count; ++i) names.push_back(base + std::to_wstring(i));
  return names;
}

}  // namespace

using NewProjectLinesTest = CatalogueTest;

TEST_F(NewProjectLinesTest, EachGroupShowsAtMostSevenNamesAndAnEllipsis) {
  NewProjectFacts facts;
  // Nine cards with inputs only: the first has one channel, to cover the singular "1 channel", and
  // the zero output count leaves the audio output group empty.
  for (int i = 1; i <= 9; ++i) facts.audio.push_back({L"Card " + std::to_wstring(i), i == 1 ? 1 : 2, 0});
  facts.midiInputs = Names(L"In ", 9);
  facts.midiOutputs = Names(L"Out ", 8);
  // The folder list has fixed slots that may be empty. The plan drops the empty ones and keeps the
  // order of the rest.
  facts.pluginFolders = {L"", L"C:\\VST", L"", L"D:\\VST"};
  const NewProjectLines lines = PlanNewProjectLines(facts);

  const std::vector<std::wstring>& inputs = lines.groups[kAudioInputGroup];
  // Nine entries become seven names plus the ellipsis, eight lines in all.
  ASSERT_EQ(inputs.size(), 8u);
  EXPECT_EQ(inputs[0], L"Card 1, 1 channel");
  EXPECT_EQ(inputs[6], L"Card 7, 2 channels");
  EXPECT_EQ(inputs[7], L"...");
  EXPECT_EQ(lines.groups[kAudioOutputGroup], std::vector<std::wstring>{L"<None>"});
  std::vector<std::wstring> midiIn = Names(L"In ", 7);
  midiIn.push_back(L"...");
  EXPECT_EQ(lines.groups[kMidiInputGroup], midiIn);
  // Eight names fit the eight lines exactly, so all are shown and no ellipsis replaces the last
  // one.
  EXPECT_EQ(lines.groups[kMidiOutputGroup], Names(L"Out ", 8));
  EXPECT_EQ(lines.folders, (std::vector<std::wstring>{L"C:\\VST", L"D:\\VST"}));
  EXPECT_FALSE(lines.anyAudioOutput);
  EXPECT_TRUE(lines.anyMidiOutput);

  // With no folder at all the list still has one line, the "<None>" placeholder.
  facts = {};
  EXPECT_EQ(PlanNewProjectLines(facts).folders, std::vector<std::wstring>{L"<None>"});
}

// The frame climbs from 0 to 31 over the first 1500 ms and falls back over the next 1500. A step
// lasts 1500 / 32 = 46.875 ms, so 46 is still frame 0, 47 is frame 1 and 750 is frame 16. Both
// 1499 and 1500 give 31, so the turn has no jump, and 4499 repeats 1499 one cycle later.
TEST(NewProjectPulse, CyclesEveryThreeSecondsIn32Frames) {
  const std::pair<std::uint32_t, std::int32_t> cases[] = {{0, 0},    {2999, 0}, {1499, 31}, {1500, 31},
                                                          {750, 16}, {3000, 0}, {4499, 31}, {46, 0}, {47, 1}};
  for (const auto& [t, frame] : cases) EXPECT_EQ(PulseFrame(t), frame) << t;
}

TEST(NewProjectLabels, OptionsTemplatesAndTheDatabaseDate) {
  NewProjectFacts facts;
  // templates and templateNames run in parallel: the path picks the index, and the name at that
  // index goes into the label.
  facts.templates = {L"C:\\T\\Band.tvk"};
  facts.templateNames = {L"Band"};
  struct Case {
    bool stereo, surround;
    const wchar_t* file;
    const wchar_t* label;
  } cases[] = {
      {true, false, L"", L"New stereo project"},
      {false, true, L"", L"New surround project"},
      {true, true, L"", L"New stereo and surround project"},
      {false, false, L"C:\\T\\Band.tvk", L"Project template: Band"},
      {false, false, L"C:\\T\\band.tvk", L"New stereo project"},  // whole paths, case-sensitive
  };
  // The same facts object serves every case, so each pass sets all three fields; one left out
  // would carry over from the case before.
  for (const Case& c : cases) {
    facts.settings.stereo = c.stereo;
    facts.settings.surround = c.surround;
    facts.settings.templateFile = c.file;
    EXPECT_EQ(ProjectOptionLabel(facts), c.label);
  }
  // Without a database, loading means building it first, so the label says both.
  EXPECT_EQ(PluginOptionLabel(kNewProjectLoadPlugins, false, L""), L"Build and load plugin database");
  EXPECT_EQ(PluginOptionLabel(kNewProjectUpdatePlugins, true, L"3/4/2026 10:12"),
            L"Update and load plugin database (Last update: 3/4/2026 10:12)");
  EXPECT_EQ(PluginOptionLabel(kNewProjectNoPlugins, true, L"x"), L"Don't load plugins");
  EXPECT_EQ(ArrangementOptionLabel(kNewProjectArrangementDialog), L"Open properties dialog for a new arrangement");
}

// The highlight marks the next step to take, and exactly one is set in each case: audio while
// nothing plays audio, then the plugin folders if their row is shown and all slots are empty,
// otherwise create. Cases two and three differ only in a filled folder slot, which moves the
// highlight from the folders to create.
TEST(NewProjectRowsAndHighlights, FollowTheSettingsAndTheDevices) {
  NewProjectFacts facts;
  NewProjectLines lines;
  struct Case {
    bool stereo;
    std::int32_t plugin;
    bool database, audioOut, folder;
    NewProjectRows rows;
    NewProjectHighlights highlights;
  } cases[] = {
      {true, kNewProjectLoadPlugins, true, true, false, {true, false, true}, {false, false, true}},
      {true, kNewProjectLoadPlugins, false, true, false, {true, true, true}, {false, true, false}},
      {true, kNewProjectLoadPlugins, false, true, true, {true, true, true}, {false, false, true}},
      {true, kNewProjectNoPlugins, false, false, false, {true, false, false}, {true, false, false}},
      {false, kNewProjectBuildPlugins, true, true, false, {false, false, true}, {false, false, true}},
  };
  for (const Case& c : cases) {
    facts.settings.stereo = c.stereo;
    facts.settings.plugin = c.plugin;
    facts.databaseExists = c.database;
    facts.pluginFolders = {c.folder ? L"C:\\VST" : L"", L"", L"", L""};
    // Set by hand instead of through PlanNewProjectLines, so the audio output varies independently
    // of any device list.
    lines.anyAudioOutput = c.audioOut;
    const NewProjectRows rows = PlanNewProjectRows(facts, lines);
    EXPECT_EQ(rows.options, c.rows.options);
    EXPECT_EQ(rows.pluginFolders, c.rows.pluginFolders);
    EXPECT_EQ(rows.create, c.rows.create);
    // The highlights depend on the rows just planned from the same facts, so the rows have to be
    // computed first.
    const NewProjectHighlights h = PlanNewProjectHighlights(facts, lines, rows);
    EXPECT_EQ(h.audio, c.highlights.audio);
    EXPECT_EQ(h.folders, c.highlights.folders);
    EXPECT_EQ(h.create, c.highlights.create);
  }
}

TEST(NewProjectMenus, ItemsChecksAndWhatAChoiceStores) {
  NewProjectFacts facts;
  facts.templates = {L"C:\\T\\Band.tvk", L"C:\\T\\Duo.tvk"};
  facts.settings.stereo = false;
  facts.settings.templateFile = L"C:\\T\\Duo.tvk";
  {
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    // The template items come from the callback, with ids counting up from kFirstTemplateItem. The
    // check lands on 33461 because the stored template file, Duo, is at index 1 of
    // facts.templates.
    BuildProjectOptionMenu(menu, facts, [](MenuBuilder& m) {
      m.AddItemText(kFirstTemplateItem, L"Band");
      m.AddItemText(kFirstTemplateItem + 1, L"Duo");
    });
    EXPECT_EQ(sink.log, (std::vector<std::wstring>{L"1:33456 New stereo project", L"1:33457 New surround project",
                                                    L"1:33458 New stereo and surround project", L"1:---",
                                                    L"1:33459 Project Templates:", L"1:grey 33459", L"1:33460 Band",
                                                    L"1:33461 Duo", L"1:check 33461"}));
  }
  // Works on a copy, so the choices below do not alter the settings inside facts.
  NewProjectSettings s = facts.settings;
  EXPECT_TRUE(ApplyProjectOptionChoice(s, 33458, facts));
  EXPECT_TRUE(s.stereo && s.surround && s.templateFile.empty());
  // Choosing a template turns both project kinds off, as choosing a kind cleared the template
  // above. The id gives the index: 33460 - 33460 = 0, which is Band.
  EXPECT_TRUE(ApplyProjectOptionChoice(s, 33460, facts));
  EXPECT_TRUE(!s.stereo && !s.surround && s.templateFile == L"C:\\T\\Band.tvk");
  // Index 2 is past the two templates, so the choice is refused.
  EXPECT_FALSE(ApplyProjectOptionChoice(s, 33462, facts));

  facts.databaseExists = true;
  facts.databaseUpdate = L"today";
  facts.settings.plugin = kNewProjectUpdatePlugins;
  {
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    // The three option menus reuse the same id range: 33458 means stereo and surround in the
    // first, and the properties dialog in the arrangement menu. An id therefore has to go to the
    // Apply function of its own menu.
    BuildPluginOptionMenu(menu, facts);
    EXPECT_EQ(sink.log.back(), L"1:check 33459");
    EXPECT_EQ(sink.log[1], L"1:33457 Load plugin database (Last update: today)");
  }
  s = facts.settings;
  EXPECT_FALSE(ApplyPluginOptionChoice(s, 33459, true));  // unchanged: nothing stored
  EXPECT_TRUE(ApplyPluginOptionChoice(s, 33456, true));
  EXPECT_EQ(s.plugin, kNewProjectNoPlugins);
  // Loading stays available without a database, unlike the item refused below.
  EXPECT_TRUE(ApplyPluginOptionChoice(s, 33457, false));
  EXPECT_EQ(s.plugin, kNewProjectLoadPlugins);
  EXPECT_FALSE(ApplyPluginOptionChoice(s, 33458, false));  // not offered without a database
  EXPECT_TRUE(ApplyArrangementOptionChoice(s, 33458));
  EXPECT_EQ(s.arrangement, kNewProjectArrangementDialog);
}

TEST(DevicePanelLayout, TheNewProjectPanelIsCentredAndAt640ScaledWide) {
  const DevicePanelPlan wide = PlanDevicePanel(1000, 700, 21, 1.0);
  // Centred at the full 640: (1000 - 640) / 2 = 180, with a margin of 5 above and below, so the
  // height is 700 - 10 = 690.
  EXPECT_EQ(wide.newProject, (Rect{180, 5, 640, 690}));
  const DevicePanelPlan narrow = PlanDevicePanel(500, 400, 21, 1.0);
  // Only 500 - 10 = 490 is available, less than 640, so the panel takes all of it.
  EXPECT_EQ(narrow.newProject, (Rect{5, 5, 490, 390}));
  EXPECT_EQ(narrow.content, (Rect{5, 5, 242, 390}));
  // Two columns with a gap of 5: (490 - 5) / 2 rounds down to 242, and the second starts at 5 +
  // 242 + 5 = 252.
  EXPECT_EQ(narrow.devices, (Rect{252, 5, 242, 390}));
}

namespace {

// A frame over one new project, with the New project panel's services.
class NewProjectPageTest : public CatalogueTest {
 protected:
  NewProjectPageTest() {
    {
      // The exclusive lock covers only the set-up of the project and ends with this block, before
      // the frame is built.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      project_ = new Project();
      // The tab is deliberate: the name field must keep it while the proposed file name must lose
      // it.
      project_->SetName(hold, L"Demo\tSong");
      projects_.Add(hold, project_);
    }
    FrameEnvironment env;
    // A fixed 7 units per character keeps the layout independent of installed fonts.
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    env.openProjects = &projects_;
    // Returns a copy of facts_ at each call, so a test changes facts_, emits settingsChanged_ and
    // delivers the queue to make the form see the new state.
    env.pages.newProject.facts = [this] { return facts_; };
    // Only records the settings; facts_ keeps its old ones.
    env.pages.newProject.storeSettings = [this](const NewProjectSettings& s) { stored_.push_back(s); };
    env.pages.newProject.refreshSignals = {&settingsChanged_};
    env.pages.createProject = [this](const ObjectRef& project, ProjectWindowFrame&) {
      created_.push_back(static_cast<Project*>(project.Get()));
    };
    frame_ = std::make_unique<ProjectWindowFrame>(std::move(env));
    frame_->AttachToWindow(&window_);
    frame_->SetShown(true);
    frame_->SetRect({0, 0, 1200, 800});
    frame_->SelectPage(frame_->ProjectPages().front().get());
    frame_->OnResized();
    SignalQueue::DeliverPending();
  }
  // The frame goes first because it was given pointers to the project list, the window and the
  // signal; only then are the projects closed.
  ~NewProjectPageTest() override {
    frame_.reset();
    projects_.CloseAll();
  }
  ProjectPage& Page() { return *frame_->ProjectPages().front(); }
  // Dereferences the panel unchecked, so it may be called only while the panel is shown.
  NewProjectForm& Form() { return Page().Panels().NewProject()->Form(); }
  // Hands the form the click event directly, with the button's address in data1 as the sender, and
  // then delivers the signals that the click may have queued.
  void Click(ButtonControl& button) {
    WidgetEvent event;
    event.code = kEventControlClicked;
    event.data1 = reinterpret_cast<std::uintptr_t>(&button);
    Form().HandleEvent(event);
    SignalQueue::DeliverPending();
  }

  NewProjectFacts facts_;
  Signal settingsChanged_;
  std::vector<NewProjectSettings> stored_;
  std::vector<Project*> created_;
  OpenProjectList projects_;
  Project* project_ = nullptr;
  FakeWindow window_;
  std::unique_ptr<ProjectWindowFrame> frame_;
};

}  // namespace

TEST_F(NewProjectPageTest, ANewProjectShowsThePanelAndHandsItselfToTheCreation) {
  ASSERT_NE(Page().Panels().NewProject(), nullptr);
  NewProjectPanel& panel = *Page().Panels().NewProject();
  EXPECT_EQ(panel.id, NewProjectPanel::kElementId);
  EXPECT_LE(panel.RectRef().width, 640);
  EXPECT_EQ(Form().NameValue().text, L"Demo\tSong");
  // The file name drops the control character, as the first save does.
  EXPECT_NE(Form().PathValue().text.find(L"DemoSong.tvk"), std::wstring::npos) << ToUtf8(Form().PathValue().text);
  // Nothing that plays: no "Create project", and the name comes first.
  EXPECT_FALSE(Form().IsAttached(Form().ButtonAt(NewProjectForm::kCreate)));
  EXPECT_TRUE(Form().Highlighted(NewProjectForm::kEditName));

  // A MIDI output alone is enough to offer "Create project", though the audio highlight still
  // waits for an audio output.
  facts_.midiOutputs = {L"Synth"};
  settingsChanged_.Emit();
  SignalQueue::DeliverPending();
  ASSERT_TRUE(Form().IsAttached(Form().ButtonAt(NewProjectForm::kCreate)));
  Click(Form().ButtonAt(NewProjectForm::kEditName));
  EXPECT_FALSE(Form().Highlighted(NewProjectForm::kEditName));
  // Nothing plays audio yet: the audio set-up comes next.
  EXPECT_TRUE(Form().Highlighted(NewProjectForm::kConfigureAudio));

  // No inputs and two outputs: the card now counts as something that plays audio. The existing
  // database keeps the plugin folders from becoming the next step.
  facts_.audio = {{L"Card", 0, 2}};
  facts_.databaseExists = true;
  settingsChanged_.Emit();
  SignalQueue::DeliverPending();
  ASSERT_TRUE(Form().IsAttached(Form().ButtonAt(NewProjectForm::kCreate)));
  EXPECT_GT(Form().ButtonAt(NewProjectForm::kCreate).GetRect().y,
            Form().ButtonAt(NewProjectForm::kArrangementOption).GetRect().y);
  EXPECT_FALSE(Form().Highlighted(NewProjectForm::kConfigureAudio));
  EXPECT_TRUE(Form().Highlighted(NewProjectForm::kCreate));

  Click(Form().ButtonAt(NewProjectForm::kCreate));
  // Exactly one entry: a single click hands over the project once, and it is the very object the
  // fixture made.
  EXPECT_EQ(created_, std::vector<Project*>{project_});
  EXPECT_FALSE(Form().PulseOn());
}

TEST_F(NewProjectPageTest, AMissingTemplateTurnsBackIntoAStereoProject) {
  // facts_.templates is empty, so this path matches no template, and with both project kinds off
  // there is nothing else to fall back on but the stereo default.
  facts_.settings.stereo = false;
  facts_.settings.templateFile = L"C:\\Gone.tvk";
  settingsChanged_.Emit();
  SignalQueue::DeliverPending();
  // An assertion that ends the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(stored_.empty());
  EXPECT_TRUE(stored_.back().stereo);
  EXPECT_TRUE(stored_.back().templateFile.empty());
  EXPECT_EQ(Form().ButtonAt(NewProjectForm::kProjectOption).label, L"New stereo project");
}

TEST_F(NewProjectPageTest, ASavedProjectDropsThePanel) {
  {
    // The lock is released at the end of this block, before the queued signals are delivered.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    project_->SetFilePath(hold, L"C:\\Projects\\Demo\\Demo.tvk");
  }
  SignalQueue::DeliverPending();
  // Asks the page and not Form(), which would dereference the null panel.
  EXPECT_EQ(Page().Panels().NewProject(), nullptr);
}
