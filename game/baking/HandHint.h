// A hand hint that shows only when what it points at can be done: over a tool, only while the
// tool can still be dragged (so it never rides along with, or tilts with, a tool that has
// docked); after another hint, only once that hint has gone. Who shows and hides the hint's
// object is not changed: this only decides whether its pictures are drawn.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class HandHint : public eng::Component {
    ENG_COMPONENT(HandHint)
public:
    eng::Ref<eng::Object> tool;   // drawn only while this tool object takes drags
    eng::Ref<eng::Object> after;  // drawn only while this object is not shown

    // Whether the hint's pictures are drawn now.
    bool pointsAtSomething() const;

    void onEnable() override;
    void update() override;

private:
    void refresh();
};
