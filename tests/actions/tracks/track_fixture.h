#pragma once
// An arrangement whose tracks are built from "name level" words and read
// back the same way, with the history steps the track-action tests use.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "actions/edit_action.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

class TrackActionTest : public ArrangementTest {
 protected:
  // Words like "A0 B1 C1": a track named A at level 0, and so on.
  void Build(const std::string& layout) {
    std::istringstream in(layout);
    std::string word;
    while (in >> word) {
      Track* t = Add(std::stoi(word.substr(1)));
      t->SetName(token, std::wstring(1, static_cast<wchar_t>(word[0])));
    }
    arrangement->RebuildTrackStructure(token);
  }
  std::string Layout() const {
    std::string out;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) {
      if (!out.empty()) out += ' ';
      const std::wstring& name = t->GetName();
      out += name.empty() ? '?' : static_cast<char>(name[0]);
      out += std::to_string(t->GetLevel());
    }
    return out;
  }
  Track* Named(char name) const {
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      if (!t->GetName().empty() && t->GetName()[0] == static_cast<wchar_t>(name)) return t;
    return nullptr;
  }
  Track* NewNamed(char name) {
    auto* t = new Track(token);
    t->SetName(token, std::wstring(1, static_cast<wchar_t>(name)));
    return t;
  }

  std::wstring LastName() const { return arrangement->History().Last()->GetName(); }

  // Performs, checks the layout after, undoes to the layout before and
  // redoes to the layout after again.
  void ExpectRoundTrip(std::unique_ptr<EditAction> action, const std::string& after) {
    const std::string before = Layout();
    Perform(std::move(action));
    EXPECT_EQ(Layout(), after);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Layout(), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Layout(), after);
  }
};

}  // namespace tarvik_test
