/*
 * Collects paths by checking three of the project's own, then walking its object tree in pre-order
 * for sounds. The paths are copied into the result, and a file used by two sounds is listed twice.
 */
#include "pages/browser/used_paths.h"

#include "model/project/project.h"
#include "model/sounds/sound.h"

std::vector<std::wstring> ProjectUsedPaths(const Project& project) {
  std::vector<std::wstring> paths;
  for (const std::wstring* path :
       {&project.GetFilePath(), &project.GetWindowImagePath(), &project.GetTimelineImagePath()})
    if (!path->empty()) paths.push_back(*path);
  for (DatabaseObject* object = DatabaseObject::NextInPreOrder(&project, &project); object != nullptr;
       object = DatabaseObject::NextInPreOrder(&project, object))
    if (object->GetType() == ObjectType::Sound)
      if (const std::wstring& path = static_cast<Sound*>(object)->GetFilePath(); !path.empty()) paths.push_back(path);
  return paths;
}
