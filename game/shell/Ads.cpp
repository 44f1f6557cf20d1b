// Stand-in for the ad manager's interstitial call: a weak definition that the ads code
// replaces with its own.
#include "game/shell/Ads.h"

__attribute__((weak)) void showInterstitial() {}
