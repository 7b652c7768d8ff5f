#include "game/persistence/UpdateCtrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/DesktopIntentLauncher.h"
#include "engine/platform/Device.h"
#include "engine/web/WebRequests.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "tests/game/persistence/CannedReplyServer.h"
#include "tests/game/persistence/RecordServerProcess.h"
#include "tests/game/persistence/Headset.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Handle;

// The title scene (or the lobby) as far as the version check goes: the checker with its prompt as
// first child and the prompt's button, the two pairs of role objects, a controller pointer, and in
// the lobby its menu.
struct Check : testing::Headset {
  Handle<UpdateCtrl> ctrl;
  Handle<GameObject> prompt, pointer, menu;
  std::vector<Handle<GameObject>> roles;

  explicit Check(const std::string& url, bool title = true, float requestTimeout = 30.0f) : Headset(url) {
    world.Service<engine::WebRequests>().setTimeoutSeconds(requestTimeout);
    world.scenes().Register(title ? "Title" : "Lobby", [this, title](engine::World& w, engine::Scene&) { Build(w, title); });
    if (title) world.scenes().Register("Lobby", [](engine::World&, engine::Scene&) {});
    world.scenes().LoadScene(title ? "Title" : "Lobby");
    world.Step(0.02f);
  }

  void Build(engine::World& w, bool title) {
    GameObject& object = w.CreateObject("UpdateCtrl");
    prompt = &w.CreateObject("UpdatePrompt", &object.transform());
    auto& ok = w.CreateObject("Button_OK", &prompt->transform()).AddComponent<engine::Button>();
    pointer = &w.CreateObject("ControllerPointer");
    pointer->SetActive(false);
    auto& update = object.AddComponent<UpdateCtrl>();
    update.isLoadScene = title;
    for (int i = 0; i < 4; ++i) {
      roles.emplace_back(&w.CreateObject("Role" + std::to_string(i)));
      update.activeGO.push_back(roles.back());
    }
    update.controllerGo.push_back(pointer);
    Handle<UpdateCtrl> self(&update);
    ok.onClick.AddListener([self] {
      if (self) self->Click_OK();
    });
    if (!title) menu = &w.CreateObject("LobbyMenu").AddComponent<LobbyMainUIManager>().gameObject();
    ctrl = &update;
  }

  std::string scene() { return world.scenes().GetActiveScene().name(); }
  // Until the checker has gone with its scene, passed, or shown the prompt.
  void RunCheck() {
    StepUntil([&] { return !ctrl || ctrl->isLatest || prompt->activeSelf(); });
  }
  engine::DesktopIntentLauncher& launcher() { return world.Service<engine::DesktopIntentLauncher>(); }
};

// Against the real record server, as the operator sets the current version.
TEST(UpdateCtrl, TheTitleGoesOnToTheLobbyOnlyWithTheServersCurrentVersion) {
  testing::RecordServerProcess server;
  ASSERT_TRUE(server.SetVersion("Archery", "1.0.0"));
  {
    engine::LogCapture log;
    Check title(server.baseUrl());
    title.RunCheck();
    EXPECT_EQ(title.scene(), "Lobby");
    EXPECT_TRUE(log.Contains("최신 버전입니다."));
  }
  ASSERT_TRUE(server.SetVersion("Archery", "1.0.1"));
  engine::LogCapture log;
  Check title(server.baseUrl());
  title.RunCheck();
  title.StepSeconds(1.0f);
  EXPECT_EQ(title.scene(), "Title");
  EXPECT_TRUE(title.prompt->activeSelf());
  EXPECT_TRUE(title.pointer->activeSelf());
  EXPECT_FALSE(title.ctrl->IsLatest());
  EXPECT_TRUE(log.Contains("업데이트가 필요합니다."));
  EXPECT_TRUE(server.Logged("/Version/CheckVersion.php", 2));
}

// Only exactly "1" is current; any other reply, an error page among them, is outdated.
TEST(UpdateCtrl, OnlyAnExactOneCountsAsCurrent) {
  struct Case {
    std::string body;
    int status;
    bool latest;
  };
  for (const Case& c : {Case{"1", 200, true}, Case{"1\n", 200, false}, Case{"", 200, false}, Case{"0", 200, false},
                        Case{"<html>Internal Server Error</html>", 500, false}}) {
    SCOPED_TRACE("\"" + c.body + "\" " + std::to_string(c.status));
    testing::CannedReplyServer server(c.body, c.status);
    Check title(server.baseUrl());
    title.RunCheck();
    EXPECT_EQ(title.scene(), c.latest ? "Lobby" : "Title");
    if (!c.latest) {
      EXPECT_TRUE(title.prompt->activeSelf());
    }
  }
}

