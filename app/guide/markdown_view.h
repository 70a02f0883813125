#pragma once
// The guide's page as a widget: the elements of a markdown text, laid out in
// a centred column and painted in the theme's text colour. Its size is the
// laid-out content; the owner scrolls it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/guide/markdown_lines.h"
#include "gui/widgets/widget.h"

class GuideLook;

class MarkdownView : public Widget {
 public:
  explicit MarkdownView(GuideLook& look) : look_(look) {}

  // Replaces the elements and repaints; the caller lays them out.
  void SetText(std::wstring_view text);
  // Lays the elements out for a column of at most `column` pixels in the
  // available width and takes the content size.
  void Layout(std::int32_t column, std::int32_t available);
  void Paint(Painter& painter, const Rect& clip) override;

  const std::vector<MarkdownElement>& Elements() const { return elements_; }

  bool locked = false;

 private:
  GuideLook& look_;
  std::vector<MarkdownElement> elements_;
};
