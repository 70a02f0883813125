#pragma once
// The program's skin: the process-wide bitmaps that buttons, lists, panels,
// editor regions, the mixer and the toolbar draw (icons, glyphs, small
// pictures), made from the program's built-in images, and its table of
// mouse cursors.
//
// Images whose size and colour follow the appearance are deferred sources:
// Rebuild sets their sources from the button size, icon scale and theme
// colours, and each is realised on its first drawing. Rebuild runs again
// whenever the appearance, the metrics or the system colours change; it
// re-sources only the groups whose inputs changed. Images that keep their
// own colours are decoded once by Load.
//
// Views keep pointers to members and never free them: a member's address
// stays the same from construction to destruction, and Rebuild only empties
// and re-sources it. GUI thread only.

#include <array>
#include <cstdint>

#include "gui/bitmap/bitmap.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_metrics.h"

class SkinBitmaps {
 public:
  static constexpr int kObjectIconCount = 27;
  static constexpr int kTintVariants = 4;
  static constexpr int kTrackLetterCount = 6;
  static constexpr int kTrackLetterColors = 3;
  static constexpr int kGlyphCount = 17;
  static constexpr int kKnobSizeClasses = 6;

  SkinBitmaps();
  SkinBitmaps(const SkinBitmaps&) = delete;
  SkinBitmaps& operator=(const SkinBitmaps&) = delete;

  // Decodes the own-colour members and loads the cursor handles. Once, at
  // start-up, before any window shows.
  void Load();
  // Recomputes the change flags from the appearance and the theme palette,
  // then sets again the sources of every group whose inputs changed.
  void Rebuild(const SkinAppearance& appearance);
  // Empties every member (sources kept); cursor handles are not freed.
  void Release();
  // The object icon of a file kind in a tint variant (0 black, 1 text,
  // 2 selection text, 3 second selection text): kind 0 a note sequence,
  // 1 a folder, 2 a project, 4 a sound; null for any other kind or variant.
  Bitmap* Get(int kind, int variant);
  Bitmap& ObjectIcon(int icon, int variant) { return objectIcons[static_cast<std::size_t>(kTintVariants * icon + variant)]; }
  Bitmap& TrackLetter(int letter, int color, int variant) {
    return trackLetters[static_cast<std::size_t>(12 * letter + 4 * color + variant)];
  }

  std::array<Bitmap, 2> dropArrow;
  Bitmap upArrow, leftArrow, minimizeGlyph, maximizeGlyph, closeGlyph;
  Bitmap eyeIcon, homeIcon;
  std::array<Bitmap, 3> ringArcA, ringArcB;
  std::array<Bitmap, 3> checkMark;
  std::array<Bitmap, 4> smallCheckMark;
  std::array<Bitmap, 3> pin;
  Bitmap noteSheetTinted;
  Bitmap noteSheet;
  std::array<Bitmap, kObjectIconCount * kTintVariants> objectIcons;
  std::array<Bitmap, kTrackLetterCount * kTrackLetterColors * 4> trackLetters;
  Bitmap ringArcSmallA, ringArcSmallB;
  Bitmap barIcon, barIconDim;
  std::array<Bitmap, 2> plusIcon;
  std::array<Bitmap, 3> plusCircle, noCircle;
  Bitmap zoomFullIcon, zoomSelectionIcon;
  // The marks in event boxes and labels: a muted event, a shared source.
  Bitmap mutedIcon, sharedSourceIcon;
  std::array<Bitmap, kKnobSizeClasses> knobMasks, knobFaces;
  std::array<Bitmap, kGlyphCount> glyphImages;
  std::array<Bitmap, 2> headphones;
  Bitmap refreshIcon;
  std::array<Bitmap, 4> noteTools;
  std::array<Bitmap, 6> velocityTools;
  std::array<Bitmap, 6> curveTools;
  Bitmap colorWheel;
  std::array<Bitmap, 2> playIconSmall;
  Bitmap searchIconSmall;
  Bitmap halfDisc;
  std::array<Bitmap, 22> toolIcons;
  std::array<Bitmap, 8> transportIcons;
  std::array<Bitmap, 7> transportIconsOwn;
  Bitmap zoomIcon;
  std::array<Bitmap, 2> scrollToggles;
  Bitmap plusTiny, minusTiny;
  std::array<Bitmap, 21> toolbarElementIcons;
  // A selected spline point's mark and its tangent handles' marks, at
  // their own size and colours: [0] in a focused pane, [1] unfocused.
  std::array<Bitmap, 2> splinePointMarks, tangentHandleMarks;
  // The timeline ruler's cursor marks in their own colours, small and large:
  // each a sheet of cells, two columns (normal, hovered) by kCursorMarkRows
  // rows, one per play-cursor state.
  static constexpr int kCursorMarkRows = 3;
  std::array<Bitmap, 2> cursorMarks;
  // The marks of the inspector's event rows, each in the text colours of
  // an unselected row, a selected row with focus and one without.
  std::array<Bitmap, 3> eventLengthIcon, eventStereoIcon;

  // The rack's button images by role, each as a pair (normal, checked) in
  // the rack's normal and small line heights. The rack's empty selectors
  // take the drop arrows, its new-effect buttons the plus and its editor
  // buttons the up and drop arrows.
  enum RackRole {
    kRackSelect,
    kRackBypass,
    kRackBounce,
    kRackPlugin,
    kRackPluginEditorOpen,
    kRackInput,
    kRackInputBypassed,
    kRackRoleCount
  };
  Bitmap& RackImage(RackRole role, bool small, bool checked) {
    return rackImages[static_cast<std::size_t>(4 * role + (small ? 2 : 0) + (checked ? 1 : 0))];
  }
  std::array<Bitmap, kRackRoleCount * 4> rackImages;

  CursorTable cursors;

  // What changed since the last rebuild.
  struct Changes {
    bool scale = false;
    bool colours = false;      // palette entry 3, 5 or 7
    bool buttonFace = false;   // palette entry 2
  };

 private:
  Changes DetectChanges(const SkinMetrics& metrics);
  void RebuildDropArrows(const SkinMetrics& metrics, const Changes& changes);
  void RebuildToolbarExtras(bool toolbarSet);

  // Remembered inputs: the icon scale and the colours of palette entries 2,
  // 3, 5 and 7 last applied.
  float appliedScale_ = 1.0f;
  std::array<ColorValue, 4> appliedColors_{kNoTint, kNoTint, kNoTint, kNoTint};
};

// The process-wide skin.
SkinBitmaps& ProgramSkin();
