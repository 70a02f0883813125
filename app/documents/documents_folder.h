#pragma once
// The per-user documents folder: where the setup file, the logs, the plug-in
// database, the projects and the library live. Start-up locates it with a
// fixed search order (a setup file next to the program also counts) and, on
// a first run, creates the folder tree and fills three of its folders with
// the default files the program carries.
//
// The current directory is never searched: a setup file there (say, in an
// unpacked download a project is opened from) would decide the folders the
// program loads plug-in DLLs from.

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::wstring_view kDocumentsFolderName = L"Morbrix Tarvik";
inline constexpr std::wstring_view kSetupFileName = L"Tarvik.ini";
inline constexpr std::wstring_view kProgramName = L"Tarvik";

// The places the search looks at, as the system names them.
struct DocumentsFolderPlaces {
  // The user's Documents folder; nothing when the shell cannot name it.
  std::optional<std::wstring> userDocuments;
  std::wstring programFolder;
  std::wstring appDataFolder;
};

// Where the default files come from: the bytes of an RCDATA resource by id,
// empty when there is no such resource.
using DefaultFileSource = std::string_view (*)(int resourceId);

namespace DocumentsFolder {

// Whether a file is a setup file of this program: an absolute path to an
// existing file under 1 MiB whose name ends in ".ini" and whose [Identity]
// ApplicationName is "Tarvik".
bool IsSetupFile(const std::wstring& path);

// Fills the three paths; true when a documents folder was found. With the
// user Documents path left empty the shell could not name it; with it set
// and the other two empty nothing was found (the first-run question).
bool Locate(std::wstring& userDocumentsPath, std::wstring& documentsPath, std::wstring& setupPath);
// The same search over the given places.
bool Locate(const DocumentsFolderPlaces& places, std::wstring& userDocumentsPath, std::wstring& documentsPath,
            std::wstring& setupPath);

// Makes the folder tree below the user Documents path and writes the default
// files into the folders it has just created. The documents folder is set to
// the user Documents path joined with "Morbrix Tarvik" whether or not
// anything could be created; failures are not reported.
void Create(const std::wstring& userDocumentsPath, std::wstring& documentsPath);
// The same with the default files taken from the given source.
void Create(DefaultFileSource source, const std::wstring& userDocumentsPath, std::wstring& documentsPath);

}  // namespace DocumentsFolder

// The places of this process: the shell's Documents folder, the current
// directory, and the living application's program and app-data folders.
DocumentsFolderPlaces SystemDocumentsFolderPlaces();
// The program module's own RCDATA resources (nothing outside Windows).
std::string_view ProgramDefaultFile(int resourceId);
