#pragma once
// A stand-in for the headset platform's account service. The platform answers a request for the
// user's record some time later and keeps the answer; scene code then reads the stored text
// (JSON such as {"ret_code":"0000","data":{"username":...,"avatar":...}}). A test plays the
// platform: it sets the record the account holds and how long an answer takes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {

class AccountService final : public WorldService {
 public:
  // A request in flight; routines may co_await it.
  class Request final : public AsyncOperation {
   public:
    bool isDone() const override { return done_; }

   private:
    friend class AccountService;
    bool done_ = false;
    int64_t dueFrame_ = 0;
    int64_t dueNanos_ = 0;  // unscaled: a pause menu's time scale does not slow the platform
  };

  explicit AccountService(World& world) : world_(world) {}

  std::shared_ptr<Request> RequestUserRecord();
  // The record from the last answered request; "" before any.
  const std::string& StoredRecordText() const { return stored_; }
  // Forgets the stored record, so that a read after a new login sees only the new answer.
  void ClearStoredRecord() { stored_.clear(); }
  void Login() { ++logins_; }

  // The account SDK's shared user record, which its sign-in messages fill (as text, as they came).
  struct UserRecord {
    std::string isSuccess;
    std::string msg;
    std::string userInfo;
  };
  UserRecord& userRecord() { return userRecord_; }
  // The SDK's own "authCallback", handed an activity result; the desktop only keeps them.
  void AuthCallback(std::string activity) { authCallbacks_.push_back(std::move(activity)); }
  const std::vector<std::string>& authCallbacks() const { return authCallbacks_; }

  // The platform's side. The record is read when the answer comes, not when it is asked for.
  void SetRecord(std::string text) { record_ = std::move(text); }
  // The answer comes at the start of the frame this many frames after the request; 0 answers at once.
  void SetResponseDelayFrames(int frames);
  // The answer comes at the start of the first frame at least this long (unscaled) after the request.
  void SetResponseDelaySeconds(float seconds);
  int loginCount() const { return logins_; }
  int requestCount() const { return requests_; }

  void BeginFrame() override;

 private:
  void Answer(Request& request);

  World& world_;
  std::string record_;
  std::string stored_;
  int delayFrames_ = 1;
  int64_t delayNanos_ = 0;
  bool delayInSeconds_ = false;
  std::vector<std::shared_ptr<Request>> pending_;
  int logins_ = 0;
  int requests_ = 0;
  UserRecord userRecord_;
  std::vector<std::string> authCallbacks_;
};

}  // namespace engine
