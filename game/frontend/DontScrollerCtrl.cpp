/*
 * Switches a list's vertical scrolling off and on again through two methods registered by name,
 * which work as a pair.
 */
#include "game/frontend/DontScrollerCtrl.h"

#include "engine/ui/ScrollRect.h"
#include "game/frontend/SoundManager_Lobby.h"

namespace game {

const engine::MethodTable& DontScrollerCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("DontScroller", &DontScrollerCtrl::DontScroller)
                                               .Add("DoScroller", &DontScrollerCtrl::DoScroller);
  return table;
}

void DontScrollerCtrl::DontScroller() {
  if (scrollRect) scrollRect->setVertical(false);
  // The focus sound doesn't depend on the list, so it is asked for even when no scrollRect is set.
  SoundManager_Lobby::GetInstance().ButtonFocus();
}

void DontScrollerCtrl::DoScroller() {
  if (scrollRect) scrollRect->setVertical(true);
}

}  // namespace game
