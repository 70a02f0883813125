/*
 * Lets a test steer the guide view through public members that the overridden methods read at the
 * moment of the call. Changing a member notifies nobody, so the test emits the matching signal
 * afterwards. Requests for page text are logged, which tells a page that was asked for again from
 * one that simply stayed.
 */
#pragma once
// Stand-ins for what the guide view is given: a look with fixed metrics and
// a fixed-pitch text measure, and page sources whose menu selection, modal
// dialogs, hovered widget and pages the test sets.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/guide/guide_look.h"
#include "app/guide/guide_page_sources.h"
#include "core/signals/signal.h"

// Text at a fixed pitch: 6 pixels a character, 16-pixel body lines and
// 20-pixel heading lines, broken anywhere.
inline PixelSize FixedPitchText(MarkdownFont font, std::wstring_view text, std::int32_t width) {
  const std::int32_t line = font == MarkdownFont::kHeading ? 20 : 16;
  // At least one character fits on a line, so a width below 6 does not lead to a division by zero.
  const std::int32_t perLine = std::max(width / 6, 1);
  const std::int32_t length = static_cast<std::int32_t>(text.size());
  const std::int32_t lines = std::max((length + perLine - 1) / perLine, 1);
  // For example, 25 body characters at width 60 give 10 a line and 3 lines, so 60 by 48 pixels.
  // Empty text is 0 wide but still one line high.
  return {std::min(length, perLine) * 6, lines * line};
}

class FixedGuideLook : public GuideLook {
 public:
  const AppMetrics& Metrics() const override { return metrics; }
  const Font* FontFor(MarkdownFont) const override { return nullptr; }
  std::int32_t LineHeight(MarkdownFont font) const override { return font == MarkdownFont::kHeading ? 20 : 16; }
  PixelSize MeasureWrapped(MarkdownFont font, std::wstring_view text, std::int32_t width) const override {
    return FixedPitchText(font, text, width);
  }
  Bitmap* Texture() const override { return nullptr; }
  ColorValue PanelBackground() const override { return 0x00C0C0C0; }
  Bitmap* LockImage(bool) const override { return nullptr; }
  Signal* MetricsChanged() override { return &metricsChanged; }

  AppMetrics metrics;
  Signal metricsChanged;
};

class ScriptedGuideSources : public GuidePageSources {
 public:
  struct Request {
    std::uint32_t id;
    bool removeAccelerators;
  };

  bool HasGuide() const override { return hasGuide; }
  std::wstring GuideText(std::uint32_t id, bool removeAccelerators) const override {
    requests.push_back({id, removeAccelerators});
    const auto page = pages.find(id);
    // An id without an entry gives empty text, which the view treats as having no page.
    return page == pages.end() ? std::wstring() : page->second;
  }
  std::int32_t HighlightedMenuCommand() const override { return menuCommand; }
  Widget* HoveredWidget() const override { return hovered; }
  std::vector<ModalHelp> ModalDialogs() const override { return dialogs; }
  Signal* HoverChanged() override { return &hoverChanged; }
  Signal* ModalStackChanged() override { return &modalStackChanged; }
  Signal* MenuSelectionChanged() override { return &menuSelectionChanged; }

  bool hasGuide = true;
  std::map<std::uint32_t, std::wstring> pages;
  std::int32_t menuCommand = 0;
  Widget* hovered = nullptr;
  std::vector<ModalHelp> dialogs;
  // Mutable because GuideText is const and still has to log the call.
  mutable std::vector<Request> requests;
  Signal hoverChanged;
  Signal modalStackChanged;
  Signal menuSelectionChanged;
};
