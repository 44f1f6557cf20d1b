// The shell's interstitial call, running the hook of the current run.
#include "game/shell/Ads.h"

#include "engine/PerContext.h"

namespace {
struct InterstitialHook {
    std::function<void()> run;
};
}  // namespace

void showInterstitial() {
    if (InterstitialHook* h = eng::PerContext<InterstitialHook>::here(); h && h->run) h->run();
}

void setInterstitialHook(std::function<void()> hook) {
    if (InterstitialHook* h = eng::PerContext<InterstitialHook>::here()) h->run = std::move(hook);
}
