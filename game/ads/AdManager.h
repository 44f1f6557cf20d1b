// The game's one link to the advertising service: a banner at the bottom, interstitials at
// fixed moments of the play, and a rewarded video that unlocks a locked item. Every request
// asks for non-personalised ads unless the player agreed to the privacy question.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/PerContext.h"
#include "engine/Ref.h"
#include "platform/AdService.h"

class AdManager : public eng::Component {
    ENG_COMPONENT(AdManager)
public:
    // Set when the ad manager is created; reads as none before and once it is gone. The
    // current run's (engine/Context.h).
    static inline eng::ContextRef<AdManager> Instance;
    std::string adAndroidBannerId;
    std::string adAndroidInterstitiolId;
    std::string adAndroidrewardedId;
    std::shared_ptr<plat::BannerAd> bannerView;
    std::shared_ptr<plat::InterstitialAd> interstitial;
    plat::RewardedVideoAd* rewardBasedVideo = nullptr;
    eng::Ref<eng::Object> CallerObj;
    int32_t CallerObjid = 0;

    void ShowInterstitiol();
    void ShowRewardedVedio(eng::Object* Obj, int a);
    void removeAds();

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RewardBasedVideo_OnAdRewarded(plat::RewardedVideoAd* sender, const plat::AdReward& e);

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeftApplication();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    // A request with the consent stored at this moment.
    plat::AdRequest newRequest() const;
    // Points the notices of one ad at the diagnostic handlers (`loaded` only for the banner).
    void attachHandlers(plat::AdNotices& notices, bool withLoaded);
    plat::AdService* service() const;
};
