#pragma once
// The Tracks pane of a saved project's arrangement, with the program's drag
// carrier: files and objects are dragged over the pane and dropped as the
// shell's drags are.
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "gui/views/drag_helper.h"
#include "model/objects/model_signals.h"
#include "model/project/project.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"
#include "tests/support/temp_folder.h"

namespace tracks_test {

// Outlives the arrangement, whose dropped sounds free their blocks through it.
struct DroppedSampleCache {
  SampleBlockCache cache;
};

class TracksDropTest : protected DroppedSampleCache, public TracksRegionTest {
 protected:
  TracksDropTest() {
    ModelSignals::Create();
    InstallStandardSoundFormats();
    TimelineServices services;
    services.buttonSize = [] { return kButtonSize; };
    services.drag = &drag;
    SetTimelineServices(std::move(services));
    std::filesystem::create_directories(std::filesystem::path(folder.Path(L"Song")));
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    project->SetFilePath(token, folder.Path(L"Song.tvk"));
    arrangement->AttachChild(token, *project, nullptr);
  }
  ~TracksDropTest() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->Detach(token);
      project.reset();
    }
    ModelSignals::Destroy();
  }

  // Drags the files over the pane at (x, y) and drops them there; the
  // effect the pane answered.
  int DropFiles(const std::vector<std::pair<std::wstring, std::int32_t>>& files, int x, int y,
                std::uint32_t flags = 0, int allowed = kDragCopy | kDragLink) {
    drag.Clear();
    for (const auto& [path, kind] : files) drag.AddFile(path, kind);
    WidgetEvent event{kEventLeftButton, flags, x, y};
    const int hover = Pane().OnDragOver(event, false, allowed);
    const int dropped = Pane().OnDragOver(event, true, allowed);
    EXPECT_EQ(hover, dropped);
    return dropped;
  }

  std::vector<Event*> EventsOfKind(EventKind kind) const {
    std::vector<Event*> found;
    for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
      if (e->Kind() == kind) found.push_back(e);
    return found;
  }
  int CountOf(ObjectType type) const {
    int n = 0;
    for (DatabaseObject* o = project->FindFirst(type); o != nullptr; o = DatabaseObject::FindNext(project.get(), o)) ++n;
    return n;
  }
  std::wstring NewestStep() const {
    const UndoItem* last = arrangement->History().Last();
    return last != nullptr ? last->GetName() : L"";
  }
  // Below the rows, in the lane area, at the start of the view.
  Point BelowRows() { return {view.FirstColumn() + 1, Pane().ContentHeight() + 10}; }

  tarvik_test::TempFolder folder;
  tarvik_test::Owned<Project> project{new Project()};
  DragHelper drag;
};

}  // namespace tracks_test
