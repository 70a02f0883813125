#pragma once
// Which editor profile an embedded editor takes for an object of a profile
// kind: the first profile of that kind without a Play button whose time
// ruler matches the pane's remembered shared time axis (a ruler when it is
// not shared), else the first of that kind without a Play button, else the
// first generic profile; none when the list has neither.

class EditorProfile;
class EditorProfileList;

EditorProfile* ChooseEmbeddedProfile(const EditorProfileList& profiles, int kind, bool sharedTimeline);
