#pragma once
// Finding a project's own counterpart of a device mapping, preset or
// parameter of another project. An object of the target project itself is
// its own match; an object outside any project has none.

class DatabaseObject;

DatabaseObject* FindMatchingDeviceMap(DatabaseObject& targetProject, DatabaseObject* map);
// Among the presets of the target's definitions named exactly like the
// preset's enclosing definition; a preset inside a preset also needs the
// same parent preset.
DatabaseObject* FindMatchingPreset(DatabaseObject& targetProject, DatabaseObject* preset);
DatabaseObject* FindMatchingParameter(DatabaseObject& targetProject, DatabaseObject* parameter);

// Whether both objects sit inside presets (banks); their parents must then
// match as well.
bool BothInsidePresets(const DatabaseObject& a, const DatabaseObject& b);
