// The run-time error handler: explains an unexpected failure from zeb.err,
// waits for Esc and lets the main menu start over.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace tellara {

inline bool errorHandlerArmed;  // unexpected failures go to the error handler

// Reports `failure` in the error box and returns when the user pressed Esc.
// Its two lines come from zeb.err, or are built in when that file is
// damaged. A failure while it runs (zeb.err missing, say) propagates to the
// caller.
void HandleFailure(const Failure& failure);

// Runs `work`; once the handler is armed, an unexpected failure in it (or
// running out of memory) is reported by HandleFailure, and this returns when
// the user has pressed Esc. Before that, and for a failure while the handler
// itself runs, the failure goes on to the caller. ProgramExit passes through.
void RunReportingFailures(const std::function<void()>& work);

void ResetErrorHandlerState();

}  // namespace tellara
