// The files recording made in a project folder, named by paths from outside
// (the project's folder and take names, as typed or found on disk): held
// against a plain list of what was remembered. A path remembered again,
// in whatever spelling names the same file, keeps one entry with the newest
// sound; a forgotten path leaves none that names its file; a file counts as
// its sound's gone exactly when that sound is.
//
// The input is lines: "+PATH" remembers PATH with a new sound, "-PATH"
// forgets it, "!" lets the oldest living sound go.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/path_identity.h"
#include "core/text/utf8.h"
#include "model/project/recorded_files.h"

namespace {

struct Remembered {
  std::wstring path;
  std::weak_ptr<const void> sound;
};

void CheckAgainst(const RecordedFiles& files, const std::vector<Remembered>& model) {
  std::vector<std::wstring> expected;
  for (const Remembered& entry : model)
    if (entry.sound.expired()) expected.push_back(entry.path);
  if (files.FilesOfGoneSounds() != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RecordedFiles files;
  std::vector<Remembered> model;
  std::vector<std::shared_ptr<const void>> living;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const std::wstring path = FromUtf8(line.substr(1));
    const auto samePath = [&](const Remembered& entry) { return IsSamePath(entry.path, path); };
    if (line[0] == '+') {
      auto sound = std::make_shared<int>(0);
      files.Remember(path, sound);
      std::erase_if(model, samePath);
      model.push_back({path, sound});
      living.push_back(std::move(sound));
    } else if (line[0] == '-') {
      files.Forget(path);
      std::erase_if(model, samePath);
    } else if (line[0] == '!' && !living.empty()) {
      living.erase(living.begin());
    }
    CheckAgainst(files, model);
  }
  return 0;
}
