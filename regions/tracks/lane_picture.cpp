/*
 * Finds an object's project by walking up its parents, and keeps one prepared picture together
 * with the settings it was made from.
 */
#include "regions/tracks/lane_picture.h"

#include "gui/images/timeline_picture.h"
#include "model/objects/object_type.h"
#include "model/project/project.h"

Project* ProjectOf(DatabaseObject* object) {
  for (; object != nullptr; object = object->GetParent())
    if (object->GetType() == ObjectType::Project) return static_cast<Project*>(object);
  return nullptr;
}

Bitmap* LanePicture::Get(const Project& project, ColorValue timelineColor) {
  if (project.GetTimelineImagePath().empty()) return nullptr;
  const Key key{project.GetTimelineImagePath(), project.GetTimelineImageOpacity(), project.TintsTimelineImage(),
                ResolveThemeColor(timelineColor)};
  if (!(key == key_)) {
    // The key is stored before loading, so a file that gives no picture is not read again until a
    // setting changes.
    key_ = key;
    picture_.LoadFile(key.path);
    PrepareTimelinePicture(picture_, key.color, key.opacity, key.tint);
  }
  return picture_.IsEmpty() ? nullptr : &picture_;
}
