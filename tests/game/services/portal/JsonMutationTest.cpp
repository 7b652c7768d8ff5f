// Seeded random mutations of the portal's answers. Whatever a mutated text holds, decoding gives a
// record or a reason, never a crash (the sanitizers watch every run), and a record that decodes
// goes out and comes back as the same record.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/services/portal/Achievement.h"
#include "game/services/portal/Authentication.h"
#include "game/services/portal/BridgeCallback.h"
#include "game/services/portal/ChatMessage.h"
#include "game/services/portal/JsonHelper.h"
#include "game/services/portal/User.h"
#include "game/services/portal/Version.h"

namespace game::OrvekMiravoGame {
namespace {

// One valid text for each shape: a sign-in, a version, an achievement, a list of users, and an
// event whose data is itself JSON text. The version is written as two adjacent literals that join
// into one element; a comma between them would turn it into two broken seeds.
const std::vector<std::string> kSeeds = {
    R"({"user":{"uid":"testuid2", "nickname":"testnickname2","profileUrl":"p://2"}})",
    R"({"isForce":false,"curVersionCode":12,"curVersion":"1.2",)"
    R"("newVersionCode":13,"newVersion":"1.3","marketUrl":"m"})",
    R"({"title":"Ten","desc":"A ten","iconUrl":"i://10","curStep":2,"curProgress":40})",
    R"({"items":[{"uid":"testuid1","nickname":"testnickname1"}, {"uid":"testuid2","nickname":"testnickname2"}]})",
    R"({"cmd":3,"data":"{\"userId\":\"u\",\"roomName\":\"r\",\"applicationId\":\"a\"}"})",
};

// Pieces that push a decoder to its edges: numbers past every field, broken UTF-8, stray structure.
const std::vector<std::string> kPieces = {
    "1e400", "9223372036854775808", "-2147483649", "2147483648", "1.5", "-0", "1e2", "\xff", "\xc3", "\xed\xa0\x80",
    "\\ud800", "\\u0000", "null", "true", "[", "]", "{", "}", "\"", ",", ":", "\"items\"", "\"user\"", "\"cmd\"",
    "[[[[[[[[[[[[[[[[", "{\"items\":[", "\"curStep\":",
};

// Applies one to four random edits to its own copy of the text, so the seeds stay intact.
std::string Mutate(std::string text, std::mt19937& rng) {
  // The lower bound of 1 avoids a modulo by zero once earlier edits have emptied the text; pick(0)
  // is then 0.
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % std::max<size_t>(n, 1)); };
  int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    // The position may equal the length, which insert, erase and resize all accept.
    size_t at = pick(text.size() + 1);
    switch (pick(5)) {
      case 0:
        if (!text.empty()) text[pick(text.size())] = static_cast<char>(rng());
        break;
      // Removes at most 7 characters; erase stops at the end of the text by itself.
      case 1: text.erase(at, pick(8)); break;
      case 2: text.insert(at, kPieces[pick(kPieces.size())]); break;
      case 3: text.insert(at, text.substr(pick(text.size()), pick(16))); break;
      default: text.resize(at); break;
    }
  }
  return text;
}

struct Tally {
  int decoded = 0;
  int refused = 0;
};

// Compares encodings, not the input, because encoding normalises: 1e2 goes out as 100 and unknown
// keys vanish. The function returns void because the ASSERT macros leave it with a plain return.
template <class T>
void Check(const std::string& text, Tally& tally) {
  std::string error;
  std::optional<T> value = JsonHelper::Decode<T>(text, error);
  if (!value) {
    ASSERT_FALSE(error.empty()) << text;
    ++tally.refused;
    return;
  }
  ++tally.decoded;
  std::string once = JsonHelper::Encode(*value);
  std::optional<T> again = JsonHelper::Decode<T>(once, error);
  ASSERT_TRUE(again) << once << ": " << error;
  ASSERT_EQ(JsonHelper::Encode(*again), once);
}

void CheckList(const std::string& text, Tally& tally) {
  std::string error;
  std::optional<std::vector<User>> list = JsonHelper::FromJson<User>(text, error);
  if (!list) {
    ASSERT_FALSE(error.empty()) << text;
    ++tally.refused;
    return;
  }
  ++tally.decoded;
  std::string once = JsonHelper::ToJson(*list);
  // An empty optional from the second decode also differs from the filled list, so this one
  // comparison covers both refusal and changed data.
  ASSERT_EQ(JsonHelper::FromJson<User>(once, error), list) << once;
}

TEST(PortalJsonMutations, DecodeToARecordOrAReasonAndRoundTrip) {
  // The fixed seed repeats the same sequence on each run, so a failing text can be reproduced.
  std::mt19937 rng(20261224);
  Tally tally;
  for (int i = 0; i < 4000; ++i) {
    std::string text = Mutate(kSeeds[rng() % kSeeds.size()], rng);
    SCOPED_TRACE(text);
    Check<Version>(text, tally);
    Check<Achievement>(text, tally);
    Check<Authentication>(text, tally);
    Check<BridgeCallback>(text, tally);
    Check<ChatMessage::Invite>(text, tally);
    CheckList(text, tally);
    // A failed ASSERT leaves only the helper it stands in, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
  // Both ways out were taken, or the mutations tested less than they seem to.
  EXPECT_GT(tally.decoded, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(PortalJsonMutations, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // The brackets balance, so this is valid JSON, and the reason expected below concerns the first
  // item's type, not the syntax.
  std::string deep = "{\"items\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::string error;
  EXPECT_EQ(JsonHelper::FromJson<User>(deep, error), std::nullopt);
  EXPECT_NE(error.find("items[0]: expected an object, found array"), std::string::npos) << error;
}

}  // namespace
}  // namespace game::OrvekMiravoGame
