#pragma once
// Whose turn it is in the online match. Player 1 made the room and is its master.

namespace game {

enum class E_Player { player_1 = 1, player_2 = 2 };

inline E_Player OtherPlayer(E_Player p) { return p == E_Player::player_1 ? E_Player::player_2 : E_Player::player_1; }

}  // namespace game
