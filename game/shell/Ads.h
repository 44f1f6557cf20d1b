// The one call the shell makes into the ad manager: ask for an interstitial. The ads area
// installs what the call runs when the game boots (installAdHooks, game/ads/AdsContext.h);
// until then, and in a run without ads, the call does nothing.
#pragma once

#include <functional>

void showInterstitial();

// Sets what showInterstitial runs in the current run (empty: nothing).
void setInterstitialHook(std::function<void()> hook);
