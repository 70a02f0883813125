#pragma once
// Deleting device mappings takes along the device definitions no mapping
// uses any more. A definition holding presets stays, as the presets may be
// the user's own work; the question before the delete names the
// definitions that go.

#include <string>
#include <vector>

#include "core/refs/object_ref.h"
#include "editor/objects/object_commands.h"

// The project's device definitions, in tree order, that no device mapping
// uses once the selection is deleted and that hold no preset. Definitions
// inside the selection go with it and are not listed.
std::vector<DatabaseObject*> DefinitionsToPurge(const LockToken& token, DatabaseObject& project,
                                                const SelectedObjectList& selection);

// Removes the definitions no mapping uses and that hold no preset.
void PurgeUnusedDeviceDefinitions(LockToken& token, DatabaseObject& project);

// The question's text with a paragraph naming the definitions; the text as
// it is without any.
std::wstring NameDefinitionsInQuestion(std::wstring text, const std::vector<std::wstring>& names);

// DeleteObjects with the question naming the definitions that go too,
// then, on Yes, those purged. False when nothing was asked or the answer
// was No.
bool DeleteObjectsAndUnusedDefinitions(const SelectedObjectList& selection, const ObjectRef& project,
                                       const ObjectQuestion& ask);
