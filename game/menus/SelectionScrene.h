// The recipe book: leaves that turn over in two halves on a tap, and recipes that, once
// tapped, choose the cupcake and open the mixing table 0.7 s later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Ref.h"
#include "game/shell/BasePanel.h"

class SelectionScrene : public BasePanel {
    ENG_COMPONENT(SelectionScrene)
public:
    eng::Ref<eng::Object> pageParticles;
    eng::Ref<eng::Object> pageL;  // kept for the scene; nothing reads them
    eng::Ref<eng::Object> pageR;
    std::vector<eng::Ref<eng::BoxCollider>> bookPages;
    eng::Ref<eng::Object> gesture;

    void OnClickPageLeft(eng::Object* page);
    void OnClickPageRight(eng::Object* page);
    void PlayTween2PAgeL();
    void PlayTween2PAgeR();
    void ReactiveCollider();
    void OnPageClick(eng::Object* obj);
    void PushPanelMixingPanel();
    void OnHomeButtonclick();

    void start() override;
    void validate(eng::SceneCheck& check) const override;

    int32_t depthCounter() const { return leftPageDepth; }
    // A leaf is turning (from its tap until its colliders come back); no recipe can be chosen.
    bool isTurning() const { return turning_; }
    eng::Object* turning() const { return turningPage.get(); }

    static constexpr float kHalfTurn = 0.7f;   // each half of a turn, and the wait before mixing
    static constexpr int32_t kFirstDepth = 6;  // the first tapped leaf is drawn at 7
    static constexpr float kLeftParticlesX = -156.f;
    static constexpr float kRightParticlesX = 200.f;

    // The recipe number a texture name stands for: the whole name as a decimal integer.
    static bool recipeNumber(const std::string& name, int32_t& out);

private:
    // One side's turn: the tags of a leaf at rest and turned over, and the second half's
    // operation.
    struct Side {
        const char* rest;
        const char* turned;
        void (SelectionScrene::*secondHalf)();
        bool movesOnTurn;  // right leaves play their position tween as they lift
        bool logsName;
    };
    static const Side kLeft, kRight;
    void clickPage(eng::Object* page, const Side& side);
    void secondHalf(const Side& side);
    void setColliders(bool on);
    bool fruitInRange(int32_t n, std::string& why) const;

    int32_t leftPageDepth = kFirstDepth;
    eng::Ref<eng::Object> turningPage;
    bool turning_ = false, chosen_ = false;
};

// Keeps a leaf's two sides right as it turns: what is printed on the front shows (and takes
// taps) only while the front faces the player, the back's only while the leaf lies turned
// over; everything on the leaf is drawn at the leaf's own depth, so the leaf tapped last
// covers the others with all it carries.
class BookLeaf : public eng::Component {
    ENG_COMPONENT(BookLeaf)
public:
    std::vector<eng::Ref<eng::Object>> frontItems;
    std::vector<eng::Ref<eng::Object>> backItems;

    bool frontUp() const;
    void start() override;
    void update() override;

private:
    void refresh();
};
