// The sound manager's cues, loops, music and mute, and its start-up.
#include "game/audio/SoundManager.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"

using SM = SoundManager;

// Plays the game's sounds through two audio sources: the one on this object carries music and
// one-shot cues, and a second one carries activity loops. The public calls are thin names over
// four helpers: once() for a cue, praise() for a random one, loop() for an activity and music()
// for the background. A clip that is unset or unknown to the engine is skipped in each. Muting
// through `isSound` acts on the main source alone, while SetSoundPaused() silences the engine's
// audio as a whole.
ENG_REGISTER(SoundManager, Singleton<SoundManager>) {
    r.field("inGameLoopAudioSource", &SM::inGameLoopAudioSource);
    r.field("isMultipleSounds", &SM::isMultipleSounds);
    r.field("isSound", &SM::isSound);
    r.field("welldoneSound", &SM::welldoneSound);
    r.field("awsomeSound", &SM::awsomeSound);
    r.field("buttonClickSound", &SM::buttonClickSound);
    r.field("trashSound", &SM::trashSound);
    r.field("doorClickSound", &SM::doorClickSound);
    r.field("cameraSound", &SM::cameraSound);
    r.field("levelFailedSound", &SM::levelFailedSound);
    r.field("levelSuccessSound", &SM::levelSuccessSound);
    r.field("popUpSound", &SM::popUpSound);
    r.field("iapSuccessSound", &SM::iapSuccessSound);
    r.field("dailyBonusSound", &SM::dailyBonusSound);
    r.field("magicalSound", &SM::magicalSound);
    r.field("amazingSound", &SM::amazingSound);
    r.field("coolSound", &SM::coolSound);
    r.field("decorationSound", &SM::decorationSound);
    r.field("DeliciousSound", &SM::DeliciousSound);
    r.field("GoodJobSound", &SM::GoodJobSound);
    r.field("nowForTheCreamSound", &SM::nowForTheCreamSound);
    r.field("oohSound", &SM::oohSound);
    r.field("yummSound", &SM::yummSound);
    r.field("creamApplySound", &SM::creamApplySound);
    r.field("microwaveSound", &SM::microwaveSound);
    r.field("PouringSound", &SM::PouringSound);
    r.field("mixtureSound", &SM::mixtureSound);
    r.field("eggBreakingSound", &SM::eggBreakingSound);
    r.field("menuBGSound", &SM::menuBGSound);
    r.field("gameBGSound", &SM::gameBGSound);
    r.field("endGameBGSound", &SM::endGameBGSound);

    r.op("PlayButtonClickSound", &SM::PlayButtonClickSound);
    r.op("PlayDoorClickSound", &SM::PlayDoorClickSound);
    r.op("playMagicalSound", &SM::playMagicalSound);
    r.op("PlayCameraSound", &SM::PlayCameraSound);
    r.op("PlayTrashSound", &SM::PlayTrashSound);
    r.op("PlayLevelCompleteSound", &SM::PlayLevelCompleteSound);
    r.op("playdecorationSound", &SM::playdecorationSound);
    r.op("PlayWelldoneSound", &SM::PlayWelldoneSound);
    r.op("PlayAwsomeSound", &SM::PlayAwsomeSound);
    r.op("PlayYummSound", &SM::PlayYummSound);
    r.op("PlayDeliciousSound", &SM::PlayDeliciousSound);
    r.op("PlaycoolSound", &SM::PlaycoolSound);
    r.op("PlayamazingSound", &SM::PlayamazingSound);
    r.op("PlayGoodJobSound", &SM::PlayGoodJobSound);
    r.op("PlaynowForTheCreamSound", &SM::PlaynowForTheCreamSound);
    r.op("PlayoohSound", &SM::PlayoohSound);
    r.op("PlayLevelFailedSound", &SM::PlayLevelFailedSound);
    r.op("PlayPopUpSound", &SM::PlayPopUpSound);
    r.op("PlayIAPSucessSound", &SM::PlayIAPSucessSound);
    r.op("PlayDailyBonusSound", &SM::PlayDailyBonusSound);
    r.op("PlayPouringSound", &SM::PlayPouringSound);
    r.op("PlayMixtureSound", &SM::PlayMixtureSound);
    r.op("PlayEggBreakingSound", &SM::PlayEggBreakingSound);
    r.op("PlayMicroWaveSound", &SM::PlayMicroWaveSound);
    r.op("PlayCreamApplySound", &SM::PlayCreamApplySound);
    r.op("StopInGameLoop", &SM::StopInGameLoop);
    r.op("PlayMenuBackgroundSound", &SM::PlayMenuBackgroundSound);
    r.op("PlayBackgroundSound", &SM::PlayBackgroundSound);
    r.op("PlayEndGameSound", &SM::PlayEndGameSound);
    r.op("PlayMuteSound", &SM::PlayMuteSound);
    r.op("PlayUnMuteSound", &SM::PlayUnMuteSound);
    r.op("SetSoundPaused", &SM::SetSoundPaused);
}

// The object is marked to outlive a scene change, so the music and the mute state go on into the
// next scene.
void SM::awake() { object().dontDestroyOnLoad = true; }

void SM::start() {
    // The mute goes on before any music is chosen, so a manager that starts with `isSound` off
    // does not let the first notes through.
    if (eng::AudioSource* main = mainSource()) main->setMute(!isSound);
    // The flag chooses which music opens: the menu's when set, the game's otherwise.
    if (isMultipleSounds)
        PlayMenuBackgroundSound();
    else
        PlayBackgroundSound();
    // Covers a source that is not yet playing after the choice above, including when the chosen
    // clip was skipped and the source still has the clip it came with.
    if (eng::AudioSource* main = mainSource())
        if (!main->isPlaying()) main->play();
}

