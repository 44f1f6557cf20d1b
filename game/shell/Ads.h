// The one call the shell makes into the ad manager: ask for an interstitial. The ads code
// supplies it; until it is linked in, the call does nothing.
#pragma once

void showInterstitial();
