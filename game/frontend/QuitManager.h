#pragma once
// A marker some scenes carry; it does nothing.
#include "engine/core/Component.h"

namespace game {

class QuitManager : public engine::Component {};

}  // namespace game
