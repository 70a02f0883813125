#pragma once
// Tells the playback engine, when there is one, that mixer values changed.
void PostMixerUpdate();
