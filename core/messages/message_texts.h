#pragma once
// The program's constant messages: the texts of its message boxes. Texts
// with "{}" are format strings whose placeholders are filled in order.
// Every other user-visible word comes from the text catalogue.

// The product name, as the program names itself in its files and titles.
inline constexpr char kProductName[] = "Tarvik";

// Opening and saving files.
inline constexpr wchar_t kTextCouldNotOpenFile[] = L"Could not open file '{}'.";
inline constexpr wchar_t kTextCouldNotOpenSomeFiles[] = L"Could not open {} out of {} files.";
inline constexpr wchar_t kTextCouldNotOpenAnyFiles[] = L"Could not open any of the {} files.";
inline constexpr wchar_t kTextCouldNotCreateDirectory[] = L"Could not create directory '{}'.";
inline constexpr wchar_t kTextCouldNotSaveFile[] = L"Could not save file '{}'.";

// File format versions.
inline constexpr wchar_t kTextOlderProjectFormat[] =
    L"The '{}' project is using an older version of the Tarvik file format.\n\n"
    L"Please note that projects saved with this Tarvik version may not open in older versions.";
inline constexpr wchar_t kTextNewerFormat[] =
    L"The file format used in this file is from a newer version of Tarvik.\nPlease install the latest Tarvik release.";
inline constexpr wchar_t kTextNewerFormatInFile[] =
    L"The file format used in '{}' is from a newer version of Tarvik.\nPlease install the latest Tarvik release.";
inline constexpr wchar_t kTextNewerFormatInSomeFiles[] =
    L"The file format used in {} of these files are from a newer version of Tarvik.\n"
    L"Please install the latest Tarvik release.";
inline constexpr wchar_t kTextNewerFormatInAllFiles[] =
    L"The file format used in these files are from a newer version of Tarvik.\n"
    L"Please install the latest Tarvik release.";

// Importing sounds.
inline constexpr wchar_t kTextSoundAlreadyImported[] = L"The sound file is already imported.";
inline constexpr wchar_t kTextNamedSoundAlreadyImported[] = L"The sound file '{}' is already imported.";
inline constexpr wchar_t kTextSomeSoundsAlreadyImported[] = L"{} of the sound files are already imported.";
inline constexpr wchar_t kTextAllSoundsAlreadyImported[] = L"The sound files are already imported.";

// Plug-ins.
inline constexpr wchar_t kTextCouldNotOpenPlugin[] = L"Could not open plugin '{}'.";
inline constexpr wchar_t kTextCouldNotOpenSomePlugins[] = L"Could not open {} out of {} plugins.";
inline constexpr wchar_t kTextCouldNotOpenAnyPlugins[] = L"Could not open any of the {} plugins.";
inline constexpr wchar_t kTextPluginNotX64[] = L"The plugin is not x64 compatible.";
inline constexpr wchar_t kTextPluginsNotX64[] = L"The plugins are not x64 compatible.";
inline constexpr wchar_t kTextOnePluginNotX64[] = L"One of the plugins is not x64 compatible.";
inline constexpr wchar_t kTextSomePluginsNotX64[] = L"{} of the plugins are not x64 compatible.";
inline constexpr wchar_t kTextCouldNotLoadPluginPreset[] = L"Could not load valid VST plugin preset from file '{}'.";
inline constexpr wchar_t kTextCouldNotImportPluginPreset[] =
    L"Could not import valid VST plugin preset from file '{}'.";
inline constexpr wchar_t kTextPluginIllegalAction[] = L"A plugin has performed an illegal action";
inline constexpr wchar_t kTextPluginsIllegalActions[] = L"{} plugins have performed illegal actions";
inline constexpr wchar_t kTextSessionEndedWhileScanning[] =
    L"The previous Tarvik session was terminated while scanning the plugin:";
inline constexpr wchar_t kTextPluginQuarantined[] =
    L"The plugin has been added to the quarantine list and will be ignored in future scans.";