// A listener that takes connections and never answers, as a hung server does.
class SilentServer {
 public:
  SilentServer() : socket_(testing::ListenOnLoopback(port_)) {}
  ~SilentServer() { ::close(socket_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int port_ = 0;
  int socket_;
};

// No server, or one that never answers within the request's time limit: the player passes.
TEST(UpdateCtrl, AServerThatCannotBeReachedOrDoesNotAnswerLetsThePlayerPass) {
  SilentServer silent;
  for (const std::string& url : {std::string("http://127.0.0.1:9"), silent.baseUrl()}) {
    SCOPED_TRACE(url);
    engine::LogCapture log;
    Check title(url, true, 0.3f);
    EXPECT_FALSE(title.prompt->activeSelf());
    title.RunCheck();
    EXPECT_EQ(title.scene(), "Lobby");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error While Sending: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "체크 실패"));
  }
}

// The lobby's checker waits for the friend search; an outdated build hides the menu there.
TEST(UpdateCtrl, InTheLobbyTheCheckRunsOnlyWhenAskedAndHidesTheMenu) {
  testing::CannedReplyServer server("0");
  Check lobby(server.baseUrl(), false);
  EXPECT_EQ(lobby.roles[0]->activeSelf(), false);
  EXPECT_EQ(lobby.roles[1]->activeSelf(), false);
  EXPECT_EQ(lobby.roles[2]->activeSelf(), true);
  EXPECT_EQ(lobby.roles[3]->activeSelf(), true);
  lobby.StepSeconds(1.0f);
  EXPECT_FALSE(lobby.prompt->activeSelf());
  lobby.ctrl->CallByName("CheckVersion");
  lobby.RunCheck();
  EXPECT_TRUE(lobby.prompt->activeSelf());
  EXPECT_FALSE(lobby.menu->activeSelf());
  EXPECT_EQ(lobby.scene(), "Lobby");
}

TEST(UpdateCtrl, TheTitlesRoleObjectsShowAndTheLobbysHide) {
  testing::CannedReplyServer server("0");
  Check title(server.baseUrl());
  EXPECT_TRUE(title.roles[0]->activeSelf());
  EXPECT_TRUE(title.roles[1]->activeSelf());
  EXPECT_FALSE(title.roles[2]->activeSelf());
  EXPECT_FALSE(title.roles[3]->activeSelf());
}

// The prompt's button hands the store intent to the system; only a compulsory update quits, and
// it quits even when the store page could not be opened.
TEST(UpdateCtrl, ThePromptsButtonOpensTheStorePageAndQuitsOnlyWhenCompulsory) {
  struct Case {
    bool compulsory;
    bool refused;
  };
  for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.compulsory) + std::to_string(c.refused));
    testing::CannedReplyServer server("0");
    Check title(server.baseUrl());
    title.world.Service<engine::Device>().SetIdentifier("com.example.archery");
    title.ctrl->isCompulsion = c.compulsory;
    title.ctrl->pid = "store-77";
    title.launcher().SetRefusing(c.refused);
    title.RunCheck();
    engine::LogCapture log;
    title.prompt->transform().Find("Button_OK")->gameObject().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(title.world.quitRequested(), c.compulsory);
    EXPECT_EQ(title.ctrl->StoreDownloadPage(), !c.refused);
    if (c.refused) {
      EXPECT_TRUE(title.launcher().started().empty());
      continue;
    }
    ASSERT_FALSE(title.launcher().started().empty());
    const engine::AndroidIntent& intent = title.launcher().started().front();
    EXPECT_EQ(intent.action, "vrstore.intent.action.storedetail");
    using Extra = engine::AndroidIntent::Extra;
    EXPECT_EQ(intent.extras, (std::vector<Extra>{{"intent_extra_app_id", std::string("store-77")},
                                                 {"intent_extra_type", 2},
                                                 {"intent_extra_app_packagename", std::string("com.example.archery")}}));
    EXPECT_TRUE(log.Contains("vrstore.intent.action.storedetail {intent_extra_app_id=\"store-77\", intent_extra_type=2"));
  }
}

}  // namespace
}  // namespace game
