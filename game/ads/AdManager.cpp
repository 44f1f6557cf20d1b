// The ad manager: start-up loads, requests carrying the consent, interstitial and rewarded
// video showing, the reward's unlock, and the diagnostic notices.
#include "game/ads/AdManager.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "game/ads/AdsContext.h"
#include "game/ads/RewardedUnlock.h"

// Runs the game's ads from launch to reward. awake settles the unit identifiers, then start brings
// up the service, asks for a banner and an interstitial, and hooks up and loads the rewarded
// video. Requests go through newRequest, which reads the consent afresh. A rewarded showing leaves
// its item and number in CallerObj and CallerObjid, where the reward callback picks them up to
// unlock the item. The service's other notices only end in the log.
ENG_REGISTER(AdManager, eng::Component) {
    r.field("adAndroidBannerId", &AdManager::adAndroidBannerId);
    r.field("adAndroidInterstitiolId", &AdManager::adAndroidInterstitiolId);
    r.field("adAndroidrewardedId", &AdManager::adAndroidrewardedId);
    r.field("CallerObj", &AdManager::CallerObj);
    r.field("CallerObjid", &AdManager::CallerObjid);
    r.op("ShowInterstitiol", &AdManager::ShowInterstitiol);
    r.op("ShowRewardedVedio", &AdManager::ShowRewardedVedio);
    r.op("removeAds", &AdManager::removeAds);
    r.op("RequestBanner", &AdManager::RequestBanner);
    r.op("RequestInterstitial", &AdManager::RequestInterstitial);
    r.op("RequestRewardBasedVideo", &AdManager::RequestRewardBasedVideo);
    r.op("HandleOnAdLoaded", &AdManager::HandleOnAdLoaded);
    r.op("HandleOnAdOpened", &AdManager::HandleOnAdOpened);
    r.op("HandleOnAdClosed", &AdManager::HandleOnAdClosed);
    r.op("HandleOnAdLeftApplication", &AdManager::HandleOnAdLeftApplication);
}

plat::AdService* AdManager::service() const { return adsContext().service; }

void AdManager::awake() {
    Instance = this;
    // The unit identifiers are build configuration; the scene may leave them empty.
    const AdsConfig& cfg = adsContext().config;
    // An identifier already set on the component wins; the configuration fills only an empty one.
    // This has to be settled before start sends the first requests.
    if (adAndroidBannerId.empty()) adAndroidBannerId = cfg.bannerUnitId;
    if (adAndroidInterstitiolId.empty()) adAndroidInterstitiolId = cfg.interstitialUnitId;
    if (adAndroidrewardedId.empty()) adAndroidrewardedId = cfg.rewardedUnitId;
}

void AdManager::onDestroy() {
    // A manager created later has taken Instance over in its own awake, so the older one going
    // away must not clear it.
    if (Instance.get() == this) Instance.reset();
}

void AdManager::start() {
    plat::AdService* ads = service();
    // Without a service the three ad pointers stay null, and the request and show methods check
    // for that and do nothing.
    if (!ads) {
        engine().log().error("AdManager: there is no advertising service; no ads are shown");
        return;
    }
    ads->initialize(adsContext().config.applicationId);
    rewardBasedVideo = &ads->rewardedVideo();
    RequestBanner();
    RequestInterstitial();
    // The service can call back after this component is gone. The callbacks therefore hold a Ref,
    // which then reads as none, and not a bare this.
    eng::Ref<AdManager> self(this);
    plat::RewardedVideoAd* video = rewardBasedVideo;
    rewardBasedVideo->rewarded = [self, video](const plat::AdReward& e) {
        if (AdManager* m = self.get()) m->RewardBasedVideo_OnAdRewarded(video, e);
    };
    // The rewarded video is one object of the service, loaded again and again, so its handlers are
    // attached once, before the first load. Banner and interstitial are new objects at each
    // request and get theirs each time.
    attachHandlers(rewardBasedVideo->notices, false);
    RequestRewardBasedVideo();
}

