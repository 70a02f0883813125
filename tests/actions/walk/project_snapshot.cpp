/*
 * Turns a project into text and bytes that can be compared, and puts the first mismatch into
 * words. TakeSnapshot writes the project to a scratch file, reads the bytes back and then has a
 * Dumper walk the object tree. The dump names objects by id and events by list index, not by
 * address, so a state rebuilt with other allocations can still compare equal. FirstDifference goes
 * through the dump lines before the file bytes, and uses ChunkPathAt to say where in the file a
 * byte lies.
 */
#include "tests/actions/walk/project_snapshot.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/project_file.h"
#include "tests/actions/walk/listed_uses.h"
#include "tests/support/channel_samples.h"
#include "tests/support/file_bytes.h"

namespace tarvik_test {
namespace {

// Null prints as a bare dash and empty text as two quotes, so the dump tells them apart.
std::string Text(const wchar_t* text) { return text == nullptr ? "-" : "'" + ToUtf8(text) + "'"; }
std::string Text(const std::wstring& text) { return "'" + ToUtf8(text) + "'"; }

// FNV-1a over bytes.
std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
  // With size 0 the data is not read and h comes back as it was, which lets the SysEx line pass a
  // null pointer.
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

std::string ObjectId(const DatabaseObject* object) {
  return object == nullptr ? "none" : "#" + std::to_string(object->GetId());
}

// Serves a single Run, which moves the collected lines out. It keeps references to the token and
// the cache, so both must outlive it. index_ holds one sequence at a time and links the sequence
// lines to the track lines that follow.
class Dumper {
 public:
  Dumper(LockToken& token, SampleBlockCache& cache) : token_(token), cache_(cache) {}

  std::vector<std::string> Run(const DatabaseObject& root) {
    // Counted before the walk because an object's line shows its uses, and these may come from
    // events of sequences that are visited later.
    uses_ = CountListedUses(root);
    for (const DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o)) Object(*o);
    return std::move(lines_);
  }

 private:
  void Object(const DatabaseObject& o) {
    // Depth is counted up to the top of the tree and not to the root given to Run, so dumping a
    // subtree keeps its full indentation.
    int depth = 0;
    for (const DatabaseObject* p = o.GetParent(); p != nullptr; p = p->GetParent()) ++depth;
    std::ostringstream line;
    line << std::string(std::size_t(depth) * 2, ' ') << "object " << ObjectId(&o) << " type "
         << static_cast<int>(o.GetType()) << " name " << Text(o.GetName()) << " uses " << ListedUsesOf(o);
    lines_.push_back(line.str());
    const ObjectType type = o.GetType();
    if (type == ObjectType::Sequence || type == ObjectType::Arrangement || type == ObjectType::Sound)
      Sequence(static_cast<const ::Sequence&>(o));
    // Must come after Sequence, which fills index_ with the arrangement's events; Tracks looks its
    // events up there.
    if (type == ObjectType::Arrangement) Tracks(static_cast<const Arrangement&>(o));
    if (type == ObjectType::Sound) Samples(static_cast<const Sound&>(o));
  }

  // The uses the event lists show. The use count also holds the events that
  // undo actions keep, so it tells the history apart, not the project; the
  // walk checks it against these (not below them, equal once no history
  // holds anything).
  int ListedUsesOf(const DatabaseObject& o) const {
    const auto found = uses_.find(&o);
    return found != uses_.end() ? found->second : 0;
  }

  void Sequence(const ::Sequence& s) {
    std::ostringstream line;
    // The counts come from the sequence's getters and not from the loop below, so a count that
    // disagrees with the list shows up in the dump.
    line << "  sequence " << ObjectId(&s) << " kind " << static_cast<int>(s.GetKind()) << " end "
         << s.GetEndPosition() << " events " << s.GetEventCount() << " selected " << s.GetSelectedEventCount()
         << " users " << s.GetSourceUserCount();
    lines_.push_back(line.str());
    // Entries of the sequence before would otherwise stay, and a track event found among them
    // would not be reported as stray.
    index_.clear();
    int i = 0;
    for (const Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e)) {
      index_[e] = i;
      lines_.push_back("    event " + std::to_string(i++) + " " + EventFields(*e));
    }
  }

