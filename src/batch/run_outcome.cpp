/*
 * Counts units of work by how they ended, and turns those counts and a failed logon into the exit
 * status.
 */
#include "batch/run_outcome.h"

void TRunOutcome::Ran(bool clean) {
  ++(clean ? FRanClean : FRanWithFailures);
}

void TRunOutcome::CouldNotRun() {
  ++FNotRun;
}

int TRunOutcome::ExitCode() const {
  if (FLogonFailed) return kNothingRan;
  const int ran = FRanClean + FRanWithFailures;
  if (ran == 0 && FNotRun > 0) return kNothingRan;
  if (FRanWithFailures > 0 || FNotRun > 0) return kPartly;
  return kSuccess;
}
