#pragma once
// The single-play progress: which of the first four stages have been cleared. The flags are
// class-wide (one set per world); a UserData object is only a way to reach them, so every
// UserData of a world reads and writes the same flags, and a load replaces them all. They are
// kept in "UserData.txt" through the save store, which encrypts it with the build's password.
//
// The lobby and the bow rack read them when they start:
//   UserData data = UserData::LoadUserData();
//   if (data.GetClearStage(0)) ...   // stage 1 and bows 1 and 2 are open
#include <array>
#include <cstdint>

#include "engine/core/World.h"

namespace game {

class UserData {
 public:
  static constexpr int32_t kStageCount = 4;  // stage 4, the last, unlocks nothing and is never recorded
  static constexpr const char* kFileName = "UserData.txt";
  using ClearStages = std::array<bool, kStageCount>;

  // A view of the current world's flags.
  UserData();
  explicit UserData(engine::World& world);

  // Replaces the flags with the saved ones when there is a save; otherwise (a first start, or a
  // save that proved unusable and was moved aside) the flags stay as they are.
  static UserData LoadUserData();
  static UserData LoadUserData(engine::World& world);
  // Marks the stage cleared (-1 marks nothing) and saves all four flags.
  // Stretches the save key ahead, off the frames, so that saving a won stage does not stall one.
  static void PrepareSaveKey(engine::World& world);
  static void SaveUserData(int32_t clearStageNum);
  static void SaveUserData(engine::World& world, int32_t clearStageNum);

  // A stage outside 0 to 3 reads as not cleared and cannot be set.
  bool GetClearStage(int32_t stage) const;
  void SetClearStage(int32_t stage, bool isClear);
  ClearStages GetClearStage() const;
  void SetClearStage(const ClearStages& m_isClearStage);

 private:
  struct IsClearStageSlot : engine::ClassWideField<ClearStages> {};
  ClearStages& isClearStage() const;
  static bool Recorded(int32_t stage) { return stage >= 0 && stage < kStageCount; }

  engine::World* world_;
};

}  // namespace game
