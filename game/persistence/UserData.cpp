/*
 * Reads, changes and saves the clear flags of one world. The object holds just a pointer to that
 * world, and access goes through isClearStage() to the shared array, so a change made through one
 * object shows in the others at once. SetClearStage changes memory alone; SaveUserData is what
 * writes the flags to disk.
 */
#include "game/persistence/UserData.h"

#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "game/persistence/UserDataSaveAdapter.h"

namespace game {

UserData::UserData() : UserData(engine::World::Current()) {}

UserData::UserData(engine::World& world) : world_(&world) {}

UserData::ClearStages& UserData::isClearStage() const { return world_->ClassWide<IsClearStageSlot>(); }

UserData UserData::LoadUserData() { return LoadUserData(engine::World::Current()); }

UserData UserData::LoadUserData(engine::World& world) {
  // The store makes the record it loads into with the current world, so that one must be ours.
  engine::World::Scope scope(world);
  engine::SaveStore& store = world.Service<engine::SaveStore>();
  if (!store.Exists(kFileName)) return UserData(world);
  // An unusable file has been moved aside and logged by the store; the flags are left alone.
  engine::LoadResult<UserData> loaded = store.Load<UserData, UserDataSaveAdapter>(kFileName);
  // On success the adapter has already installed the saved flags in the world; the returned object
  // carries only the pointer to it.
  return loaded.loaded() ? loaded.value : UserData(world);
}

void UserData::PrepareSaveKey(engine::World& world) { world.Service<engine::SaveStore>().PrepareKey(kFileName); }

void UserData::SaveUserData(int32_t clearStageNum) { SaveUserData(engine::World::Current(), clearStageNum); }

void UserData::SaveUserData(engine::World& world, int32_t clearStageNum) {
  // Starts from the world's present flags, so earlier clears are saved again: with only stage 0
  // cleared, a call with 1 writes true, true, false, false. A call with -1 writes them unchanged,
  // and 4 or -2 is refused below.
  UserData data(world);
  if (clearStageNum != -1) {
    if (!Recorded(clearStageNum)) {
      engine::Log::Warningf("UserData: stage {} is not one that is recorded (0 to {}); nothing is saved",
                            clearStageNum, kStageCount - 1);
      return;
    }
    data.SetClearStage(clearStageNum, true);
  }
  world.Service<engine::SaveStore>().Save<UserData, UserDataSaveAdapter>(kFileName, data);
}

bool UserData::GetClearStage(int32_t stage) const {
  // The range test comes first, because a negative stage cast to size_t would be a huge index.
  return Recorded(stage) && isClearStage()[static_cast<size_t>(stage)];
}

void UserData::SetClearStage(int32_t stage, bool isClear) {
  if (Recorded(stage)) isClearStage()[static_cast<size_t>(stage)] = isClear;
}

UserData::ClearStages UserData::GetClearStage() const { return isClearStage(); }

void UserData::SetClearStage(const ClearStages& m_isClearStage) { isClearStage() = m_isClearStage; }

}  // namespace game
