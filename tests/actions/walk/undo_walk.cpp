/*
 * Keeps two stacks, done_ and undone_, that put the steps of several separate histories into one
 * shared order. Perform has a step maker change the project, checks whether the owner's history
 * kept the action, and stores the step with the project before and after it. UndoLast and RedoNext
 * move steps between the stacks and have Expect compare the live project with the stored side. The
 * first failure text stops the loops. WalkFreshProject wraps such a walk in a project that lives
 * for one seed.
 */
#include "tests/actions/walk/undo_walk.h"

#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "model/sequences/sequence.h"
#include "tests/actions/walk/listed_uses.h"
#include "tests/actions/walk/project_snapshot.h"
#include "tests/actions/walk/walk_invariants.h"
#include "tests/actions/walk/walk_project.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {
namespace {

// One action that a history kept. Undoing it must give before and redoing it must give after;
// owner tells whose history to ask, since each sequence has its own.
struct DoneStep {
  int step;
  std::string maker;
  std::string name;  // the action's own
  Sequence* owner;
  ProjectSnapshot before;
  ProjectSnapshot after;
};

class Walker {
 public:
  Walker(WalkContext& walk, const std::wstring& scratch, const WalkOptions& options)
      : walk_(walk), scratch_(scratch) {
    walk_.leftOut = options.leftOut;
    for (const StepMaker& m : options.makers != nullptr ? *options.makers : AllStepMakers()) {
      if (options.leftOut.count(m.name) != 0) continue;
      makers_.push_back(&m);
      totalWeight_ += m.weight;
    }
  }

  WalkReport Run(int steps) {
    current_ = Take();
    const ProjectSnapshot start = current_;
    for (int step = 0; step < steps && report_.failure.empty(); ++step) {
      // Rolls 0 and 1 undo, 2 and 3 redo, and the other 16 of 20 perform a new step. An empty
      // stack passes the roll on: a roll of 1 with done_ empty redoes if it can, otherwise it
      // performs.
      const std::int64_t roll = walk_.Pick(20);
      if (roll < 2 && !done_.empty()) {
        for (std::int64_t n = walk_.Between(1, 4); n > 0 && !done_.empty() && Ok(); --n) UndoLast(step, "undo");
      } else if (roll < 4 && !undone_.empty()) {
        for (std::int64_t n = walk_.Between(1, 4); n > 0 && !undone_.empty() && Ok(); --n) RedoNext(step, "redo");
      } else {
        Perform(step, Pick());
      }
    }
    while (!done_.empty() && Ok()) UndoLast(steps, "final undo");
    // Each undo was compared with its own before snapshot; this compares the end of that chain
    // with the very start.
    if (Ok() && !(current_ == start)) Fail("after undoing every step: " + FirstDifference(start, current_));
    // Must come last, because nothing can be undone once the histories are cleared.
    if (Ok()) DropHistories();
    // The report is moved out, so a Walker is good for one Run.
    return std::move(report_);
  }

 private:
  bool Ok() const { return report_.failure.empty(); }
  ProjectSnapshot Take() { return TakeSnapshot(walk_.token, walk_.cache, walk_.project, scratch_); }

  // Weighted choice, which needs at least one maker. With weights 3, 1 and 2 a draw of 3 fails
  // against the first, becomes 0 and takes the second. The last maker is the answer when all
  // weights are 0.
  const StepMaker& Pick() {
    std::int64_t at = walk_.Pick(totalWeight_);
    for (const StepMaker* m : makers_) {
      if (at < m->weight) return *m;
      at -= m->weight;
    }
    return *makers_.back();
  }

  void Fail(const std::string& what) {
    if (report_.failure.empty()) report_.failure = what;
  }
  static std::string Describe(int step, const std::string& maker, const std::string& name) {
    return "step " + std::to_string(step) + " (" + maker + ", '" + name + "')";
  }
  // Compares the current state with the expected one and checks the rules.
  void Expect(const ProjectSnapshot& expected, const std::string& where) {
    // Also refreshes current_, which the next Perform takes as its before without a snapshot of
    // its own.
    current_ = Take();
    if (!(current_ == expected)) return Fail(where + ": " + FirstDifference(expected, current_));
    const std::string broken = FindBrokenInvariant(walk_.project);
    if (!broken.empty()) Fail(where + ": " + broken);
  }

