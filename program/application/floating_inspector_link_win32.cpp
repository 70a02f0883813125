/*
 * Builds the link through which a floating Inspector follows the main window. The services and the
 * leaving signal are taken from the frame once, while the shown editor is looked up on every call.
 */
#include "program/application/floating_inspector_link.h"

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/project_page.h"

namespace {

ProjectWindowFrame* MainFrame(Application& app) {
  return app.GetMainWindow() != nullptr ? app.GetMainWindow()->Frame() : nullptr;
}

}  // namespace

InspectorWindowLink FloatingInspectorLink(Application& app) {
  InspectorWindowLink link;
  ProjectWindowFrame* frame = MainFrame(app);
  if (frame == nullptr) return link;
  link.services = frame->InspectorServices();
  // Starts from the application each time, so a page switch is followed and a missing window,
  // frame or page gives null.
  link.shownEditor = [&app]() -> EditorView* {
    ProjectWindowFrame* shown = MainFrame(app);
    ProjectPage* page = shown != nullptr ? shown->CurrentPage() : nullptr;
    return page != nullptr ? page->Editor() : nullptr;
  };
  link.editorLeaving = &frame->EditorLeaving;
  link.leavingEditor = [frame] { return frame->LeavingEditor(); };
  return link;
}
