// Start-up, second group: the window types, the object model's root, the
// scale table, the undo limit, the guide, the debug log, the touch
// preference, the fonts and the skin.

#include <windows.h>

#include "program/application/application.h"
#include "program/application/editor_regions.h"
#include "program/application/floating_inspector_link.h"
#include "program/application/main_window.h"
#include "program/application/program_browser_services.h"
#include "program/application/program_frame_environment.h"
#include "program/application/program_guide_window.h"
#include "program/application/window_types.h"
#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/files/path_utils.h"
#include "core/log/log_file.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "core/system/system_info.h"
#include "model/objects/model_signals.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/skin_object_icons.h"
#include "gui/widgets/widget.h"
#include "gui/windows/common_color_dialog.h"
#include "gui/windows/common_file_dialog.h"
#include "gui/windows/window_manager.h"
#include "model/events/scale_table.h"
#include "model/objects/folder.h"
#include "model/objects/model_settings.h"
#include "pages/windows/page_windows.h"
#include "pages/windows/sequence_window.h"
#include "pages/windows/stickie_note_window.h"

namespace {

constexpr Rect kDialogTypePlacement{100, 100, 0, 0};
constexpr int kLargeFont = 3;

WindowTypeFactory::Maker MakerFor(Application& app, Application::WindowType type) {
  switch (type) {
    case Application::kFileDialogType:
      return [](WindowTypeFactory& factory) -> WindowBase* {
        auto* dialog = new CommonFileDialog(&factory);
        dialog->SetFrameRect(kDialogTypePlacement);
        return dialog;
      };
    case Application::kColorDialogType:
      return [](WindowTypeFactory& factory) -> WindowBase* { return new CommonColorDialog(&factory); };
    case Application::kHelpType:
      return &MakeProgramGuideWindow;
    case Application::kProjectType:
      return &MakeProgramProjectWindow;
    case Application::kInspectorType:
      return [&app](WindowTypeFactory& factory) -> WindowBase* {
        return new InspectorWindow(&factory, FloatingInspectorLink(app));
      };
    case Application::kBrowserType:
      return [&app](WindowTypeFactory& factory) -> WindowBase* {
        ProgramBrowserServices services = MakeProgramBrowserServices(app);
        return new BrowserWindow(&factory, std::move(services.files), std::move(services.objects));
      };
    case Application::kSequenceType:
      return [](WindowTypeFactory& factory) -> WindowBase* { return new SequenceWindow(&factory); };
    case Application::kStickieNoteType:
      return [&app](WindowTypeFactory& factory) -> WindowBase* {
        return new StickieNoteWindow(&factory, &app.Fonts().Get(kLargeFont), &app.ShellDrag());
      };
    // The plug-in type never makes a window.
    default:
      return {};
  }
}

std::wstring FirstExisting(std::initializer_list<std::wstring> paths) {
  for (const std::wstring& path : paths)
    if (FileExists(path)) return path;
  return {};
}

}  // namespace

void Application::InitWindowTypes() {
  for (int type = kMainType; type < kWindowTypeCount; ++type) {
    const WindowTypeRow& row = WindowTypeRows()[type];
    const std::string name = row.name != nullptr ? std::string(row.name) : std::string("Tarvik");
    windowTypes_[type] = std::make_unique<WindowTypeFactory>(name, row.iconId, row.registered,
                                                             MakerFor(*this, static_cast<WindowType>(type)));
  }
}

void Application::InitLook(IniFile& setup) {
  // 12. The colour set-up's defaults, from the palette as the system's
  // colours left it.
  colors_.SetStartupDefaults();
  // 13. The toolkit's control-image cache, emptied by every appearance change.
  controlImageCache_ = std::make_unique<ControlImageCache>(AppearanceChanged);

  // 14. The root of the object model.
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    rootFolder_ = std::make_unique<Folder>();
  }
  // The model's process-wide signals (renamed parameters, edited events,
  // changed media paths).
  ModelSignals::Create();
  // 15. The scale table.
  scale_table::Fill();
  // 16.
  SetSeqUndoLevels(kDefaultSeqUndoLevels);

  // 19. The guide: the configured file, else the first of the usual places.
  std::wstring guide;
  if (auto configured = ReadSetupText(setup, "Settings", "GuideFile"))
    guide = ExpandPathPlaceholders(Placeholders(), *configured);
  if (guide.empty())
    guide = FirstExisting({JoinPath(ProgramFolder(), L"Guide\\tarvik-guide.md"),
                           JoinPath(ProgramFolder(), L"tarvik-guide.md"),
                           JoinPath(documentsPath_, L"Library\\Guides\\tarvik-guide.md")});
  if (!guide.empty()) catalogue_.LoadGuide(guide);

  // 20. The debug log.
  debugLog_.reset();
  if (setup.GetValue("Settings", "DebugLog") == std::optional<std::string>("1")) {
    debugLog_ = std::make_shared<LogFile>(debugLogFilePath_, kDebugLogLineBudget);
    debugLog_->Open(true);
    debugLog_->WriteLine("Tarvik Start");
  }
  // 21. The touch preference.
  if (WindowManager* manager = CurrentWindowManager())
    manager->preferTouchInput = setup.GetValue("Settings", "PreferTouchInput") == std::optional<std::string>("1");

  // 22. Fonts: the size and face settings, the fonts made at once (the
  // metrics signal those settings posted has nothing left to do); the third
  // is the windows' and the controls' font.
  if (auto size = ReadSetupNumber(setup, "Appearance", "ButtonSize")) SetButtonSize(*size);
  if (auto name = ReadSetupText(setup, "Appearance", "FontName")) SetFontName(*name);
  if (auto scale = ReadSetupNumber(setup, "Appearance", "FontScale")) SetFontScale(*scale);
  UpdateFonts();
  metricsSignal_.CancelPending();
  SetDefaultFont(&fonts_.Get(2));

  // 23. The skin, the colours and the appearance made from them.
  if (const SystemInfo* info = CurrentSystemInfo()) Widget::SetDragRectangle({info->dragWidth, info->dragHeight});
  ProgramSkin().Load();
  // The objects' icons in lists, panels, headers and drag images.
  UseSkinObjectIcons();
  colors_.Load(setup);
  ApplyAppearance();
  // The editors' region kinds and what their panes take from here.
  InstallEditorRegions(*this);
}
