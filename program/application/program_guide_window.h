#pragma once
// The help window of the program: the guide view on the application's
// metrics, fonts, texture and colours, following the application's menus,
// modal dialogs and hovered widgets (windows tree).

#include <memory>

#include "app/guide/guide_look.h"
#include "app/guide/program_guide_sources.h"

class Application;
class WindowBase;
class WindowTypeFactory;

// What a guide view of the program reads: the application's look and its
// page sources. Windows that show a guide keep one of these before it.
class ProgramGuideParts {
 public:
  explicit ProgramGuideParts(Application& application);
  ~ProgramGuideParts();

  GuideLook& Look() { return *look_; }
  GuidePageSources& Sources() { return sources_; }

 private:
  std::unique_ptr<GuideLook> look_;
  ProgramGuideSources sources_;
};

// The "Help" window type's maker; null without a living application.
WindowBase* MakeProgramGuideWindow(WindowTypeFactory& factory);
