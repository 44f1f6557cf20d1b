// The privacy question asked before any ad: agree or disagree to personalised ads, and a link
// to the privacy policy. Answering stores the choice and brings the ad manager to life.
#pragma once

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Component.h"
#include "engine/PerContext.h"
#include "engine/Ref.h"

class GDPRManager : public eng::Component {
    ENG_COMPONENT(GDPRManager)
public:
    eng::Ref<eng::BoxCollider> playbtn;
    eng::Ref<eng::Object> parent_obj;
    static inline eng::ContextRef<GDPRManager> instance;  // the current run's
    std::string privacyPolicyLink;
    eng::Ref<eng::Object> PrivacyMenu;
    eng::Ref<eng::Object> AdManagerObject;

    // The cached one, else the first in the scene (cached), else none.
    static GDPRManager* Instance();

    void EnablePrivacyMenu();
    void DisablePrivacyMenu();
    void agreetoPrivacy();
    void disagreetoPrivacy();
    void OpenLink();
    void interstitial_show();

    void awake() override;
    void start() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr float kInterstitialDelay = 0.5f;
};
