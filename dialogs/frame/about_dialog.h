#pragma once
// The About dialog: the program's version and copyright lines from its
// version block, and the two program pictures, scaled to the width of the
// marker control so that they keep their aspect at any dialog font size.

#include "gui/bitmap/bitmap.h"
#include "gui/controls/static_text_control.h"
#include "gui/windows/modal_dialog.h"

struct ProgramVersionInfo;

class AboutDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1015;
  static constexpr int kVersionTextId = 2003;
  static constexpr int kCopyrightTextId = 2000;
  static constexpr int kPictureAreaId = 2001;
  static constexpr int kLogoImage = 603;
  static constexpr int kPictureImage = 604;
  // The gap between the two pictures, in pixels.
  static constexpr int kPictureGap = 4;

  // The version block the texts come from (the running program's without).
  explicit AboutDialog(const ProgramVersionInfo* version = nullptr);

  bool OnInitDialog() override;
  void PaintBackground(Painter& painter, const Rect& rect) override;

  const StaticTextControl& VersionText() const { return versionText_; }
  const StaticTextControl& CopyrightText() const { return copyrightText_; }
  PixelSize LogoSize() const { return logo_.Size(); }
  PixelSize PictureSize() const { return picture_.Size(); }

 private:
  const ProgramVersionInfo* version_;
  StaticTextControl versionText_;
  StaticTextControl copyrightText_;
  Bitmap logo_;
  Bitmap picture_;
};

// Runs the dialog over the owner (none: the focused or main window); false
// when it could not run.
bool ShowAboutDialog(WindowBase* owner);
