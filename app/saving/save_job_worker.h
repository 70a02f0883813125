#pragma once
// The runner the program uses while no saving dialog shows: the job is
// written by a worker thread of its own, as the dialog's worker writes it,
// and the caller waits for the end. A caller that holds the project lock
// would keep the worker from the holds it takes, so its job is written on
// the calling thread instead; so is one whose worker cannot be started.

#include "core/files/file_status.h"

class SaveJob;

FileStatus RunSaveJobOnWorker(SaveJob& job);
