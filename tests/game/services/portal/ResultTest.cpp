/*
 * Pins the exact texts that Result and the records print, and the code, message and data that
 * Success and Error set. The table test formats each value while its rows are built and then
 * compares plain strings, which lets results of different types share one table.
 */
#include "game/services/portal/Result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/portal/Achievement.h"
#include "game/services/portal/Authentication.h"
#include "game/services/portal/JsonHelper.h"
#include "game/services/portal/User.h"
#include "game/services/portal/Version.h"

namespace game::OrvekMiravoGame {
namespace {

// Throws on a bad sample, so the test ends with the decoder's reason and not with a puzzling text
// mismatch against a default record.
template <class T>
T Decoded(const char* json) {
  std::string error;
  std::optional<T> value = JsonHelper::Decode<T>(json, error);
  if (!value) throw std::runtime_error(error);
  return *value;
}

TEST(PortalResult, TextForms) {
  using Users = std::vector<User>;
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // Missing data and an empty list print differently: nullopt gives "null", while an empty vector
  // leaves nothing after "data: ". Flags print as True or False with a capital. The version code
  // 9000000000 does not fit in 32 bits, so a narrowed field would show up here. The row with -7
  // uses the constructor directly, to show that a code without a named constant also prints as
  // FAIL.
  const std::vector<Case> cases = {
      {"no data", Result<Version>::Success(std::nullopt).ToString(), "Result [SUCCESS data: null]"},
      {"nothing to carry", Result<std::monostate>::Success(std::nullopt).ToString(), "Result [SUCCESS data: null]"},
      {"an empty list", Result<Users>::Success(Users{}).ToString(), "Result [SUCCESS data: ]"},
      {"one user", Result<Users>::Success(Users{User("u1", "Ann")}).ToString(),
       "Result [SUCCESS data: User [uid:u1, nickname:Ann]]"},
      {"two users", Result<Users>::Success(Users{User("u1", "Ann"), User("u2", "Bo")}).ToString(),
       "Result [SUCCESS data: User [uid:u1, nickname:Ann], User [uid:u2, nickname:Bo]]"},
      {"not signed in", Result<Users>::Error(Constants::ERROR_NOT_AUTHENTICATE, "sign in first").ToString(),
       "Result [FAIL code: 1001, errorMessage: sign in first]"},
      {"a code of the plug-in's own", Result<Version>(-7, "", std::nullopt).ToString(),
       "Result [FAIL code: -7, errorMessage: ]"},
      {"a version of default values", Result<Version>::Success(Version()).ToString(),
       "Result [SUCCESS data: Version [IsForce: False, CurrentVersionCode: 0, CurrentVersion: , NewVersionCode: 0, "
       "NewVersion: , MarketUrl: ]]"},
      {"a version", Decoded<Version>(R"({"isForce":true,"curVersionCode":9000000000,"curVersion":"1.2",
                                         "newVersionCode":3,"newVersion":"1.3","marketUrl":"store://a"})")
                        .ToString(),
       "Version [IsForce: True, CurrentVersionCode: 9000000000, CurrentVersion: 1.2, NewVersionCode: 3, "
       "NewVersion: 1.3, MarketUrl: store://a]"},
      {"an achievement", Decoded<Achievement>(R"({"title":"Ten","desc":"A ten","iconUrl":"i://10","curStep":2,
                                                 "curProgress":40})")
                             .ToString(),
       "Achievement [title: Ten, description: A ten, icon url: i://10, current step: 2, current progress: 40]"},
      {"a sign-in", Result<Authentication>::Success(Authentication()).ToString(),
       "Result [SUCCESS data: OrvekMiravoGame.Authentication]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(PortalResult, SuccessAndErrorMakeTheirCodesAndData) {
  auto ok = Result<std::vector<User>>::Success(std::vector<User>{User("u1", "Ann")});
  EXPECT_TRUE(ok.IsSuccess());
  EXPECT_EQ(ok.errorMessage, "");
  // Stops the test before the optional is dereferenced.
  ASSERT_TRUE(ok.data);
  EXPECT_EQ(ok.data->at(0).NickName(), "Ann");
  auto failed = Result<std::vector<User>>::Error(Constants::ERROR_SERVICE_IS_UNAVAILABLE, "down");
  EXPECT_FALSE(failed.IsSuccess());
  // The number is written out, so renumbering the constant fails here.
  EXPECT_EQ(failed.code, 1002);
  // A failure carries no list at all, which keeps it distinct from a success with an empty list.
  EXPECT_EQ(failed.data, std::nullopt);
}

}  // namespace
}  // namespace game::OrvekMiravoGame
