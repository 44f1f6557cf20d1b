// The privacy question: shown until answered (a disagreement asks again at the next launch),
// the answer stored at once, then the ads started and one interstitial tried half a second on.
#include "game/ads/GDPRManager.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdsContext.h"
#include "platform/WebLinks.h"

// Decides at the start of the scene, from the stored "agreedprivacy" number, whether to put up the
// privacy question or go straight to activating the ad manager's object. Both answers are stored
// and then take the same path through DisablePrivacyMenu(), which activates that object and
// schedules the interstitial. A start with a stored agreement schedules none. The policy link
// comes from the scene or the run's ads context, which also supplies the service that opens it.
ENG_REGISTER(GDPRManager, eng::Component) {
    r.field("playbtn", &GDPRManager::playbtn);
    r.field("parent_obj", &GDPRManager::parent_obj);
    r.field("privacyPolicyLink", &GDPRManager::privacyPolicyLink);
    r.field("PrivacyMenu", &GDPRManager::PrivacyMenu);
    r.field("AdManagerObject", &GDPRManager::AdManagerObject);
    r.op("EnablePrivacyMenu", &GDPRManager::EnablePrivacyMenu);
    r.op("DisablePrivacyMenu", &GDPRManager::DisablePrivacyMenu);
    r.op("agreetoPrivacy", &GDPRManager::agreetoPrivacy);
    r.op("disagreetoPrivacy", &GDPRManager::disagreetoPrivacy);
    r.op("OpenLink", &GDPRManager::OpenLink);
    r.op("interstitial_show", &GDPRManager::interstitial_show);
}

namespace {
// A reference left unset is passed over here and in setTouchable(), so the menu's other steps
// still run; validate() reports it.
void setShown(const eng::Ref<eng::Object>& o, bool on) {
    if (o) o->setActive(on);
}
void setTouchable(const eng::Ref<eng::BoxCollider>& c, bool on) {
    if (c) c->setEnabled(on);
}
void storeAnswer(eng::Engine& engine, int answer) {
    engine.settings().setInt("agreedprivacy", answer);
    // Flushed at once, so the answer does not wait for a later save that an abrupt end of the app
    // could prevent.
    engine.settings().flush();
}
}  // namespace

GDPRManager* GDPRManager::Instance() {
    if (GDPRManager* known = instance.get()) return known;
    // There is no scene to search without a current run, so the caller gets null and must allow
    // for it.
    if (!eng::hasCurrent()) return nullptr;
    instance = eng::current().scene().findObjectOfType<GDPRManager>();
    return instance.get();
}

void GDPRManager::awake() {
    // The address is configuration of the build; the scene may leave it empty.
    if (privacyPolicyLink.empty()) privacyPolicyLink = adsContext().config.privacyPolicyLink;
}

void GDPRManager::start() {
    // Never answered and disagreed both read as 0, so they lead to the same question.
    if (engine().settings().getInt("agreedprivacy", 0) == 0) {
        EnablePrivacyMenu();
        return;
    }
    setShown(AdManagerObject, true);
    setShown(PrivacyMenu, false);
    setShown(parent_obj, false);
    setTouchable(playbtn, false);
}

void GDPRManager::EnablePrivacyMenu() {
    setShown(PrivacyMenu, true);
    setShown(parent_obj, true);
}

void GDPRManager::DisablePrivacyMenu() {
    setShown(AdManagerObject, true);
    // The call comes half a second later and looks the ad manager up then, after its object has
    // been activated above.
    invoke(&GDPRManager::interstitial_show, kInterstitialDelay);
    setShown(PrivacyMenu, false);
    setTouchable(playbtn, true);
}

void GDPRManager::agreetoPrivacy() {
    storeAnswer(engine(), 1);
    DisablePrivacyMenu();
}

void GDPRManager::disagreetoPrivacy() {
    storeAnswer(engine(), 0);
    DisablePrivacyMenu();
}

void GDPRManager::OpenLink() {
    // Null until an AdsRuntime has filled the context, and again after that runtime is destroyed.
    plat::WebLinks* links = adsContext().links;
    if (!links) {
        engine().log().warning("No web browser to open the privacy policy with");
        return;
    }
    std::string error;
    if (!links->open(privacyPolicyLink, error))
        engine().log().warning("Cannot open the privacy policy '" + privacyPolicyLink + "': " + error);
}

void GDPRManager::interstitial_show() {
    // With no ad manager present when the delay ends, the interstitial is dropped without a
    // message or another try.
    if (AdManager* ads = AdManager::Instance.get()) ads->ShowInterstitiol();
}

void GDPRManager::validate(eng::SceneCheck& check) const {
    if (!playbtn) check.error(*this, "playbtn", "refers to no box collider");
    if (!parent_obj) check.error(*this, "parent_obj", "refers to no object");
    if (!PrivacyMenu) check.error(*this, "PrivacyMenu", "refers to no object");
    // The component is looked for only once the object is known to exist, so a missing object
    // gives one error rather than two.
    if (!AdManagerObject)
        check.error(*this, "AdManagerObject", "refers to no object");
    else if (!AdManagerObject->getComponent<AdManager>())
        check.error(*this, "AdManagerObject", "'" + AdManagerObject->name + "' carries no AdManager");
}
