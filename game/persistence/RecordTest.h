#pragma once
// The client of the win/lose records on the record server. It uploads a match result and
// downloads a player's record by name, and keeps the last record it received, whichever player
// it belonged to. One instance for the whole run, kept across scene loads; `Instance()` makes it
// on an object "Record" when there is none.
//
// The requests are routines for the caller to start, so that they end with the caller's scene:
//   StartCoroutine(RecordTest::Instance().Download(name, [](bool ok) { ... }));
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/web/WebForm.h"
#include "engine/web/WebRequest.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

class RecordTest : public engine::Component {
 public:
  static RecordTest& Instance();

  // Of the record last received.
  std::string win;
  std::string lose;
  std::string dis;
  std::string gameTitle = "Archery";

  void Awake() override;

  // `Func` hears whether a record came back; on true the fields hold it already.
  engine::Routine Upload(std::string nickName, std::string info, std::function<void(bool)> Func);
  engine::Routine Download(std::string nickName, std::function<void(bool)> Func);
  // The same requests, only logged; the upload keeps nothing of the reply.
  engine::Routine Upload(std::string nickName, std::string info);
  engine::Routine Download(std::string nickName);

  const std::string& GetWin() const { return win; }
  const std::string& GetLose() const { return lose; }
  const std::string& GetDis() const { return dis; }

  // A form post to the record server of the build, at `path` under its base address, carrying the
  // build's write key when it has one. Sent at once; the leaderboard posts through here too.
  static std::shared_ptr<engine::WebRequest> PostToServer(engine::World& world, std::string_view path,
                                                          engine::WebForm form);
  // The record server's replies keep empty fields: "a▒▒b" is three.
  static std::vector<std::string> SplitReply(const std::string& reply, std::string_view separator);

 private:
  struct Record {
    std::string name, win, lose, dis;
  };
  static engine::Handle<RecordTest>& instance() { return RegisteredInstance<RecordTest>(); }

  std::shared_ptr<engine::WebRequest> SendUpload(const std::string& nickName, const std::string& info);
  std::shared_ptr<engine::WebRequest> SendDownload(const std::string& nickName);
  static std::optional<Record> Received(const engine::WebRequest& request);
  static std::string Describe(const Record& record);
  void Store(const Record& record);
};

}  // namespace game
