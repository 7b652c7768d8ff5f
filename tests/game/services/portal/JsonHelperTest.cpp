/*
 * Checks how JSON text becomes portal records and how records become text again. Decode and
 * FromJson return an empty optional and fill the caller's error string when a text does not fit.
 * Single records are objects with fixed keys, while lists travel inside an object under "items".
 * The tests go from good texts through defaults and number limits to refused shapes, then to
 * encoding and the round trip.
 */
#include "game/services/portal/JsonHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/portal/Achievement.h"
#include "game/services/portal/Authentication.h"
#include "game/services/portal/BridgeCallback.h"
#include "game/services/portal/ChatMessage.h"
#include "game/services/portal/User.h"
#include "game/services/portal/UserStatusMessage.h"
#include "game/services/portal/Version.h"

namespace game::OrvekMiravoGame {
namespace {

// Decodes a text that is expected to be good. A failure is recorded with its reason and a default
// T is returned, so the calling test carries on instead of reading an empty optional.
template <class T>
T Decoded(std::string_view json) {
  std::string error;
  std::optional<T> value = JsonHelper::Decode<T>(json, error);
  EXPECT_TRUE(value) << error;
  return value.value_or(T{});
}

TEST(PortalJson, EveryRecordReadsItsOwnKeys) {
  User user = Decoded<User>(R"({"uid":"u7","nickname":"Ann","profileUrl":"p://7","status":3})");
  EXPECT_EQ(user.UserId(), "u7");
  EXPECT_EQ(user.NickName(), "Ann");
  EXPECT_EQ(user.ProfileImageUrl(), "p://7");
  EXPECT_EQ(user.Status(), 0) << "the status is never read from JSON";

  EXPECT_EQ(Decoded<Authentication>(R"({"user":{"uid":"u7","nickname":"Ann"}})").User(), User("u7", "Ann"));

  // Version codes must survive at both ends of 64 bits. A detour through double would break this:
  // 9223372036854775807 would round up to 9223372036854775808.
  Version v = Decoded<Version>(R"({"isForce":true,"curVersionCode":-9223372036854775808,"curVersion":"1.2",
                                   "newVersionCode":9223372036854775807,"newVersion":"1.3","marketUrl":"m"})");
  EXPECT_TRUE(v.IsForce());
  EXPECT_EQ(v.CurrentVersionCode(), INT64_MIN);
  EXPECT_EQ(v.NewVersionCode(), INT64_MAX);
  EXPECT_EQ(v.CurrentVersion(), "1.2");
  EXPECT_EQ(v.NewVersion(), "1.3");
  EXPECT_EQ(v.MarketUrl(), "m");

  // Steps and progress are 32-bit, and both limits are still accepted; one further, such as
  // 2147483648, is refused in the test of wrong shapes.
  Achievement a = Decoded<Achievement>(R"({"title":"T","desc":"D","iconUrl":"I","curStep":2147483647,
                                          "curProgress":-2147483648})");
  EXPECT_EQ(a.Title(), "T");
  EXPECT_EQ(a.Description(), "D");
  EXPECT_EQ(a.IconUrl(), "I");
  EXPECT_EQ(a.CurrentStep(), INT32_MAX);
  EXPECT_EQ(a.CurrentProgress(), INT32_MIN);

