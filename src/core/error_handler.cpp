/*
 * Passes a failure on by throwing it; HandleFailure never returns.
 */
#include "core/error_handler.h"

namespace tellara {

void HandleFailure(const Failure& failure) {
  throw failure;
}

}  // namespace tellara
