/*
 * Checks the text form of the cleared-stage flags: one round trip through Serialize and
 * Deserialize, and a list of texts that Deserialize must refuse. The flags belong to the world, so
 * UserData objects made on the same world read and write the same four.
 */
#include "game/persistence/UserDataSaveAdapter.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace game {
namespace {

using Stages = UserData::ClearStages;

struct UserDataSaveAdapterTest : ::testing::Test {
  engine::World world;
  UserData data{world};
};

TEST_F(UserDataSaveAdapterTest, WritesTheFourFlagsAsOneArrayAndReadsThemBackIntoTheWorld) {
  data.SetClearStage({true, false, false, true});
  const std::string text = UserDataSaveAdapter::Serialize(data);
  EXPECT_EQ(text, R"({"isClearStage":[true,false,false,true]})");

  // Cleared first, so the true flags seen below can come only from the text. They are read through
  // data although loaded was filled, since both share the world.
  data.SetClearStage({false, false, false, false});
  UserData loaded(world);
  ASSERT_TRUE(UserDataSaveAdapter::Deserialize(text, loaded));
  EXPECT_EQ(data.GetClearStage(), (Stages{true, false, false, true}));
}

TEST_F(UserDataSaveAdapterTest, TextThatIsNotTheRecordInstallsNothing) {
  data.SetClearStage({false, true, false, false});
  // The flags set above differ from the values in these texts, so even a partly installed record
  // would show.
  for (const char* text : {"", "not json", "[true,true,true,true]", R"({"isClearStage":[true,true,true]})",
                           R"({"isClearStage":[true,true,true,true,true]})", R"({"isClearStage":[1,1,1,1]})",
                           R"({"isClearStage":"true"})", R"({"cleared":[true,true,true,true]})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(UserDataSaveAdapter::Deserialize(text, data));
    EXPECT_EQ(data.GetClearStage(), (Stages{false, true, false, false}));
  }
}

}  // namespace
}  // namespace game
