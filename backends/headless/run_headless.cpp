// RunScript: one headless run, its ends sorted into a RunOutcome.
#include "backends/headless/run_headless.h"

#include "platform/program_exit.h"

namespace grani {

// The way the program leaves picks the path: a plain return or ProgramExit goes on to FinishRun,
// while PlaybackStop fills in the outcome and returns before it. Other exceptions pass through to
// the caller.
RunOutcome RunScript(HeadlessBackend& backend, const std::function<void()>& program) {
  RunOutcome outcome;
  try {
    program();
  } catch (const ProgramExit& exit) {
    outcome.exitCode = exit.code;
  } catch (const PlaybackStop& stop) {
    switch (stop.reason) {
      case PlaybackStop::Reason::ScriptDone: outcome.kind = RunOutcome::Kind::Running; break;
      case PlaybackStop::Reason::Timeout: outcome.kind = RunOutcome::Kind::Timeout; break;
      case PlaybackStop::Reason::ShotFailed: outcome.kind = RunOutcome::Kind::ShotFailed; break;
    }
    outcome.message = stop.message;
    return outcome;
  }
  // An error here replaces Exited, but exitCode keeps what the program gave.
  if (auto error = backend.FinishRun()) {
    outcome.kind = RunOutcome::Kind::ShotFailed;
    outcome.message = *error;
  }
  return outcome;
}

}  // namespace grani
