// The cup tray: a shelf of paper cups in different designs, rebuilt from its template after
// every cup the player places on the cupcake; the design chosen goes on to the topping.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"
#include "game/shell/BasePanel.h"

class DecorationPanel : public BasePanel {
    ENG_COMPONENT(DecorationPanel)
public:
    eng::Ref<eng::Object> cupPrefab;                  // the shelf cup's template (may stay hidden)
    eng::Ref<eng::Object> cupParent;                  // the shelf
    std::vector<eng::Ref<eng::Object>> cupPlacments;  // one slot per shelf cup
    std::vector<eng::PictureName> cupTextures;        // the cup in slot i; named by design number

    // Empties the shelf and fills every slot with a fresh copy of the template.
    void GenerateTableCupsAgain();
    void Next1ButtonClick();
    void OnBookButtonClick();

    void start() override;
    void validate(eng::SceneCheck& check) const override;
};
