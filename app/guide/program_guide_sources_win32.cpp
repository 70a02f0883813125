#include "app/guide/program_guide_sources.h"

#include "app/platform/application_base.h"
#include "core/catalogue/text_catalogue.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_manager.h"

bool ProgramGuideSources::HasGuide() const { return catalogue_.HasGuide(); }

std::wstring ProgramGuideSources::GuideText(std::uint32_t id, bool removeAccelerators) const {
  return catalogue_.GetHelpMarkdown(id, removeAccelerators);
}

std::int32_t ProgramGuideSources::HighlightedMenuCommand() const { return application_.HighlightedMenuCommand(); }

Widget* ProgramGuideSources::HoveredWidget() const { return Widget::Hovered(); }

std::vector<ModalHelp> ProgramGuideSources::ModalDialogs() const {
  std::vector<ModalHelp> dialogs;
  if (WindowManager* manager = CurrentWindowManager()) {
    for (auto it = manager->modalStack.rbegin(); it != manager->modalStack.rend(); ++it)
      dialogs.push_back({(*it)->HelpId(), (*it)->ElementHelpId(), &(*it)->helpIdChanged});
  }
  return dialogs;
}

Signal* ProgramGuideSources::HoverChanged() { return application_.HoverSignal(); }

Signal* ProgramGuideSources::ModalStackChanged() {
  WindowManager* manager = CurrentWindowManager();
  return manager != nullptr ? &manager->modalStackChanged : nullptr;
}

Signal* ProgramGuideSources::MenuSelectionChanged() { return &application_.MenuSelectSignal(); }
