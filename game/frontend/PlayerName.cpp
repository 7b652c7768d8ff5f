/*
 * Puts an arrived name on its label and stores it with a received flag under that player's number,
 * skipping whichever target is missing.
 */
#include "game/frontend/PlayerName.h"

#include "game/frontend/GameDataCtrl.h"

namespace game {

void ReceivePlayerName(const std::string& name, bool isMasterPlayer, const engine::Handle<engine::Text>& label) {
  if (label) label->setText(name);
  if (GameDataCtrl* data = GameDataCtrl::instance().get()) {
    (isMasterPlayer ? data->name_P1 : data->name_P2) = name;
    (isMasterPlayer ? data->isReceipt_P1 : data->isReceipt_P2) = true;
  }
}

}  // namespace game
