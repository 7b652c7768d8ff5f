/*
 * Asks the record server whether this build is current and acts on the answer. Start sets up the
 * objects for the scene and, in the title scene, starts the check itself; otherwise the check
 * waits for a CheckVersion call. The coroutine posts the game name and version, then either lets
 * the player pass or raises the prompt, whose button leads through Click_OK to the store page. The
 * check sets isLatest only on a confirming reply, so a failed connection does not turn it true.
 */
#include "game/persistence/UpdateCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AndroidIntent.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/IntentLauncher.h"
#include "game/frontend/FirstRegistered.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/persistence/RecordTest.h"

namespace game {

namespace {

constexpr std::string_view kCheckVersionPath = "/Version/CheckVersion.php";
constexpr int32_t kStoreDetailType = 2;

// Skips an empty handle, so the callers need not test slots the scene left unassigned.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

const engine::FieldTable& UpdateCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("isLatest", &UpdateCtrl::isLatest)
                                              .Add("isCompulsion", &UpdateCtrl::isCompulsion)
                                              .Add("isLoadScene", &UpdateCtrl::isLoadScene)
                                              .Add("pid", &UpdateCtrl::pid)
                                              .Add("gameName", &UpdateCtrl::gameName)
                                              .Add("activeGO", &UpdateCtrl::activeGO)
                                              .Add("controllerGo", &UpdateCtrl::controllerGo);
  return table;
}

const engine::MethodTable& UpdateCtrl::Methods() {
  static const engine::MethodTable table = engine::MethodTable()
                                               .Add("CheckVersion", &UpdateCtrl::CheckVersion)
                                               .Add("Click_OK", &UpdateCtrl::Click_OK)
                                               .Add("StoreDownloadPage", &UpdateCtrl::StoreDownloadPage);
  return table;
}

void UpdateCtrl::Awake() {
  if (!RegisterFirst(instance(), *this)) return;
  // A value set in the scene wins; the build setting fills in only an empty one. StoreDownloadPage
  // passes the result on as the app id.
  if (pid.empty()) pid = world().Service<engine::BuildConfig>().settings.storeId;
}

void UpdateCtrl::Start() {
  engine::Log::Info(world().Service<engine::Device>().identifier());
  if (engine::GameObject* prompt = UpdatePrompt()) prompt->SetActive(false);
  // Makes the four indexes below valid however many entries the scene filled in: missing ones
  // become empty handles, which SetActive skips, and extras are dropped.
  activeGO.resize(4);
  SetActive(activeGO[0], isLoadScene);
  SetActive(activeGO[1], isLoadScene);
  SetActive(activeGO[2], !isLoadScene);
  SetActive(activeGO[3], !isLoadScene);
  if (isLoadScene) CheckVersion();
}

// Null when the component has no child, so the callers test it before use.
engine::GameObject* UpdateCtrl::UpdatePrompt() const {
  return transform().childCount() > 0 ? &transform().GetChild(0).gameObject() : nullptr;
}

void UpdateCtrl::CheckVersion() { StartCoroutine("Coroutine_CheckVersion", Coroutine_CheckVersion()); }

engine::Routine UpdateCtrl::Coroutine_CheckVersion() {
  engine::WebForm form;
  form.AddField("Game", gameName);
  form.AddField("Version", world().Service<engine::Device>().applicationVersion());
  // The post goes out with this call; the await only suspends until it has finished, which is why
  // result() and text() are read after it.
  auto request = RecordTest::PostToServer(world(), kCheckVersionPath, std::move(form));
  co_await request;
  // Only a reply that never came lets the player pass unchecked; an error page is a reply.
  if (request->result() == engine::WebResult::ConnectionError) {
    engine::Log::Error("Error While Sending: " + request->error());
    engine::Log::Error("체크 실패");
    if (isLoadScene) world().scenes().LoadScene("Lobby");
    co_return;
  }
  // The whole text has to match: "1" passes, while "0", an empty reply or "1" followed by a line
  // break goes on to the prompt. Outside the title scene a match only sets the flag.
  if (request->text() == "1") {
    engine::Log::Info("최신 버전입니다.");
    isLatest = true;
    if (isLoadScene) world().scenes().LoadScene("Lobby");
    co_return;
  }
  ShowUpdatePrompt();
}

void UpdateCtrl::ShowUpdatePrompt() {
  for (const auto& pointer : controllerGo) SetActive(pointer, true);
  engine::Log::Info("업데이트가 필요합니다.");
  if (engine::GameObject* prompt = UpdatePrompt()) prompt->SetActive(true);
  // With no lobby menu the handle is empty and this step drops out.
  if (auto& lobby = LobbyMainUIManager::Instance()) lobby->gameObject().SetActive(false);
}

void UpdateCtrl::Click_OK() {
  // The store page is requested before the quit, since the request has to go out while the app is
  // still running.
  StoreDownloadPage();
  if (isCompulsion) world().Quit();
}

bool UpdateCtrl::StoreDownloadPage() {
  engine::AndroidIntent intent;
  intent.action = "vrstore.intent.action.storedetail";
  intent.PutExtra("intent_extra_app_id", pid)
      .PutExtra("intent_extra_type", kStoreDetailType)
      .PutExtra("intent_extra_app_packagename", world().Service<engine::Device>().identifier());
  return engine::IntentLauncher::Of(world()).StartActivity(intent);
}

}  // namespace game
