/*
 * Checks that WireCodec reads back what it writes, refuses frames that break the format or its
 * limits, and withstands random damage. Samples supplies the messages for both the round trip and
 * the mutations, and EveryKind supplies one value of each kind for the call arguments. The
 * mutation test also feeds every damaged frame to a live service, so the message handlers are
 * exercised along with the decoder.
 */
#include "servers/room/WireCodec.h"

#include <gtest/gtest.h>

#include <random>

#include "servers/room/Limits.h"
#include "tests/servers/room/ServiceHarness.h"

namespace room::test {
namespace {

// Holds one value for each of the eleven alternatives of Value, including non-ASCII text and an
// empty string inside a list. A new alternative has to be added here too.
std::vector<Value> EveryKind() {
  return {true, int32_t{-7}, 2.5f, std::string("플레이어 찾는중"), engine::Vector2{1, 2}, engine::Vector3{1.6f, 1.6f, 0},
          engine::Quaternion{0, 1, 0, 0}, std::vector<int32_t>{1, 2}, std::vector<float>{0.5f},
          std::vector<std::string>{"a", ""}, std::vector<uint8_t>{0, 255, 7}};
}

// One frame of each kind a client or the service sends, as seeds for the mutation test.
std::vector<Message> Samples() {
  // A message kind left out here is neither round-tripped nor used as a starting point for
  // mutations.
  return {Hello{"archery-local-app", "Kim"},
          AskRegion{"kr"},
          JoinLobby{"com.Corvane.Test"},
          CreateRoom{"", RoomOptions{2, true, true, false, {{"stage", int32_t{3}}}}},
          Instantiate{"Prefab/Player_Mul1", 1001, 3, {-1.6f, 1.6f, 0}, {0, 0, 0, 1}},
          Rpc{5, "P1ScoreUp", Target::AllBuffered, {int32_t{10}, int32_t{0}, 0.25f}},
          Stream{3, {12.0f, 3.0f, 17.0f}},
          JoinedRoom{"room-1", 2, 1, {}, {{1, "Kim"}, {2, "Lee"}}},
          RpcFrom{1, 5, "Check_Nickname", EveryKind()},
          JoinFailed{Op::JoinRandom, 32760, "No match found"}};
}

TEST(WireCodec, EveryValueKindAndMessageComesBackAsItWent) {
  static_assert(std::variant_size_v<Value> == 11, "a new value kind needs a wire test");
  for (const Message& m : Samples()) {
    SCOPED_TRACE(OpName(OpOf(m)));
    Decoded d = WireCodec::Decode(WireCodec::Encode(m));
    ASSERT_TRUE(d.message) << d.error;
    // Comparing encoded bytes covers all message types in the same way, without comparing their
    // fields one by one.
    EXPECT_EQ(WireCodec::Encode(*d.message), WireCodec::Encode(m));
  }
  Decoded call = WireCodec::Decode(WireCodec::Encode(RpcFrom{1, 5, "X", EveryKind()}));
  // The values are compared directly as well, since equal bytes alone do not show that they
  // decoded to what went in.
  EXPECT_EQ(std::get<RpcFrom>(*call.message).args, EveryKind());
}

TEST(WireCodec, RefusesAnyFrameThatIsNotExactlyOneMessage) {
  std::vector<uint8_t> good = WireCodec::Encode(Rpc{5, "StartGame", Target::All, {true}});
  // Changes a fresh copy of the good frame, so each row carries just its own damage.
  auto with = [&](auto change) {
    std::vector<uint8_t> f = good;
    change(f);
    return f;
  };
  // The frame ends with its only argument, a kind byte followed by the bool's byte. Counting from
  // the end keeps these positions right whatever the length of the method name.
  const size_t valueKind = good.size() - 2, boolByte = good.size() - 1;
  struct Case {
    const char* what;
    std::vector<uint8_t> frame;
    const char* expect;
  };
  // Encode does not enforce the limits, which is why it can build the oversized text and list. The
  // last row expects the size complaint although its second byte is also wrong, so the size must
  // be checked before the magic.
  const Case cases[] = {
      {"empty", {}, "not a room-protocol frame"},
      {"wrong magic", with([](auto& f) { f[0] = 'X'; }), "not a room-protocol frame"},
      {"another version", with([](auto& f) { f[2] = kProtocolVersion + 1; }), "protocol version"},
      {"unknown kind", with([](auto& f) { f[3] = 200; }), "unknown message kind"},
      {"cut short", with([](auto& f) { f.pop_back(); }), "ends early"},
      {"trailing bytes", with([](auto& f) { f.push_back(0); }), "after the end"},
      {"a bool of 2", with([&](auto& f) { f[boolByte] = 2; }), "a bool of 2"},
      {"unknown value kind", with([&](auto& f) { f[valueKind] = 99; }), "unknown kind 99"},
      {"text not UTF-8", WireCodec::Encode(Hello{"\xC3\x28", ""}), "not UTF-8"},
      {"overlong UTF-8", WireCodec::Encode(Hello{"\xC0\xAF", ""}), "not UTF-8"},
      {"text past the limit", WireCodec::Encode(Hello{std::string(kMaxStringBytes + 1, 'a'), ""}), "a text of"},
      {"list past the limit", WireCodec::Encode(Stream{3, {std::vector<uint8_t>(kMaxListItems + 1, 0)}}), "a list of"},
      {"frame past the limit", std::vector<uint8_t>(kMaxMessageBytes + 1, 'A'), "a frame of"},
  };
  for (const Case& c : cases) {
    Decoded d = WireCodec::Decode(c.frame);
    EXPECT_FALSE(d.message) << c.what;
    EXPECT_NE(d.error.find(c.expect), std::string::npos) << c.what << ": " << d.error;
  }
}

// The same decoder the fuzzing target drives, here with a fixed seed so it runs in every build:
// mutated frames must be refused or read back consistently, and never hurt the service.
TEST(WireCodec, SeededMutationsAreRefusedOrReadConsistentlyAndNeverHurtTheService) {
  // A given seed always yields the same number sequence, so a failing round can be run again.
  std::mt19937 random(20261224);
  std::vector<std::vector<uint8_t>> seeds;
  for (const Message& m : Samples()) seeds.push_back(WireCodec::Encode(m));
  ServiceHarness h;
  h.Meet({1, 2});
  int decoded = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> f = seeds[random() % seeds.size()];
    // One to four edits per frame, applied on top of each other.
    for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
      switch (random() % 4) {
        case 0: if (!f.empty()) f[random() % f.size()] = static_cast<uint8_t>(random()); break;
        // The new length is always shorter and may be 0, which is why the edits that take a
        // remainder by the size check it first.
        case 1: if (!f.empty()) f.resize(random() % f.size()); break;
        case 2: f.insert(f.begin() + static_cast<long>(random() % (f.size() + 1)), static_cast<uint8_t>(random())); break;
        // Leaves the four header bytes alone, so that more damaged frames get past the header
        // checks and into the body.
        case 3: if (f.size() > 4) f[4 + random() % (f.size() - 4)] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
      }
    }
    Decoded d = WireCodec::Decode(f);
    if (d.message) {
      ++decoded;
      // The second decoding is compared with the first rather than with the damaged frame:
      // whatever was accepted has to survive another trip unchanged.
      Decoded again = WireCodec::Decode(WireCodec::Encode(*d.message));
      ASSERT_TRUE(again.message) << again.error;
      ASSERT_EQ(WireCodec::Encode(*again.message), WireCodec::Encode(*d.message));
    }
    // Peer 2 has no need to stay: re-seat it whenever the service drops it.
    h.service.Received(2, f);
    // erase returns how many entries it removed, so this both detects the drop and clears the mark
    // for the next one.
    if (h.link.dropped.erase(2)) {
      h.Connect(2);
      h.Say(2, JoinRoom{"match"});
    }
  }
  EXPECT_GT(decoded, 100) << "the mutations should also reach the message handlers";
  const Room* match = h.service.FindRoom("match");
  // Peer 1 sends nothing during the rounds and keeps the room alive while peer 2 comes and goes.
  // The count below shows that repeated rejoining did not overfill it.
  ASSERT_NE(match, nullptr);
  EXPECT_LE(match->playerCount(), match->options().maxPlayers);
}

}  // namespace
}  // namespace room::test