  // A maker answers in one of three ways: nothing, an action for PerformAction to push, or a
  // perform callback that pushes its own step. The first two checks hold even a maker that did
  // nothing to an unchanged project.
  void Perform(int step, const StepMaker& maker) {
    const ProjectSnapshot before = current_;
    std::optional<WalkStep> made = maker.make(walk_);
    if (!made) return Expect(before, Describe(step, maker.name, "none") + " made no action but changed");
    Sequence& owner = *made->owner;
    EditAction* raw = made->action.get();
    if (made->perform) {
      // Remembered because a changed last step is the sign that the callback pushed something.
      const UndoItem* last = owner.History().LastDone();
      made->perform();
      if (owner.History().LastDone() == last)
        return Expect(before, Describe(step, maker.name, "none") + " pushed no step but changed");
      raw = dynamic_cast<EditAction*>(owner.History().LastDone());
      if (raw == nullptr) return Fail(Describe(step, maker.name, "none") + " pushed a step that is no edit");
    }
    // The name is read now because PerformAction takes the action over, and a failed one may not
    // exist afterwards.
    const std::wstring wide = raw->GetName();
    const std::string name(wide.begin(), wide.end());
    const std::string where = Describe(step, maker.name, name);
    // A push drops the undone steps of the owner's history, and the walk
    // keeps its undone steps in one order over all histories: all are gone.
    undone_.clear();
    if (!made->perform) owner.PerformAction(walk_.token, std::move(made->action));
    // The order of the two tests matters: raw may be used only once LastDone() has shown that the
    // history still holds it.
    if (owner.History().LastDone() != raw || !raw->IsDone()) {
      // Not kept: nothing of it may have happened.
      return Expect(before, where + " failed but changed");
    }
    // Runs before the snapshot, so what it changes counts as part of the state that redo must give
    // back.
    if (made->afterPerform) made->afterPerform();
    current_ = Take();
    const std::string broken = FindBrokenInvariant(walk_.project);
    if (!broken.empty()) return Fail(where + " performed: " + broken);
    // Pushed before UndoLast, which takes the top of done_. As undone_ was cleared above, RedoNext
    // then finds this same step, and it ends up done again for the longer undo runs.
    done_.push_back({step, maker.name, name, &owner, before, current_});
    ++report_.done[maker.name];
    UndoLast(step, "undo");
    if (Ok()) RedoNext(step, "redo");
  }

  void UndoLast(int step, const char* what) {
    DoneStep d = std::move(done_.back());
    done_.pop_back();
    const std::string where = std::string(what) + " at step " + std::to_string(step) + " of " +
                              Describe(d.step, d.maker, d.name);
    ++report_.undos;
    // The history picks the step itself. It is the one in d because done_ holds each owner's steps
    // in the order they were done.
    if (!d.owner->History().Undo()) return Fail(where + ": the history refused");
    Expect(d.before, where);
    undone_.push_back(std::move(d));
  }

  void RedoNext(int step, const char* what) {
    // The step undone last is redone first: after undoing B and then A, undone_ is B, A and A
    // comes back first.
    DoneStep d = std::move(undone_.back());
    undone_.pop_back();
    const std::string where = std::string(what) + " at step " + std::to_string(step) + " of " +
                              Describe(d.step, d.maker, d.name);
    ++report_.redos;
    if (!d.owner->History().Redo()) return Fail(where + ": the history refused");
    Expect(d.after, where);
    done_.push_back(std::move(d));
  }

  // With every history emptied no action holds events any more: each use
  // count is then exactly what the event lists show.
  void DropHistories() {
    DatabaseObject& root = walk_.project;
    // The owners are gathered first, so that no tree walk is under way while Clear releases what
    // the actions held.
    std::vector<Sequence*> owners;
    for (DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o)) {
      const ObjectType type = o->GetType();
      if (type == ObjectType::Sequence || type == ObjectType::Arrangement || type == ObjectType::Sound)
        owners.push_back(static_cast<Sequence*>(o));
    }
    for (Sequence* owner : owners) owner->History().Clear();
    const std::string wrong = FindUseCountBelowListed(root, CountListedUses(root), true);
    if (!wrong.empty()) Fail("with every history emptied: " + wrong);
  }

  WalkContext& walk_;
  // A reference, so the caller's string must outlive the walker.
  const std::wstring& scratch_;
  std::vector<const StepMaker*> makers_;
  std::int64_t totalWeight_ = 0;
  ProjectSnapshot current_;
  std::vector<DoneStep> done_;
  std::vector<DoneStep> undone_;  // the next to redo last
  WalkReport report_;
};

}  // namespace

WalkReport RunUndoWalk(WalkContext& walk, const std::wstring& scratchPath, const WalkOptions& options) {
  return Walker(walk, scratchPath, options).Run(options.steps);
}

WalkReport WalkFreshProject(LockToken& token, SampleBlockCache& cache, std::uint32_t seed,
                            const std::wstring& scratchPath, const WalkOptions& options) {
  Owned<Project> project{new Project};
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  WalkContext walk(token, cache, *project, *arrangement, seed);
  BuildWalkProject(walk);
  WalkReport report = RunUndoWalk(walk, scratchPath, options);
  // Emptied while the project still exists; the context and then the project go when the function
  // returns.
  walk.clipboard.Clear(token);
  return report;
}

// "3" gives 1, 2, 3, while "3,7" gives just 3 and 7, and "2-4,9" gives 2, 3, 4, 9. A single seed
// is written "5-5". Empty text or a range that runs backwards gives no seeds, and std::stoul
// throws on an item that is no number.
std::vector<std::uint32_t> ParseWalkSeeds(const std::string& text) {
  std::vector<std::uint32_t> seeds;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t dash = item.find('-');
    if (dash != std::string::npos) {
      for (unsigned long s = std::stoul(item.substr(0, dash)); s <= std::stoul(item.substr(dash + 1)); ++s)
        seeds.push_back(static_cast<std::uint32_t>(s));
    } else if (text.find(',') == std::string::npos) {
      for (unsigned long s = 1; s <= std::stoul(item); ++s) seeds.push_back(static_cast<std::uint32_t>(s));
    } else {
      seeds.push_back(static_cast<std::uint32_t>(std::stoul(item)));
    }
  }
  return seeds;
}

// A variable that is set but empty counts as unset.
std::string WalkSetting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace tarvik_test
