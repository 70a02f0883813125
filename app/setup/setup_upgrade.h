#pragma once
// Brings the editor profiles of a setup file written by an older version up
// to the regions this version's editors expect. The file's [Identity]
// ApplicationVersion tells the version ("major.minor", the rest ignored);
// without a readable version nothing changes. The profiles reach the file
// at its next save.

class EditorProfileList;
class IniFile;

void UpgradeSetup(IniFile& setup, EditorProfileList& profiles);
