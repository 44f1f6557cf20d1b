// The services of a run, in its context.
#include "engine/Services.h"

#include "engine/Engine.h"

namespace eng {

Services& services(Engine& engine) { return engine.context().value<Services>(); }

}  // namespace eng
