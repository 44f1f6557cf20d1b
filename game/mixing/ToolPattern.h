// What every draggable kitchen tool shares: arming 1 s after it is first shown, the hand hint,
// docking on its target (the mixing bowl unless the tool names another), tween and picture
// helpers, and the hand-over to the mixing table.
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
    virtual void ActiveToolController();
    // Hand-over: hides the tool object, then tells the table (an active ancestor) to go on.
    void DeactiveItem();

    void start() override;
    // A tool taken off the table while its activity sound runs (the player leaves the
    // table) stops that sound, so it does not loop on over the next screen.
    void onDisable() override;
    void onTriggerEnter(eng::BoxCollider& other) override;

    static constexpr const char* kTargetTag = "bowl";
    // Whether `root` or an object below it carries `tag` and a box a tool can touch.
    static bool holdsTarget(const eng::Object& root, const std::string& tag);
    // For tools that carry their component on the tool object itself (the shelf cups): the
    // lock of the docking, and a scale tween of an object by index.
    static void lockObject(eng::Object& tool);
    static void playScaleOf(eng::Object* obj, int index, bool forward);
    static constexpr float kStep = 0.7f;  // docking glide and most step delays

protected:
    // The tag of the collider the tool docks on.
    virtual const char* targetTag() const { return kTargetTag; }
    // The tool's own docking steps, once the contact is with its target.
    virtual void OnTargetContact() = 0;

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
    static int scaleCount(const eng::Object& obj);

private:
    bool loopOn_ = false;
};
