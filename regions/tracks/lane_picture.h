#pragma once
// The picture a Tracks pane shows behind its lanes: the timeline image of
// the project that holds the edited object, read and prepared when first
// asked for and again whenever its file, opacity, tint or the timeline
// colour changed. GUI thread, under the project lock.

#include <cstdint>
#include <string>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/theme_palette.h"

class DatabaseObject;
class Project;

// The project an object lies in (the object itself when it is one).
Project* ProjectOf(DatabaseObject* object);

class LanePicture {
 public:
  // The prepared picture; none when the project has no timeline image or
  // its file gives no picture.
  Bitmap* Get(const Project& project, ColorValue timelineColor);

 private:
  struct Key {
    std::wstring path;
    int opacity = -1;
    bool tint = false;
    ColorValue color = 0;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  Bitmap picture_;
};
