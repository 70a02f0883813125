#pragma once
// Stable text forms of model objects for the probe's listings: one line per
// object, indented two spaces per level, so that tests can compare them.

#include <string>
#include <vector>

class DatabaseObject;
class Track;
class TrackEventList;
struct Event;

// The tracks of a listing in display order; events name their track by
// its index here (-1 for none or a track not listed).
using ProbeTracks = std::vector<const Track*>;

// The text in UTF-8 between double quotes.
std::string Quoted(const std::wstring& text);
std::string Quoted(const DatabaseObject* object);

// One line (without indent or line end) naming the object's type, its name
// and what tells objects of that type apart: a preset's kind, program
// number and key range, a parameter's message, a device map's definition
// and connections, a sequence's kind, end and event count.
std::string DescribeObject(const DatabaseObject& object);

// The object and everything below it in tree order, one described line each;
// a sequence's events follow it, one level deeper.
void PrintObjectTree(const DatabaseObject& root, int depth = 0);
void PrintLine(int depth, const std::string& line);

// One line per event kind: its position, then the kind's fields (a note's
// key, length and velocities, a point's value, a tempo's tempo and
// signature, a marker's text, a SysEx event's bytes, a parameter value and
// its parameter, a Seq event's length and source) and the track index.
std::string DescribeEvent(const Event& event, const ProbeTracks& tracks);
// A track's index, level, name and flags, device map, preset and parameter.
std::string DescribeTrack(const Track& track, int index);
