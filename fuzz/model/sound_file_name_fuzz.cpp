// Sound file names from outside (file names found on disk, names typed or
// pasted as a sound's name): the extension rules and the file name a sound
// makes of its name never crash, and the made name stays inside its folder
// and never names a device.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/path_utils.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "model/sounds/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring name = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

  const int kind = SoundFileKind(name);
  const bool isSound = IsSoundFileName(name);
  if (kind != 0 && !isSound) std::abort();  // an AIFF name is a sound file name
  std::wstring stripped = name;
  StripSoundExtension(stripped);
  if (isSound != (stripped.size() < name.size())) std::abort();  // exactly sound names lose an extension
  if (name.compare(0, stripped.size(), stripped) != 0) std::abort();

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sound* sound = new Sound(token);
  sound->SetName(token, name);
  const std::wstring folder = L"/tarvik-fuzz-no-such-folder";
  const std::wstring made = sound->MakeFileName(folder, false);
  if (made.compare(0, folder.size(), folder) != 0) std::abort();
  const std::wstring rest = made.substr(folder.size() + 1);
  if (rest.find_first_of(L"/\\") != std::wstring::npos) std::abort();  // no way out of the folder
  if (IsReservedDeviceName(rest)) std::abort();                          // never a device
  sound->Delete(token);
  return 0;
}
