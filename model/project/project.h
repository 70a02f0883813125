#pragma once
// The root of one project file's object tree: it knows its file and folder
// on disk and its wallpaper settings, stamps a creation note, finds or makes
// the container of the project's devices, copies media files into the
// project folder and drops device definitions that no mapping uses.
//
// The wallpaper images themselves (decoding, tinting the timeline image)
// belong to the GUI toolkit; the project keeps their paths and settings.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/file_status.h"
#include "model/objects/database_object.h"
#include "model/project/recorded_files.h"

class Folder;

class Project : public DatabaseObject {
 public:
  Project();
  Project(const Project& source);

  void OnDelete(LockToken& token, DatabaseObject* projectRoot) override;
  // The modified-project icon while the modified flag is set.
  const Bitmap* GetIcon(int variant) const override;

  // Stores the path and its folder; a non-empty path also names the project
  // after its file (".tvk" dropped).
  void SetFilePath(LockToken& token, const std::wstring& path);
  const std::wstring& GetFilePath() const noexcept { return filePath_; }
  const std::wstring& GetFolderPath() const noexcept { return folderPath_; }

  // A free folder path for a project that is saved for the first time.
  std::wstring MakeUniqueFolderPath() const;
  // Creates the missing folders of a file's folder inside the project folder;
  // nothing outside it.
  FileStatus CreateFolderForFile(const std::wstring& path) const;
  // Copies a media file into the project folder, in sub-folders named after
  // the object folders above placeUnder; on success path becomes the copy's.
  FileStatus CopyFileIntoFolder(LockToken& token, std::wstring& path, const DatabaseObject* placeUnder);

  // Puts "Project created: <date and time>" on the first line of the note.
  void StampCreationNote(LockToken& token);

  void SetWindowImage(LockToken& token, const std::wstring& path);
  void SetTimelineImage(LockToken& token, const std::wstring& path, std::uint8_t opacity, bool tint);
  // Tells the views that the timeline image is to be prepared again.
  void RebuildTimelineImage();
  const std::wstring& GetWindowImagePath() const noexcept { return windowImagePath_; }
  const std::wstring& GetTimelineImagePath() const noexcept { return timelineImagePath_; }
  std::uint8_t GetTimelineImageOpacity() const noexcept { return timelineOpacity_; }
  bool TintsTimelineImage() const noexcept { return timelineTint_; }

  // Set by the project window after it stamped the creation note; the note
  // panels clear it when they show the note.
  bool IsNoteUnseen() const noexcept { return noteUnseen_; }
  void SetNoteUnseen(bool on);

  // The object under which the device mappings and definitions live.
  DatabaseObject* FindDevicesFolder() const;
  DatabaseObject* GetDevicesFolder(LockToken& token);
  Folder* FindReWireFolder() const;
  void RemoveUnusedDeviceDefinitions(LockToken& token);

  // What recording wrote into the project folder while the project is open
  // (a copy of the project starts without any).
  RecordedFiles& Recorded() noexcept { return recorded_; }

 private:
  std::wstring filePath_;
  std::wstring folderPath_;
  std::wstring windowImagePath_;
  std::wstring timelineImagePath_;
  std::uint8_t timelineOpacity_ = 50;
  bool timelineTint_ = true;
  bool noteUnseen_ = false;
  RecordedFiles recorded_;
};

// An object name made safe as one file or folder name inside a folder: the
// sanitised name, with reserved device names (CON, NUL, COM1, ...) given a
// trailing underscore; empty when nothing usable is left.
std::wstring SafeFolderName(std::wstring_view name);
// True when path lies inside folder: it starts with the folder, and none of
// the parts below it is empty, "." or "..", or a reserved device name.
bool IsInsideFolder(std::wstring_view folder, std::wstring_view path);
