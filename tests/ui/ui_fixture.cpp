// Registration of the test recorder's operations.
#include "tests/ui/ui_fixture.h"

#include "engine/RegistryBuilderImpl.h"

namespace uitest {

// Registers the recorder's operations by name on the base class; `Recorder` adds none, so calls on
// it rely on the inherited ones.
ENG_REGISTER(RecorderBase, eng::Component) {
    r.op("Hit", &RecorderBase::Hit);
    r.op("Flag", &RecorderBase::Flag);
    r.op("Number", &RecorderBase::Number);
    r.op("Target", &RecorderBase::Target);
    r.op("Both", &RecorderBase::Both);
}

ENG_REGISTER(Recorder, RecorderBase) {}

}  // namespace uitest
