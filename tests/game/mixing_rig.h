// Hand-built mixing tools for the tests: a table object that counts hand-overs, a bowl, and
// tool objects laid out as the scene lays them out (tool object, tool child, hand hint).
#pragma once

#include <string>

#include "engine/Audio.h"
#include "engine/BoxCollider.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/audio/SoundManager.h"
#include "game/mixing/EmitShineParticles.h"
#include "game/mixing/ToolController.h"
#include "ui/Drag.h"
#include "ui/Picture.h"
#include "ui/Tween.h"

// Counts the "ActiveNextITem" messages that reach the table.
class HandOverCounter : public eng::Component {
    ENG_COMPONENT(HandOverCounter)
public:
    int count = 0;
    void ActiveNextITem() { ++count; }
};

template <class T>
struct ToolRig {
    eng::Object* tool = nullptr;   // dragged; controller, box, drag, tweens
    eng::Object* child = nullptr;  // the tool component, trigger box, picture
    eng::Object* hint = nullptr;
    T* comp = nullptr;
    ToolController* ctl = nullptr;
    eng::BoxCollider* box = nullptr;
    eng::BoxCollider* trigger = nullptr;
    ui::Drag* drag = nullptr;

    ui::TweenRotation* rotation(int i) const { return ui::tweenAt<ui::TweenRotation>(*tool, i); }
    ui::TweenPosition* position(int i) const { return ui::tweenAt<ui::TweenPosition>(*tool, i); }
};

// Builds hidden tools under `table`, with the controller running from the start and the
// boxes off until arming, as the mixing scene has them.
class MixingRig {
public:
    explicit MixingRig(eng::Scene& scene) : scene_(scene) {
        table = scene.createObject("Table");
        counter = table->addComponent<HandOverCounter>();
        bowl = make("Bowl", table, {0.f, -150.f, 0.f});
        bowl->tag = "bowl";
        bowlBox = bowl->addComponent<eng::BoxCollider>();
        bowlBox->size = {300.f, 160.f, 0.f};
        bowlBox->touchable = false;
        other = make("Shelf", table, {0.f, 300.f, 0.f});
        other->tag = "Untagged";
        otherBox = other->addComponent<eng::BoxCollider>();
    }

    eng::Object* make(const std::string& name, eng::Object* parent, eng::Vec3 at) {
        eng::Object* o = scene_.createObject(name);
        o->setParent(parent, false);
        o->localPosition = at;
        return o;
    }

    ui::Texture* picture(const std::string& name, eng::Object* parent, eng::Vec3 at, bool shown = true) {
        eng::Object* o = make(name, parent, at);
        if (!shown) o->setActive(false);
        auto* p = o->addComponent<ui::Texture>();
        p->picture = eng::PictureName{name};
        return p;
    }

    template <class T>
    ToolRig<T> tool(const std::string& name, eng::Vec3 home, int rotations, int positions) {
        ToolRig<T> r;
        eng::Object* tool = make(name, table, home);
        tool->setActive(false);
        r.tool = tool;
        r.ctl = tool->addComponent<ToolController>();
        r.ctl->initial_pos_flag = true;
        r.box = tool->addComponent<eng::BoxCollider>();
        r.box->setEnabled(false);
        r.drag = tool->addComponent<ui::Drag>();
        for (int i = 0; i < rotations; ++i) {
            auto* t = tool->addComponent<ui::TweenRotation>();
            t->to = {0.f, 0.f, -90.f};
            t->duration = 0.5f;
            t->setEnabled(false);
        }
        for (int i = 0; i < positions; ++i) {
            auto* t = tool->addComponent<ui::TweenPosition>();
            t->from = home;
            t->to = {home.x - 400.f, home.y, home.z};
            t->duration = 0.5f;
            t->setEnabled(false);
        }
        eng::Object* child = make(name + "Child", tool, {});
        r.child = child;
        r.comp = child->addComponent<T>();
        r.trigger = child->addComponent<eng::BoxCollider>();
        r.trigger->isTrigger = true;
        r.trigger->touchable = false;
        r.trigger->setEnabled(false);
        child->addComponent<ui::Texture>()->picture = eng::PictureName{name};
        eng::Object* hint = make(name + "Hint", tool, {40.f, -60.f, 0.f});
        hint->addComponent<ui::Texture>()->picture = eng::PictureName{"hand_hint"};
        r.hint = hint;
        return r;
    }

    // A sound manager whose clips carry their field names, with its loop source, and the
    // shine burst: the cues the tools give can then be read from the sound journal.
    void sounds() {
        eng::Object* sm = scene_.createObject("SoundManager");
        auto* main = sm->addComponent<eng::AudioSource>();
        main->channel = eng::AudioChannel::Main;
        eng::Object* loop = make("LoopSource", sm, {});
        auto* loopSource = loop->addComponent<eng::AudioSource>();
        loopSource->channel = eng::AudioChannel::Loop;
        loopSource->loop = true;
        auto* m = sm->addComponent<SoundManager>();
        m->inGameLoopAudioSource = loopSource;
        m->PouringSound = eng::ClipName{"PouringSound"};
        m->mixtureSound = eng::ClipName{"mixtureSound"};
        m->eggBreakingSound = eng::ClipName{"eggBreakingSound"};
        m->welldoneSound = {eng::ClipName{"welldoneSound0"}};
        m->buttonClickSound = eng::ClipName{"buttonClickSound"};
        eng::Object* shine = scene_.createObject("Shine");
        auto* s = shine->addComponent<eng::AudioSource>();
        s->channel = eng::AudioChannel::Shine;
        s->clip = eng::ClipName{"shine"};
        shine->addComponent<EmitShineParticles>();
    }

    // Puts the tool's trigger over the bowl (the physics step reports the contact).
    template <class T>
    void dropOnBowl(const ToolRig<T>& r) {
        r.tool->setPosition(bowl->position());
    }

    eng::Object* table = nullptr;
    HandOverCounter* counter = nullptr;
    eng::Object* bowl = nullptr;
    eng::BoxCollider* bowlBox = nullptr;
    eng::Object* other = nullptr;
    eng::BoxCollider* otherBox = nullptr;

private:
    eng::Scene& scene_;
};
