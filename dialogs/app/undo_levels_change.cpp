/*
 * Stores a new undo limit and, when it is lower than the old one, trims the history of each
 * sequence found in the open projects.
 */
#include "dialogs/app/undo_levels_change.h"

#include "core/project_lock.h"
#include "model/objects/model_settings.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"

void ChangeSeqUndoLevels(OpenProjectList& projects, int levels) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // Compared before the setter runs, because the old limit is gone afterwards.
  const bool lower = levels < SeqUndoLevels();
  SetSeqUndoLevels(levels);
  if (!lower) return;
  for (Project* project : projects.Projects())
    for (DatabaseObject* object = project; object != nullptr; object = DatabaseObject::NextInPreOrder(project, object))
      if (auto* sequence = dynamic_cast<Sequence*>(object)) sequence->History().TrimTo(levels);
}
