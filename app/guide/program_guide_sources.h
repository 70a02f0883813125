#pragma once
// The guide's page sources in the program (windows tree): the application's
// menu selection and hover signals, the window manager's modal stack and
// the text catalogue's guide pages.

#include "app/guide/guide_page_sources.h"

class ApplicationBase;
class TextCatalogue;

class ProgramGuideSources : public GuidePageSources {
 public:
  ProgramGuideSources(ApplicationBase& application, const TextCatalogue& catalogue)
      : application_(application), catalogue_(catalogue) {}

  bool HasGuide() const override;
  std::wstring GuideText(std::uint32_t id, bool removeAccelerators) const override;
  std::int32_t HighlightedMenuCommand() const override;
  Widget* HoveredWidget() const override;
  std::vector<ModalHelp> ModalDialogs() const override;
  Signal* HoverChanged() override;
  Signal* ModalStackChanged() override;
  Signal* MenuSelectionChanged() override;

 private:
  ApplicationBase& application_;
  const TextCatalogue& catalogue_;
};