inline constexpr wchar_t kTextPossibleMemoryCorruption[] =
    L"This may have caused memory corruption in Tarvik.\n"
    L"It is recommended that you save any changes to your project as a new file\n"
    L"to avoid overwriting your original project file with potentially corrupted data.\n"
    L"Finally you should restart Tarvik to avoid further instability in your system.";
inline constexpr wchar_t kTextPresetDataTooLarge[] =
    L"Cannot store preset data from '{}'.\n\nThe reported size of {} MB is beyond the limit allowed in Tarvik.";

// Audio and MIDI interfaces.
inline constexpr wchar_t kTextCouldNotAccessMidiInput[] =
    L"Could not access MIDI input interface:\n\n{}\n\n"
    L"The interface is either not connected/powered on\nor it is locked by another running application.";
inline constexpr wchar_t kTextCouldNotAccessMidiOutput[] =
    L"Could not access MIDI output interface:\n\n{}\n\n"
    L"The interface is either not connected/powered on\nor it is locked by another running application.";
inline constexpr wchar_t kTextCouldNotAccessAudio[] =
    L"Could not access audio interface:\n\n{}\n\n"
    L"The interface is either not connected/powered on\nor it is locked by another running application.";
inline constexpr wchar_t kTextCouldNotAccessInterfaces[] =
    L"Could not access the following interfaces:\n\n{}\n\n"
    L"The interfaces are either not connected/powered on\nor they are locked by another running application.";
inline constexpr wchar_t kTextCouldNotInitializeSampleRate[] =
    L"Could not initialize audio interface at {} Hz sample rate.";
inline constexpr wchar_t kTextMonitoringUnavailable[] =
    L"Audio and MIDI monitoring is unavailable. Please check your setup in the Interfaces dialog.";

// Closing projects and the program.
inline constexpr wchar_t kTextExitTarvik[] = L"Exit Tarvik";
inline constexpr wchar_t kTextCloseProject[] = L"Close Project";
inline constexpr wchar_t kTextUnsavedObjects[] = L"The following objects have unsaved changes:\n\n";
inline constexpr wchar_t kTextAskSaveObjects[] = L"Do you want to save changes to these objects?";
inline constexpr wchar_t kTextAskSaveProject[] = L"Do you want to save changes to the project '{}'?";

// Deleting and cutting objects.
inline constexpr wchar_t kTextDeleteNamed[] = L"Delete '{}'";
inline constexpr wchar_t kTextDeleteMultipleObjects[] = L"Delete Multiple Objects";
inline constexpr wchar_t kTextAskDeleteObjects[] = L"Are you sure you want to delete {} selected objects?";
inline constexpr wchar_t kTextAskDeleteObjectAndChild[] =
    L"Are you sure you want to delete 1 selected object and 1 child object?";
inline constexpr wchar_t kTextAskDeleteObjectAndChildren[] =
    L"Are you sure you want to delete 1 selected object and {} child objects?";
inline constexpr wchar_t kTextAskDeleteObjectsAndChild[] =
    L"Are you sure you want to delete {} selected objects and 1 child object?";
inline constexpr wchar_t kTextAskDeleteObjectsAndChildren[] =
    L"Are you sure you want to delete {} selected objects and {} child objects?";
inline constexpr wchar_t kTextAskDeleteNamed[] = L"Are you sure you want to delete '{}'?";
inline constexpr wchar_t kTextLinksToObjectDisconnected[] =
    L"Other objects and events may link to this object. These links will be disconnected.";
inline constexpr wchar_t kTextLinksToObjectsDisconnected[] =
    L"Other objects and events may link to these objects. These links will be disconnected.";
inline constexpr wchar_t kTextSoundChangesLost[] = L"The sound '{}' contains unsaved changes that will be lost.";
inline constexpr wchar_t kTextSoundsChangesLost[] = L"{} sounds contains unsaved changes that will be lost.";
inline constexpr wchar_t kTextCutObject[] = L"Cut Object";
inline constexpr wchar_t kTextCutObjects[] = L"Cut Objects";
inline constexpr wchar_t kTextAskDeleteCopiedObject[] =
    L"The selected object has been copied to the clipboard.\n"
    L"Deleting the object however will disconnect links to the object within the project.\n\n"
    L"Are you sure you want to delete the selected object?";