  // Writes the fields common to all events, then those of the kind. Adjustments appear only when
  // they are not zero, as in "at 4096~3". Byte-sized fields are cast to int because a stream would
  // print them as characters.
  static std::string EventFields(const Event& e) {
    std::ostringstream out;
    out << "kind " << int(e.kind) << " flags " << int(e.flags) << " bundle " << e.bundle << " at " << e.position
        << (e.positionAdjust != 0 ? "~" + std::to_string(e.positionAdjust) : "") << " length " << e.length
        << (e.lengthAdjust != 0 ? "~" + std::to_string(e.lengthAdjust) : "");
    if (e.HasTrack()) {
      const TrackEventList* track = e.GetTrack();
      out << " track " << (track == nullptr ? std::string("none") : std::to_string(track->trackIndex));
    }
    switch (e.Kind()) {
      case EventKind::Tempo: {
        const auto& t = static_cast<const TempoEvent&>(e);
        out << " tempo " << t.tempo << " " << int(t.numerator) << "/" << int(t.denominatorShift) << " scale "
            << int(t.scaleRoot) << ":" << t.scaleNotes << " " << Text(t.text);
        break;
      }
      case EventKind::Point: {
        const auto& p = static_cast<const PointEvent&>(e);
        out << " value " << p.value << " handles " << p.handleAngle << " " << p.outHandle << " " << p.inHandle;
        break;
      }
      case EventKind::Param: {
        const auto& p = static_cast<const ParamEvent&>(e);
        out << " value " << p.value << " parameter " << ObjectId(p.GetParameter());
        break;
      }
      case EventKind::SysEx: {
        const auto& x = static_cast<const SysExEvent&>(e);
        // The stored size is printed even when data is null, but the hash then covers 0 bytes, so
        // nothing is read through the null pointer.
        out << " sysex " << x.size << " " << Hash(x.data, x.data == nullptr ? 0 : x.size);
        break;
      }
      case EventKind::Marker: out << " text " << Text(static_cast<const MarkerEvent&>(e).text); break;
      case EventKind::Note: {
        const auto& n = static_cast<const NoteEvent&>(e);
        out << " note " << int(n.note) << " velocity " << int(n.velocity) << "/" << int(n.releaseVelocity);
        break;
      }
      default: break;
    }
    // Separate from the switch because a sound event is a source event as well: it gets these
    // fields and then the sound fields below.
    if (e.IsSource()) {
      const auto& s = static_cast<const SourceEvent&>(e);
      out << " source " << ObjectId(s.Source()) << " unlinked " << s.sourceId << " offset " << s.sourceOffset
          << " stretch " << s.stretch << " name " << Text(s.name);
    }
    if (e.IsSound()) {
      const auto& s = static_cast<const SoundEvent&>(e);
      out << " frames " << s.sampleLength << " gain " << s.gain << " pan " << int(s.pan) << " fades "
          << int(s.fadeInCurve[0]) << "," << int(s.fadeInCurve[1]) << " " << s.fadeIn << " "
          << int(s.fadeOutCurve[0]) << "," << int(s.fadeOutCurve[1]) << " " << s.fadeOut;
    }
    return out.str();
  }

  void Tracks(const Arrangement& a) {
    for (const Track* t = a.FirstListedTrack(); t != nullptr; t = a.TrackAfter(t)) {
      std::ostringstream line;
      line << "  track " << t->GetIndex() << " id " << t->GetId() << " level " << t->GetLevel() << " name "
           << Text(t->GetName()) << " parent " << (t->GetParent() != nullptr ? t->GetParent()->GetIndex() : -1)
           << " note map " << (t->GetNoteMap() != nullptr ? "yes" : "no") << " events";
      // Follows the track's own list and writes each event as its index in the arrangement's list,
      // for example "events 0 3 7". An event that the track lists but the arrangement does not
      // prints as "stray".
      for (const Event* e = t->FirstEvent(); e != nullptr; e = t->events.Next(e)) {
        auto found = index_.find(e);
        line << " " << (found != index_.end() ? std::to_string(found->second) : std::string("stray"));
      }
      lines_.push_back(line.str());
    }
  }

  void Samples(const Sound& s) {
    for (std::int32_t c = 0; c < s.GetChannelCount(); ++c) {
      SoundChannel& channel = *s.GetChannel(c);
      // Samples are read as 16-bit values whatever the channel's depth, so the depth is printed
      // next to the hash.
      const std::vector<std::int16_t> values = ReadSamples16(token_, cache_, channel);
      std::ostringstream line;
      line << "  channel " << c << " of " << s.GetChannelCount() << " bits " << channel.Bits() << " frames "
           << channel.Length() << " hash " << Hash(values.data(), values.size() * sizeof(std::int16_t));
      lines_.push_back(line.str());
    }
  }