// Looked up at each call and not kept, so callers must allow for null when the object has no
// source.
eng::AudioSource* SM::mainSource() const { return object().getComponent<eng::AudioSource>(); }

// Both tests are needed: a field may be left empty, and a name may be filled in without the engine
// having such a clip.
bool SM::isSet(const eng::ClipName& c) const { return !c.empty() && engine().audio().hasClip(c.name); }

// The cue is sent as a one-shot and does not go through setClip(), which is how music() sets the
// background.
void SM::once(const eng::ClipName& c) {
    if (!isSet(c)) return;
    if (eng::AudioSource* main = mainSource()) main->playOneShot(c);
}

void SM::praise(const std::vector<eng::ClipName>& clips) {
    // This must come before the draw, since there is no valid index below zero clips.
    if (clips.empty()) return;  // nothing to draw from: silence
    // The index runs from 0 to size - 1, so three clips give 0, 1 or 2. If the drawn entry is not
    // set, once() stays silent and no other is drawn.
    once(clips[static_cast<size_t>(eng::drawBelow(engine().random(), static_cast<int>(clips.size())))]);
}

void SM::loop(const eng::ClipName& c) {
    // The stop comes before the check, so asking for an unset clip still ends the running loop: a
    // new activity never goes on with the sound of the last one.
    StopInGameLoop();
    if (!isSet(c) || !inGameLoopAudioSource) return;
    // The clip must be in place before play(). Asking for the same loop again stops it and plays
    // it anew.
    inGameLoopAudioSource->clip = c;
    inGameLoopAudioSource->play();
}

void SM::music(const eng::ClipName& c) {
    // Unlike loop(), an unset clip changes nothing here, and the current music goes on.
    if (!isSet(c)) return;
    if (eng::AudioSource* main = mainSource()) main->setClip(c);
}

void SM::PlayButtonClickSound() { once(buttonClickSound); }
void SM::PlayDoorClickSound() { once(doorClickSound); }
void SM::playMagicalSound() { once(magicalSound); }
void SM::PlayCameraSound() { once(cameraSound); }
void SM::PlayTrashSound() { once(trashSound); }
void SM::PlayLevelCompleteSound() { once(levelSuccessSound); }
void SM::playdecorationSound() { once(decorationSound); }
// This cue and PlayAwsomeSound() hold lists of clips and so draw one at random; the other cues
// have a single clip.
void SM::PlayWelldoneSound() { praise(welldoneSound); }
void SM::PlayAwsomeSound() { praise(awsomeSound); }
void SM::PlayYummSound() { once(yummSound); }
void SM::PlayDeliciousSound() { once(DeliciousSound); }
void SM::PlaycoolSound() { once(coolSound); }
void SM::PlayamazingSound() { once(amazingSound); }
void SM::PlayGoodJobSound() { once(GoodJobSound); }
void SM::PlaynowForTheCreamSound() { once(nowForTheCreamSound); }
void SM::PlayoohSound() { once(oohSound); }
void SM::PlayLevelFailedSound() { once(levelFailedSound); }
void SM::PlayPopUpSound() { once(popUpSound); }
void SM::PlayIAPSucessSound() { once(iapSuccessSound); }
void SM::PlayDailyBonusSound() { once(dailyBonusSound); }

// The five activity sounds share one source, so starting one replaces another. Whoever starts one
// must also call StopInGameLoop() when the activity ends, as BakingScene does for the microwave.
void SM::PlayPouringSound() { loop(PouringSound); }
void SM::PlayMixtureSound() { loop(mixtureSound); }
void SM::PlayEggBreakingSound() { loop(eggBreakingSound); }
void SM::PlayMicroWaveSound() { loop(microwaveSound); }
void SM::PlayCreamApplySound() { loop(creamApplySound); }

void SM::StopInGameLoop() {
    // Harmless to call with no loop running or no loop source set, which lets loop() call it each
    // time without asking first.
    if (inGameLoopAudioSource && inGameLoopAudioSource->isPlaying()) inGameLoopAudioSource->stop();
}

// The three music calls change the clip on the main source, and its mute stays as it was: music
// chosen while muted is heard once PlayUnMuteSound() is called.
void SM::PlayMenuBackgroundSound() { music(menuBGSound); }
void SM::PlayBackgroundSound() { music(gameBGSound); }
void SM::PlayEndGameSound() { music(endGameBGSound); }

void SM::PlayMuteSound() {
    // The flag and the source's mute are changed together, here and in PlayUnMuteSound(); start()
    // sets the mute from the flag, so a flag left behind would undo the change there. A loop on
    // the second source is not muted by this.
    isSound = false;
    if (eng::AudioSource* main = mainSource()) main->setMute(true);
}

void SM::PlayUnMuteSound() {
    isSound = true;
    if (eng::AudioSource* main = mainSource()) main->setMute(false);
}

// This is separate from `isSound`: with the main source muted, clearing the pause brings back the
// loops but leaves music and cues muted.
void SM::SetSoundPaused(bool paused) { engine().audio().setSilenced(paused); }

void SM::validate(eng::SceneCheck& check) const {
    if (!mainSource())
        check.error(*this, "", "needs an audio source on its own object for the music and cues");
    // The chain compares the two sources only when the loop source is set; otherwise two missing
    // sources would also be reported as the same one.
    if (!inGameLoopAudioSource)
        check.error(*this, "inGameLoopAudioSource", "refers to no audio source");
    else if (inGameLoopAudioSource.get() == mainSource())
        // Sharing it would let an activity sound replace the music, and mute the loops with it.
        check.error(*this, "inGameLoopAudioSource", "must be a second audio source, not the music's own");
}
