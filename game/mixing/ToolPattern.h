// What every mixing tool shares: arming 1 s after it is first shown, the hand hint, docking
// on the bowl, tween and picture helpers, and the hand-over to the mixing table.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Object;
class SceneCheck;
}  // namespace eng
class ToolController;
class SoundManager;

class ToolPattern : public eng::Component {
    ENG_COMPONENT(ToolPattern)
public:
    // Cleared on the first run; set by the tools whose work has an end.
    bool isToolDone = false;

    void OnParentPress(eng::Object* gesture);
    void OnParentRelease(eng::Object* gesture);
    // Arming: the tool object's controller, its box and this child's trigger box.
    void ActiveToolController();
    // Hand-over: hides the tool object, then tells the table (an active ancestor) to go on.
    void DeactiveItem();

    void start() override;
    // A tool taken off the table while its activity sound runs (the player leaves the
    // table) stops that sound, so it does not loop on over the next screen.
    void onDisable() override;
    void onTriggerEnter(eng::BoxCollider& other) override;

    static constexpr const char* kTargetTag = "bowl";
    static constexpr float kStep = 0.7f;  // docking glide and most step delays

protected:
    // The tool's own docking steps, once the contact is with the bowl.
    virtual void OnBowlContact() = 0;

    eng::Object* toolObject() const;
    ToolController* controller() const;
    void setControllerEnabled(bool on) const;
    // Disables the controller, the box and the drag, so neither the finger nor the
    // spring-back moves the tool while it docks.
    void lockTool() const;
    void glideTo(const eng::Ref<eng::Object>& spot) const;
    void playRotation(int index, bool forward) const;
    void playPosition(int index, bool forward) const;
    static void playPositionOf(eng::Object* obj, int index, bool forward);
    void stopRotation(int index) const;
    void stopPosition(int index) const;
    static void setShown(const eng::Ref<eng::Object>& obj, bool on);
    static void shine();
    static SoundManager* sound();
    // The tool's activity sound on the sound manager's loop source, and its end.
    void startLoop(void (SoundManager::*cue)());
    void stopLoop();

    // Load-time checks shared by the tools: the tool object's parts and tween counts.
    void validateTool(eng::SceneCheck& check, int rotations, int positions) const;
    void validateRef(eng::SceneCheck& check, const eng::Ref<eng::Object>& ref,
                     const std::string& field) const;
    static int rotationCount(const eng::Object& obj);
    static int positionCount(const eng::Object& obj);

private:
    bool loopOn_ = false;
};