  LockToken& token_;
  SampleBlockCache& cache_;
  ListedUses uses_;
  std::map<const Event*, int> index_;  // of the current sequence's events
  std::vector<std::string> lines_;
};

// Reads four bytes, lowest first, by starting at the highest: 10 01 00 00 in hex gives 0x110, or
// 272. The cast to an unsigned byte keeps values from 0x80 up from spreading their sign bit. There
// is no range check, so the caller must make sure that four bytes follow at.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + std::size_t(i)]);
  return v;
}

}  // namespace

std::vector<std::string> DumpProject(LockToken& token, SampleBlockCache& cache, const DatabaseObject& root) {
  return Dumper(token, cache).Run(root);
}

ProjectSnapshot TakeSnapshot(LockToken& token, SampleBlockCache& cache, Project& project,
                             const std::wstring& scratchPath) {
  ProjectSnapshot snapshot;
  {
    ProjectFile file(scratchPath);
    FileStatus status = file.Create(0);
    if (Succeeded(status)) status = file.Write(token, project);
    // Close runs after a failed Create or Write too; it takes the status so far and returns the
    // final one. The bytes are read only after it, and a failure leaves a text with the status in
    // their place.
    status = file.Close(status);
    snapshot.file = Succeeded(status) ? ReadFileBytes(scratchPath) : "<write failed " + std::to_string(status) + ">";
  }
  snapshot.lines = DumpProject(token, cache, project);
  return snapshot;
}

// Goes down one list level for each pass of the outer loop. Take offset 30 in a file whose form
// starts at 0 and whose first inner chunk starts at 12 with size 16: that chunk's data starts at
// 20 and the next chunk at 36, so the path ends in "at byte 10".
std::string ChunkPathAt(const std::string& file, std::size_t offset) {
  std::string path;
  std::size_t at = 0, end = file.size();
  while (at + 8 <= end) {
    std::map<std::string, int> seen;
    bool inside = false;
    std::size_t chunk = at;
    // The level's chunks start after a list's type (the form's first).
    while (chunk + 8 <= end) {
      const std::string id = file.substr(chunk, 4);
      const std::size_t size = Le32(file, chunk + 4);
      // Chunks of odd size are followed by a pad byte that the size leaves out: a chunk at 12 with
      // size 5 ends at 25, and the next one starts at 26.
      const std::size_t next = chunk + 8 + size + (size & 1);
      const int number = seen[id]++;
      // A chunk whose size runs past its level is taken as the holder too, since no later chunk
      // can be located from it.
      if (offset < next || next > end) {
        path += (path.empty() ? "" : " / ") + id + (number > 0 ? " #" + std::to_string(number + 1) : "");
        if ((id == "RIFF" || id == "LIST") && chunk + 12 <= end && offset >= chunk + 12) {
          path += " " + file.substr(chunk + 8, 4);
          at = chunk + 12;
          end = std::min(end, chunk + 8 + size);
          inside = true;
        } else {
          // An offset inside the chunk's header gives byte 0; without the min the unsigned
          // subtraction would wrap.
          path += " at byte " + std::to_string(offset - std::min(offset, chunk + 8));
          return path;
        }
        break;
      }
      chunk = next;
    }
    if (!inside) break;
  }
  return path.empty() ? "byte " + std::to_string(offset) : path;
}

std::string FirstDifference(const ProjectSnapshot& expected, const ProjectSnapshot& actual) {
  const auto& a = expected.lines;
  const auto& b = actual.lines;
  // Runs to the longer of the two dumps, so a dump that merely stops early differs at its first
  // absent line.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<nothing>";
    const std::string y = i < b.size() ? b[i] : "<nothing>";
    if (x == y) continue;
    std::string text = "dump line " + std::to_string(i + 1) + "\n";
    if (i > 0) text += "  after:    " + a[i - 1] + "\n";
    return text + "  expected: " + x + "\n  actual:   " + y;
  }
  if (expected.file != actual.file) {
    const auto& f = expected.file;
    const auto& g = actual.file;
    // When one file is the beginning of the other, the scan stops at the shorter length. The chunk
    // path is always worked out in the expected file.
    std::size_t at = 0;
    while (at < f.size() && at < g.size() && f[at] == g[at]) ++at;
    return "project file from byte " + std::to_string(at) + " (" + ChunkPathAt(f, at) + "), sizes " +
           std::to_string(f.size()) + " and " + std::to_string(g.size());
  }
  return {};
}

}  // namespace tarvik_test
