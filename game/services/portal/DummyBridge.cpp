/*
 * Answers portal requests with canned results. Each asynchronous operation builds its Result at
 * once, from a default value, no data or a fixed JSON text run through the ordinary decoder, and
 * gives it to Answer. Answer posts the callback to the world's main-thread queue, so the caller
 * never hears back inside its own call.
 */
#include "game/services/portal/DummyBridge.h"

#include <time.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/services/portal/JsonHelper.h"

namespace game::OrvekMiravoGame {

namespace {

// Decodes to a User equal to the second one in kFriends: same uid and nickname, and neither text
// gives a profileUrl.
constexpr const char* kSignedInUser = "{\"user\":{\"uid\":\"testuid2\", \"nickname\":\"testnickname2\"}}";
constexpr const char* kFriends =
    "{\"items\":[{\"uid\":\"testuid1\",\"nickname\":\"testnickname1\"}, "
    "{\"uid\":\"testuid2\",\"nickname\":\"testnickname2\"}, {\"uid\":\"testuid3\",\"nickname\":\"testnickname3\"}]}";

// From the Unix epoch back to 0001-01-01, the origin of the portal's clock.
constexpr int64_t kYearOneToUnixEpochMs = 62135596800000;

template <class T>
Result<T> Decoded(std::optional<T> data, const std::string& error) {
  // An empty optional means decoding failed, and `error` then holds the decoder's reason.
  return data ? Result<T>::Success(std::move(data)) : Result<T>::Error(Constants::ERROR_UNKNOWN, error);
}

}  // namespace

template <class T>
void DummyBridge::Answer(const char* operation, ResultAction<T> action, Result<T> result) {
  // Without a callback nothing is queued.
  if (!action) return;
  world().Service<engine::MainThreadQueue>().Post(
      std::string("DummyBridge.") + operation,
      [self = engine::Handle<Bridge>(this), operation, action = std::move(action), result = std::move(result)] {
        // The bridge may be gone by the time the queue runs. The handle is tested first because
        // destroyPending needs a live object. The lambda keeps `operation` as a bare pointer, so
        // callers must pass a string that outlives the queue, as the literals here do.
        if (!self || self->destroyPending()) {
          engine::Log::Warningf("{}: the answer came after the bridge was destroyed; dropped", operation);
          return;
        }
        action(result);
      });
}

void DummyBridge::CheckVersion(ResultAction<Version> action) {
  // A default Version is not forced and has both codes at 0, so it announces nothing newer.
  Answer("CheckVersion", std::move(action), Result<Version>::Success(Version()));
}

void DummyBridge::Authenticate(ResultAction<Authentication> action) {
  std::string error;
  auto authentication = JsonHelper::Decode<Authentication>(kSignedInUser, error);
  Answer("Authenticate", std::move(action), Decoded(std::move(authentication), error));
}

void DummyBridge::ReportAchievement(const std::string&, int32_t, ResultAction<Achievement> action) {
  // Success without data: a callback must check `data` even when IsSuccess is true.
  Answer("ReportAchievement", std::move(action), Result<Achievement>::Success(std::nullopt));
}

void DummyBridge::SendStatistics(const std::string&, const std::string&, ResultAction<std::monostate> action) {
  Answer("SendStatistics", std::move(action), Result<std::monostate>::Success(std::nullopt));
}

void DummyBridge::GetFriends(ResultAction<std::vector<User>> action) {
  std::string error;
  auto friends = JsonHelper::FromJson<User>(kFriends, error);
  Answer("GetFriends", std::move(action), Decoded(std::move(friends), error));
}

std::string DummyBridge::GetApplicationId() { return world().Service<engine::Device>().identifier(); }

int64_t DummyBridge::GetServerTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  tm local{};
  localtime_r(&seconds, &local);
  int64_t unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // tm_gmtoff is the zone's offset from UTC in seconds, daylight saving included. At the Unix
  // epoch in a zone one hour ahead the sum is 0 + 3600000 + 62135596800000 = 62135600400000.
  return unixMs + static_cast<int64_t>(local.tm_gmtoff) * 1000 + kYearOneToUnixEpochMs;
}

}  // namespace game::OrvekMiravoGame
