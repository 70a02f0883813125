#include "app/platform/program_version_info.h"

void ReadProgramVersion(ProgramVersionInfo&) {}
