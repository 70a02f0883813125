#pragma once
// Which editor profile an editor opened from a page or a window starts
// with, chosen from the application's profile list in list order. Kinds
// are profile kinds: 1 arrangement, 2 note, 3 curve, 4 sound, 0 generic.

class EditorProfile;
class EditorProfileList;

// What the opened editor is.
struct EditorSetting {
  int kind = 0;
  // Inside another editor (then a profile with the play button would
  // start a second transport).
  bool embedded = false;
  // Showing an inner object in place inside an outer one.
  bool nested = false;
};

// The profile of a project page's editor: the first profile of the kind
// that fits the setting and has both the time ruler and the play button,
// else the first fitting one with the ruler, else the first fitting one,
// else the first generic profile; none without any.
EditorProfile* ChoosePageEditorProfile(const EditorProfileList& profiles, const EditorSetting& setting);

// The profile of an editor window: a profile of the kind with the time
// ruler whose play button differs from the nested flag is taken at once;
// else the first of the kind, replaced by a later one with the ruler when
// it has none; else the first generic profile; none without any.
EditorProfile* ChooseWindowEditorProfile(const EditorProfileList& profiles, int kind, bool nested);
