#include <sys/stat.h>

#include "app/documents/documents_folder.h"
#include "app/documents/folder_creation.h"
#include "core/platform/posix_path.h"

// Outside Windows there is no shell folder and no program resource: the
// search finds nothing and the first run writes no default files.
DocumentsFolderPlaces SystemDocumentsFolderPlaces() { return {}; }

std::string_view ProgramDefaultFile(int /*resourceId*/) { return {}; }

bool CreateFolder(const std::wstring& path) { return mkdir(PosixPath(path).c_str(), 0777) == 0; }
