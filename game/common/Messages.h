// The upward messages the game's components send to their panels. Their names are part of
// the game's contract: each is received by the operation of the same name. A message is
// declared here together with the operation that receives it: the scene check refuses a
// declared message that no registered class receives.
#pragma once

#include "engine/Message.h"

namespace msg {

inline const eng::Message ActiveNextITem{"ActiveNextITem"};  // a mixing tool to the mixing table
inline const eng::Message BakedItem{"BakedItem"};            // the oven clock to the oven panel
inline const eng::Message ActiveButton1{"ActiveButton1"};    // the first tray to the oven panel
inline const eng::Message GenerateTableCupsAgain{"GenerateTableCupsAgain"};  // a placed cup to the cup tray

}  // namespace msg