  BridgeCallback event = Decoded<BridgeCallback>(R"({"cmd":2,"data":"bye"})");
  EXPECT_EQ(event.Command(), BridgeCallback::COMMAND_DISCONNECT);
  EXPECT_EQ(event.Data(), "bye");
  EXPECT_EQ(Decoded<UserStatusMessage>(R"({"appId":"com.x"})").ApplicationId(), "com.x");
}

TEST(PortalJson, MissingKeysNullsAndWholeFloatsGiveDefaultsAndValues) {
  // A null counts as a missing key, and a key the record does not know is skipped whatever it
  // holds.
  User user = Decoded<User>(R"({"uid":null,"extra":[1,2]})");
  EXPECT_EQ(user, User());
  EXPECT_EQ(Decoded<Authentication>("{}").User(), User());
  // Numbers written as floats are accepted when their value is whole: 3.0 gives 3 and 1e2 gives
  // 100, whereas 1.5 is refused.
  Achievement a = Decoded<Achievement>(R"({"curStep":3.0,"curProgress":1e2})");
  EXPECT_EQ(a.CurrentStep(), 3);
  EXPECT_EQ(a.CurrentProgress(), 100);
  std::string error;
  // A missing or null "items" is an empty list and not a failure, so the optional is filled in
  // both cases.
  EXPECT_EQ(JsonHelper::FromJson<User>("{}", error), std::vector<User>{});
  EXPECT_EQ(JsonHelper::FromJson<User>(R"({"items":null})", error), std::vector<User>{});
}

// Why `json` does not decode as a T, or "" when it does.
template <class T>
std::string WhyNot(const std::string& json) {
  std::string error;
  // The newline keeps the reasons apart when the caller joins several of them; a successful decode
  // adds nothing.
  return JsonHelper::Decode<T>(json, error) ? std::string() : error + "\n";
}

// Every fault names where it is and what was there; nothing decodes half-way. Each text is tried
// as every record that has the key it gets wrong.
TEST(PortalJson, TextsOfTheWrongShapeGiveNothingAndTheReason) {
  struct Case {
    const char* name;
    std::string json;
    const char* reason;
  };
  // The integer rows sit one past a limit: 2147483648 is INT32_MAX + 1, -2147483649 is INT32_MIN -
  // 1, and 9223372036854775808 is INT64_MAX + 1. A reason needs to be only a part of the full
  // message.
  const std::vector<Case> cases = {
      {"not JSON", "{uid:", "parse error"},
      {"cut short", R"({"uid":"u)", "parse error"},
      {"empty", "", "parse error"},
      {"a list at the top", R"([{"uid":"u"}])", "the text: expected an object, found array"},
      {"a bare text", R"("u")", "expected an object, found string"},
      {"a number for a text", R"({"title":7})", "\"title\": expected a text, found 7"},
      {"a text for a number", R"({"curStep":"7"})", "\"curStep\": expected a whole number"},
      {"a text for a flag", R"({"isForce":"true"})", "\"isForce\": expected true or false, found string"},
      {"past int", R"({"curStep":2147483648})", "found 2147483648"},
      {"below int", R"({"curProgress":-2147483649})", "found -2147483649"},
      {"past long", R"({"curVersionCode":9223372036854775808})", "expected a whole number of at most 64 bits"},
      {"far past long", R"({"newVersionCode":1e300})", "found 1e+300"},
      {"a fraction", R"({"curStep":1.5})", "found 1.5"},
      {"beyond any double", R"({"curStep":1e400})", "number overflow"},
      {"invalid UTF-8", "{\"title\":\"\xff\xfe\"}", "ill-formed UTF-8"},
      {"a lone surrogate", R"({"title":"\ud800"})", "surrogate"},
      {"a nested text for a record", R"({"user":"u7"})", "user: expected an object, found string"},
      {"a nested fault", R"({"user":{"nickname":false}})", "\"user.nickname\": expected a text, found boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One of the three records giving the expected reason is enough, since a record without the
    // faulty key may well accept the text.
    std::string reasons = WhyNot<Version>(c.json) + WhyNot<Achievement>(c.json) + WhyNot<Authentication>(c.json);
    EXPECT_NE(reasons.find(c.reason), std::string::npos) << reasons;
  }
}

TEST(PortalJson, ListsOfTheWrongShapeGiveNothingAndTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Case is spelled out in each element because a braced list in a range-based for needs elements
  // of one deducible type. Positions count from 0, so items[1] is the second item, and one bad
  // item refuses the whole list, good first item included.
  for (const Case& c : {Case{R"({"items":{"uid":"u"}})", "\"items\": expected a list, found object"},
                        Case{R"({"items":[{"uid":"u"},7]})", "items[1]: expected an object, found number"},
                        Case{R"({"items":[{"uid":"u"},null]})", "items[1]: expected an object, found null"},
                        Case{R"({"items":[{},{"uid":[]}]})", "\"items[1].uid\": expected a text, found array"},
                        Case{R"([])", "expected an object, found array"}}) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_EQ(JsonHelper::FromJson<User>(c.json, error), std::nullopt);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(PortalJson, ListsAndRecordsGoOutWithTheirKeysAndComeBack) {
  std::vector<User> users{User("u1", "Ann"), User("u2", "Bo")};
  // The whole text is compared, so key order counts: keys come out alphabetically, not in
  // constructor order. An empty profileUrl is written out and not left away.
  std::string json = JsonHelper::ToJson(users);
  EXPECT_EQ(
      json,
      R"({"items":[{"nickname":"Ann","profileUrl":"","uid":"u1"},{"nickname":"Bo","profileUrl":"","uid":"u2"}]})");
  std::string error;
  EXPECT_EQ(JsonHelper::FromJson<User>(json, error), users);
  EXPECT_EQ(JsonHelper::ToJson(std::vector<User>{}), R"({"items":[]})");
  // A text that is not UTF-8 cannot go into JSON as it is; it goes as U+FFFD instead of failing.
  EXPECT_EQ(JsonHelper::Encode(User("u\xff", "Ann")),
            "{\"nickname\":\"Ann\",\"profileUrl\":\"\",\"uid\":\"u\xEF\xBF\xBD\"}");
}

TEST(PortalJson, AnInvitationTravelsAsTheJsonTextOfItsRecord) {
  // The quotes in the room name test the nesting: they are escaped once inside Data, and again
  // when the message itself is encoded further down.
  ChatMessage message = ChatMessage::CreateInviteChatMessage("u7", "room \"1\"", "com.x");
  EXPECT_EQ(message.Command(), ChatMessage::COMMAND_INVITE_USER);
  EXPECT_EQ(message.Data(), R"({"applicationId":"com.x","roomName":"room \"1\"","userId":"u7"})");
  ChatMessage::Invite invite = Decoded<ChatMessage::Invite>(message.Data());
  EXPECT_EQ(invite.UserId(), "u7");
  EXPECT_EQ(invite.RoomName(), "room \"1\"");
  EXPECT_EQ(invite.ApplicationId(), "com.x");
  // Decoding the message must undo only the outer layer, leaving Data as the same JSON text as
  // before.
  ChatMessage back = Decoded<ChatMessage>(JsonHelper::Encode(message));
  EXPECT_EQ(back.Data(), message.Data());
  EXPECT_EQ(UserStatusMessage::CreateUserStatusMessage("com.x").ApplicationId(), "com.x");
}

}  // namespace
}  // namespace game::OrvekMiravoGame
