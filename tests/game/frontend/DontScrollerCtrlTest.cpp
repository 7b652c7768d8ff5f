/*
 * Wires a scroll list, its holder and the lobby's sound manager together in one world, then calls
 * the holder's two methods by name, as a scene's event binding would. The effects are read from
 * the list's scroll flags and from the audio system's play log.
 */
#include "game/frontend/DontScrollerCtrl.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"
#include "game/frontend/SoundManager_Lobby.h"

namespace game {
namespace {

TEST(HeldList, ThePointerOnTheListStopsItsVerticalScrollWithAFocusSoundAndLeavingFreesIt) {
  engine::World world;
  engine::World::Scope scope(world);
  engine::GameObject& sounds = world.CreateObject("SoundManager_Lobby");
  auto& source = sounds.AddComponent<engine::AudioSource>();
  // Keeps the source silent at start, so the play log holds the focus sound and nothing else.
  source.setPlayOnAwake(false);
  auto& lobby = sounds.AddComponent<SoundManager_Lobby>();
  lobby.audioSource_Button = &source;
  lobby.audioClip_Focus = engine::AudioClip::Create("Focus", 0.1f);
  engine::GameObject& board = world.CreateObject("RankingBoard");
  auto& list = board.AddComponent<engine::ScrollRect>();
  auto& holder = board.AddComponent<DontScrollerCtrl>();
  holder.scrollRect = &list;
  world.Step(0.02f);

  holder.CallByName("DontScroller");
  EXPECT_FALSE(list.vertical());
  ASSERT_EQ(world.Service<engine::AudioSystem>().playLog().size(), 1u);
  EXPECT_EQ(world.Service<engine::AudioSystem>().playLog()[0].clip, "Focus");
  // Horizontal scrolling is checked after the release too, since the hold is meant to touch the
  // vertical axis alone.
  holder.CallByName("DoScroller");
  EXPECT_TRUE(list.vertical());
  EXPECT_TRUE(list.horizontal());
}

}  // namespace
}  // namespace game