plat::AdRequest AdManager::newRequest() const {
    plat::AdRequestBuilder builder;
    // Only a stored 1 counts as consent. A missing setting reads as 0, so a player who has not
    // answered yet gets npa=1 as well.
    if (engine().settings().getInt("agreedprivacy", 0) != 1) builder.addExtra("npa", "1");
    return builder.build();
}

void AdManager::attachHandlers(plat::AdNotices& notices, bool withLoaded) {
    eng::Ref<AdManager> self(this);
    // Without withLoaded the loaded notice is left untouched: HandleOnAdLoaded logs "banner",
    // which would be wrong for the other ads.
    if (withLoaded)
        notices.loaded = [self] {
            if (self) self->HandleOnAdLoaded();
        };
    notices.failedToLoad = [self](const std::string& message) {
        if (self) self->HandleOnAdFailedToLoad(message);
    };
    notices.opened = [self] {
        if (self) self->HandleOnAdOpened();
    };
    notices.closed = [self] {
        if (self) self->HandleOnAdClosed();
    };
    notices.leftApplication = [self] {
        if (self) self->HandleOnAdLeftApplication();
    };
}

void AdManager::RequestBanner() {
    plat::AdService* ads = service();
    if (!ads) return;
    bannerView =
        ads->createBanner(adAndroidBannerId, plat::AdSize::standardBanner(), plat::AdPosition::Bottom);
    if (!bannerView) return;
    attachHandlers(bannerView->notices, true);
    bannerView->load(newRequest());
}

void AdManager::RequestInterstitial() {
    plat::AdService* ads = service();
    if (!ads) return;
    // Each request replaces the interstitial with a fresh object and gives up this manager's share
    // of the previous one.
    interstitial = ads->createInterstitial(adAndroidInterstitiolId);
    if (!interstitial) return;
    attachHandlers(interstitial->notices, false);
    interstitial->load(newRequest());
}

void AdManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->load(newRequest(), adAndroidrewardedId);
}

void AdManager::ShowInterstitiol() {
    // A call that comes before loading has finished is dropped, not kept for later.
    if (!interstitial || !interstitial->isLoaded()) return;
    interstitial->show();
    // The next one loads while this one is on screen.
    RequestInterstitial();
}

void AdManager::ShowRewardedVedio(eng::Object* Obj, int a) {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        CallerObjid = a;
        CallerObj = Obj;
        engine().log().info("rewarded vedio Called");
    }
    // Reached even when no video was ready, so a failed attempt to show one also asks for the
    // next.
    RequestRewardBasedVideo();
}

void AdManager::RewardBasedVideo_OnAdRewarded(plat::RewardedVideoAd* /*sender*/,
                                              const plat::AdReward& /*e*/) {
    eng::Object* item = CallerObj.get();
    if (!item) return;  // the item went away while the video played
    // Nothing is stored unless the unlock succeeded, so the saved key never claims an item that
    // unlock refused.
    if (!RewardedUnlock::unlock(*item, CallerObjid)) return;
    eng::Settings& settings = engine().settings();
    settings.setInt(RewardedUnlock::unlockKey(*item), 1);
    settings.flush();  // paid for with a video: not to be lost if the game goes down
}

void AdManager::removeAds() {
    if (!bannerView) return;
    // Takes down the banner only; interstitials and rewarded videos carry on.
    bannerView->hide();
    bannerView->destroy();
}

void AdManager::HandleOnAdLoaded() { engine().log().info("banner"); }

void AdManager::HandleOnAdFailedToLoad(const std::string& message) {
    engine().log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdManager::HandleOnAdOpened() { engine().log().info("HandleAdOpened event received"); }
void AdManager::HandleOnAdClosed() { engine().log().info("HandleAdClosed event received"); }
void AdManager::HandleOnAdLeftApplication() { engine().log().info("HandleAdLeftApplication event received"); }
