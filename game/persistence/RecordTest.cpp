/*
 * Posts forms to the record server and splits the replies into a player's name, wins, losses and
 * forced exits. Upload and Download run as coroutines of whoever starts them: each sends its form,
 * waits for the request, lets Received check the reply and, in three of the four overloads, keeps
 * the counts through Store. PostToServer and SplitReply also serve the leaderboard. Instance
 * creates the object on first use, and Awake keeps it across scene changes.
 */
#include "game/persistence/RecordTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/web/WebRequests.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

namespace {

constexpr std::string_view kUpdatePath = "/LeaderBoard/RecordUpdate.php";
constexpr std::string_view kReadPath = "/LeaderBoard/RecordRead.php";
constexpr std::string_view kFieldSeparator = "\xE2\x96\x92";  // ▒

}  // namespace

RecordTest& RecordTest::Instance() {
  if (RecordTest* live = instance().get()) return *live;
  RecordTest& made = engine::World::Current().CreateObject("Record").AddComponent<RecordTest>();
  // While a scene is being built its Awake waits for the build to end; it is the instance already.
  if (!instance()) instance() = &made;
  return made;
}

void RecordTest::Awake() {
  // Only the component that RegisterFirst accepts goes on to survive scene changes.
  if (!RegisterFirst(instance(), *this)) return;
  world().DontDestroyOnLoad(gameObject());
}

std::shared_ptr<engine::WebRequest> RecordTest::PostToServer(engine::World& world, std::string_view path,
                                                             engine::WebForm form) {
  const engine::BuildSettings& settings = world.Service<engine::BuildConfig>().settings;
  // The paths begin with a slash, so trailing ones are stripped from this copy of the setting to
  // avoid a double slash in the joined URL.
  std::string base = settings.recordServerUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  auto request = engine::WebRequest::Post(base + std::string(path), std::move(form));
  if (!settings.recordServerWriteKey.empty()) request->SetRequestHeader("X-Archery-Key", settings.recordServerWriteKey);
  return world.Service<engine::WebRequests>().Send(request);
}

// The result is one longer than the number of separators, and empty parts are kept: "a▒b▒" gives
// "a", "b" and "", while an empty reply gives one empty string. Callers can therefore read element
// 0 without a size check.
std::vector<std::string> RecordTest::SplitReply(const std::string& reply, std::string_view separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = reply.find(separator, from)) != std::string::npos; from = at + separator.size())
    parts.push_back(reply.substr(from, at - from));
  parts.push_back(reply.substr(from));
  return parts;
}

std::shared_ptr<engine::WebRequest> RecordTest::SendUpload(const std::string& nickName, const std::string& info) {
  engine::WebForm form;
  form.AddField("Game", gameTitle);
  form.AddField("Name", nickName);
  form.AddField("Info", info);
  return PostToServer(world(), kUpdatePath, std::move(form));
}

std::shared_ptr<engine::WebRequest> RecordTest::SendDownload(const std::string& nickName) {
  engine::WebForm form;
  form.AddField("Game", gameTitle);
  form.AddField("Name", nickName);
  return PostToServer(world(), kReadPath, std::move(form));
}

// The routines are run by their caller, so this component may be gone when a reply comes.
engine::Routine RecordTest::Upload(std::string nickName, std::string info, std::function<void(bool)> Func) {
  // The handle is tested after the wait, before any member is touched; when the component is gone,
  // Func isn't called at all.
  engine::Handle<RecordTest> self(this);
  auto request = SendUpload(nickName, info);
  co_await request;
  if (!self) co_return;
  const std::optional<Record> record = Received(*request);
  // Stored before Func runs, because DbData's callback reads the wins and losses back through
  // GetWin and GetLose. A failed request still calls Func, with false.
  if (record) Store(*record);
  if (Func) Func(record.has_value());
}

engine::Routine RecordTest::Download(std::string nickName, std::function<void(bool)> Func) {
  engine::Handle<RecordTest> self(this);
  auto request = SendDownload(nickName);
  co_await request;
  if (!self) co_return;
  const std::optional<Record> record = Received(*request);
  if (record) {
    Store(*record);
    engine::Log::Info(Describe(*record));
  }
  if (Func) Func(record.has_value());
}

// Logs the returned record without storing it, so win, lose and dis keep their earlier values.
engine::Routine RecordTest::Upload(std::string nickName, std::string info) {
  auto request = SendUpload(nickName, info);
  co_await request;
  if (const std::optional<Record> record = Received(*request)) {
    engine::Log::Info("Form upload complete!");
    engine::Log::Info(Describe(*record));
  }
}

engine::Routine RecordTest::Download(std::string nickName) {
  engine::Handle<RecordTest> self(this);
  auto request = SendDownload(nickName);
  co_await request;
  if (!self) co_return;
  if (const std::optional<Record> record = Received(*request)) {
    engine::Log::Info("Form download complete!");
    engine::Log::Info(Describe(*record));
    Store(*record);
  }
}

// A transport failure, an HTTP error status, or a reply short of its four fields (an error page
// that slipped through) all leave the last record as it was.
std::optional<RecordTest::Record> RecordTest::Received(const engine::WebRequest& request) {
  if (request.result() != engine::WebResult::Success) {
    engine::Log::Error(request.error());
    return std::nullopt;
  }
  const std::vector<std::string> fields = SplitReply(request.text(), kFieldSeparator);
  // Fewer than four would make the indexing below run past the end; further fields are ignored.
  if (fields.size() < 4) {
    engine::Log::Errorf("기록 응답에 이름, 승, 패, 강제종료가 없습니다: \"{}\"", request.text());
    return std::nullopt;
  }
  return Record{fields[0], fields[1], fields[2], fields[3]};
}

std::string RecordTest::Describe(const Record& record) {
  return "닉네임 - " + record.name + ", 승리 - " + record.win + " 회, 패배 - " + record.lose + " 회, 강제종료 - " +
         record.dis + " 회";
}

// The counts stay text as received, and the name isn't kept: the members hold the latest stored
// reply, whichever player it was for.
void RecordTest::Store(const Record& record) {
  win = record.win;
  lose = record.lose;
  dis = record.dis;
}

}  // namespace game
