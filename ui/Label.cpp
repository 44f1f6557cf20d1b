// Text labels: their fields and the font size the text cache can draw.
#include "ui/Label.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"

namespace ui {

ENG_REGISTER(Label, eng::Component) {
    r.field("text", &Label::text);
    r.field("fontSize", &Label::fontSize);
    r.field("depth", &Label::depth);
    r.field("color", &Label::color);
}

void Label::validate(eng::SceneCheck& check) const {
    if (fontSize < 1 || fontSize > 512) check.error(*this, "fontSize", "must be 1 to 512");
}

}  // namespace ui
