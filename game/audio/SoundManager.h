// The game's one audio component: music and one-shot cues on its own source, one activity
// loop at a time on the loop source, praise cues drawn at random, mute.
#pragma once

#include <vector>

#include "engine/Audio.h"
#include "engine/Ref.h"
#include "game/common/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
    ENG_COMPONENT(SoundManager)
public:
    eng::Ref<eng::AudioSource> inGameLoopAudioSource;
    bool isMultipleSounds = false;
    bool isSound = true;
    std::vector<eng::ClipName> welldoneSound;
    std::vector<eng::ClipName> awsomeSound;
    eng::ClipName buttonClickSound, trashSound, doorClickSound, cameraSound, levelFailedSound,
        levelSuccessSound, popUpSound, iapSuccessSound, dailyBonusSound, magicalSound, amazingSound,
        coolSound, decorationSound, DeliciousSound, GoodJobSound, nowForTheCreamSound, oohSound, yummSound;
    eng::ClipName creamApplySound, microwaveSound, PouringSound, mixtureSound, eggBreakingSound;
    eng::ClipName menuBGSound, gameBGSound, endGameBGSound;

    // One-shot cues on the main source.
    void PlayButtonClickSound();
    void PlayDoorClickSound();
    void playMagicalSound();
    void PlayCameraSound();
    void PlayTrashSound();
    void PlayLevelCompleteSound();
    void playdecorationSound();
    void PlayWelldoneSound();
    void PlayAwsomeSound();
    void PlayYummSound();
    void PlayDeliciousSound();
    void PlaycoolSound();
    void PlayamazingSound();
    void PlayGoodJobSound();
    void PlaynowForTheCreamSound();
    void PlayoohSound();
    void PlayLevelFailedSound();
    void PlayPopUpSound();
    void PlayIAPSucessSound();
    void PlayDailyBonusSound();

    // Activity sounds on the loop source.
    void PlayPouringSound();
    void PlayMixtureSound();
    void PlayEggBreakingSound();
    void PlayMicroWaveSound();
    void PlayCreamApplySound();
    void StopInGameLoop();

    // Music and mute on the main source.
    void PlayMenuBackgroundSound();
    void PlayBackgroundSound();
    void PlayEndGameSound();
    void PlayMuteSound();
    void PlayUnMuteSound();
    // The button bar's sound switch: silences the whole game (music, cues, loops, the shine)
    // while `paused`, and gives it back when cleared. Leaves `isSound` and the main source's
    // own mute to PlayMuteSound and PlayUnMuteSound.
    void SetSoundPaused(bool paused);

    void awake() override;
    void start() override;
    void validate(eng::SceneCheck& check) const override;

    // The audio source on the sound manager's own object (null for a bare instance).
    eng::AudioSource* mainSource() const;

private:
    bool isSet(const eng::ClipName& c) const;
    void once(const eng::ClipName& c);
    void praise(const std::vector<eng::ClipName>& clips);
    void loop(const eng::ClipName& c);
    void music(const eng::ClipName& c);
};
