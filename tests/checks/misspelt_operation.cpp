// Built as written, this schedules, cancels and checks a timed call and sends a message in the
// typed form. Built with MUFFORA_MISSPELT set to 1 to 4, one of those names is misspelt, and
// the build must fail on that name (tests/checks/CMakeLists.txt).
#include "engine/Component.h"
#include "engine/Message.h"

namespace msg {
const eng::Message ToolArrived{"ToolArrived"};
}  // namespace msg

class Whisk : public eng::Component {
    ENG_COMPONENT(Whisk)
public:
    void BreakEggs() {}
    void ToolArrived() {}

    void schedule() {
#if MUFFORA_MISSPELT == 1
        invoke(&Whisk::BreakEgs, 0.7f);
#elif MUFFORA_MISSPELT == 2
        cancelInvoke(&Whisk::BreakEgs);
#elif MUFFORA_MISSPELT == 3
        if (isInvoking(&Whisk::BreakEgs)) return;
#elif MUFFORA_MISSPELT == 4
        sendMessageUpwards(msg::ToolArived);
#else
        invoke(&Whisk::BreakEggs, 0.7f);
        if (isInvoking(&Whisk::BreakEggs)) cancelInvoke(&Whisk::BreakEggs);
        sendMessageUpwards(msg::ToolArrived);
#endif
    }
};
