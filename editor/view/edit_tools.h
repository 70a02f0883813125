#pragma once
// The editor's edit tools by number, as the toolbar's tool buttons and
// EditorView::EffectiveTool give them.

namespace edit_tool {
constexpr int kSelect = 1;
constexpr int kSegment = 2;
constexpr int kPencil = 3;
constexpr int kEraser = 4;
constexpr int kScalpel = 5;
constexpr int kSlide = 6;
constexpr int kZoomX = 7;
constexpr int kZoomY = 8;
constexpr int kZoomXY = 9;
}  // namespace edit_tool