inline constexpr wchar_t kTextAskDeleteCopiedObjects[] =
    L"The selected objects have been copied to the clipboard.\n"
    L"Deleting the objects however will disconnect links to the objects within the project.\n\n"
    L"Are you sure you want to delete the selected objects?";

// Sounds and the web browser.
inline constexpr wchar_t kTextLinkSoundFile[] = L"Link Sound File";
inline constexpr wchar_t kTextAskLinkChangedSound[] =
    L"The sound contains changes that are not saved to the current file.\n"
    L"These changes will be lost if the sound is linked to a different file.\n\n"
    L"Are you sure you want to link the sound file?";
inline constexpr wchar_t kTextCouldNotOpenWebBrowser[] = L"Could not open a web browser.";

// A damaged setup file found at start-up: its path, then its backup's.
inline constexpr wchar_t kTextDamagedSetupFileKept[] =
    L"The setup file '{}' is damaged and could not be read.\n\n"
    L"It has been kept as '{}', and Tarvik starts with the default setup.";
inline constexpr wchar_t kTextDamagedSetupFileNotKept[] =
    L"The setup file '{}' is damaged and could not be read, nor kept aside.\n\n"
    L"Tarvik starts with what it could read from it.";

// Editor profiles.
inline constexpr wchar_t kTextAskRestoreDefaultProfiles[] =
    L"Restoring the default editor profiles will overwrite your current editor profiles.\n\n"
    L"Are you sure you want to restore the default editor profiles?";
inline constexpr wchar_t kTextNoCompatibleProfiles[] = L"There are no compatible profiles for this editor.";
inline constexpr wchar_t kTextUseRestoreProfilesCommand[] =
    L"Use the \"Restore Default Editor Profiles\" command in the Setup menu.";
inline constexpr wchar_t kTextNewProfile[] = L"New profile";

// The open-project list, the unsaved-changes prompt and deleting projects.
inline constexpr wchar_t kTextOpenProjectLimit[] = L"Reached limit of open projects. Close another project first.";
inline constexpr wchar_t kTextProjectAlreadyOpen[] = L"Project file is already open.";
inline constexpr wchar_t kTextUnsavedProjectHeading[] = L"Project:\n";
inline constexpr wchar_t kTextUnsavedSoundHeading[] = L"Sound:\n";
inline constexpr wchar_t kTextUnsavedSoundsHeading[] = L"Sounds:\n";
inline constexpr wchar_t kTextUnsavedOverflow[] = L"...\n";
inline constexpr wchar_t kTextEditedSoundsTotal[] = L"Total number of edited sounds: {}\n";
inline constexpr wchar_t kTextDeleteProjectCaption[] = L"Delete Project '{}'";
inline constexpr wchar_t kTextAskDeleteProjectFile[] = L"Are you sure you want to delete the project file '{}'?";
inline constexpr wchar_t kTextAskDeleteFolderOfFile[] =
    L"Are you sure you want to delete the project folder containing the project file '{}'?";
inline constexpr wchar_t kTextAskDeleteFolderOfFiles[] =
    L"Are you sure you want to delete the project folder containing {} files?";
inline constexpr wchar_t kTextProjectFolderKept[] =
    L"The project folder will not be deleted because it contains files not used by the project.\n\n";
inline constexpr wchar_t kTextAskDeleteFileInFolder[] =
    L"Do you want to delete the project file '{}' within the project folder?";
inline constexpr wchar_t kTextAskDeleteFilesInFolder[] =
    L"Do you want to delete {} project related files within the project folder?";
inline constexpr wchar_t kTextCouldNotDeleteProject[] = L"Could not delete the project '{}'.";
inline constexpr wchar_t kTextProjectDeletionAborted[] = L"The deletion of the project '{}' was aborted.";
