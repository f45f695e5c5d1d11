/*
 * Hands the engine one delayed destroy request when it starts.
 */
#include "presentation/SelfDestroyScript.h"

#include "platform/core/engine.h"

namespace zorvo {

void SelfDestroyScript::start() { engine().destroy(&object(), 3.0f); }

}  // namespace zorvo
