// The run-time error handler: explains an unexpected failure from zeb.err,
// waits for Esc and lets the main menu start over.
#pragma once

#include "platform/platform.h"

namespace tellara {

inline bool errorHandlerArmed;  // unexpected failures go to the error handler

// Reports `failure` in the error box and returns when the user pressed Esc.
// A failure while it runs propagates to the caller.
void HandleFailure(const Failure& failure);

void ResetErrorHandlerState();

}  // namespace tellara
