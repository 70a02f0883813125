#pragma once
// The sound files that recording made in a project folder while the project
// was open, each with the lifetime of the sound recorded into it: once that
// sound is destroyed (gone from the project and from every undo history
// that could bring it back) nothing of it needs its file any more.

#include <memory>
#include <string>
#include <vector>

class RecordedFiles {
 public:
  void Remember(const std::wstring& path, std::weak_ptr<const void> soundLifetime);
  // The paths whose sound is gone; their entries stay until Forget.
  std::vector<std::wstring> FilesOfGoneSounds() const;
  void Forget(const std::wstring& path);

 private:
  struct Entry {
    std::wstring path;
    std::weak_ptr<const void> sound;
  };
  std::vector<Entry> entries_;
};
