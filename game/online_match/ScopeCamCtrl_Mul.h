#pragma once
// The scope camera of an online bow: the same slow turn toward its pick-up as single play's.
#include "game/match/ScopeCamCtrl.h"

namespace game {

class ScopeCamCtrl_Mul : public ScopeCamCtrl {};

}  // namespace game
