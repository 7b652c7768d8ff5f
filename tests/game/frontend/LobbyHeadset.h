/*
 * The constructor prepares saves and the player's account, loads the Lobby scene, steps it once
 * and sets the recenter flag last. The scene callback builds either the menu set or the lone
 * session service, depending on flow_. Tests then reach components through accessors that look up
 * each singleton with this headset's world in scope, so several headsets can exist side by side in
 * one test. Commands given by a test go through Run for the same reason.
 */
#pragma once
// One headset in the lobby for the menu and session tests: a world whose "Lobby" scene carries the
// menu, the session manager and their networked view on one object, with the labels, pictures,
// digit boxes and stage buttons they fill; the app-wide state kept across scenes with the player
// already recentred; a signed-in online-games player; a client of a shared loopback room service.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/OnlineGamesService.h"
#include "engine/platform/PersistentData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/SoundManager_Lobby.h"
#include "game/persistence/UserData.h"
#include "game/services/LobbyRoomManager.h"
#include "game/services/NetworkRoomManager.h"
#include "game/services/OrvekMiravoGameService.h"
#include "tests/support/LoopbackRoom.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

class LobbyHeadset {
  // Declared before the world, so the folder is made first and removed last, after the world that
  // saves into it is gone.
  testsupport::TempFolder data_;

  // Runs find with this headset's world in scope and returns what it found by reference. The scope
  // ends on return, but the component belongs to the world, so the reference stays good for as
  // long as the component does.
  template <class T, class F>
  T& In(F&& find);

 public:
  // The lobby's menu with its session manager, or the self-contained session service alone.
  enum class Flow { Menu, SelfContained };

  // `clearedStages` are saved as cleared before the lobby starts.
  explicit LobbyHeadset(const std::string& player, std::shared_ptr<engine::LoopbackService> service = {},
                        const std::vector<int>& clearedStages = {}, Flow flow = Flow::Menu)
      : world(player), flow_(flow) {
    // The singletons and static calls work on the world in scope, so the scope has to cover
    // everything the constructor does.
    engine::World::Scope scope(world);
    // Redirected before anything is saved, so the cleared stages and later saves land in this
    // headset's own folder.
    world.Service<engine::PersistentData>().SetOverride(data_.path());
    auto& games = world.Service<engine::OnlineGamesService>();
    games.SetAccount(true, player);
    games.SetSignedIn(true);
    // Without a service no loopback client is attached; tests that only use the menu leave it out.
    if (service) testsupport::ClientOn(world, service, "");
    engine::GameObject& state = world.CreateObject("GameDataCtrl");
    // Moved out of the scene before the Lobby loads; otherwise the load would take the state
    // object down with the old scene.
    world.DontDestroyOnLoad(state);
    state.AddComponent<GameDataCtrl>();
    // The callback captures this and runs at each load of the Lobby, so the headset must stay at
    // one address while its world is in use.
    world.scenes().Register("Lobby", [this](engine::World& w, engine::Scene&) { BuildLobby(w); });
    for (const char* name : {"Loading", "PlayGame", "PlayGameMul"})
      world.scenes().Register(name, [](engine::World&, engine::Scene&) {});
    // Written before the Lobby loads, because the menu unlocks its stage buttons from the saved
    // data as it starts.
    for (int stage : clearedStages) UserData::SaveUserData(world, stage);
    world.scenes().LoadScene("Lobby");
    world.Step(0.02f);
    // Set after the first step; a test of the recenter gate turns it back to false.
    data().isResetUI = true;
  }

  engine::World world;

  // Each looks in this headset's world, whichever world a test last stepped.
  GameDataCtrl& data() { return In<GameDataCtrl>([] { return GameDataCtrl::instance().get(); }); }
  LobbyMainUIManager& lobby() { return In<LobbyMainUIManager>([] { return LobbyMainUIManager::Instance().get(); }); }
  NetworkRoomManager& manager() { return In<NetworkRoomManager>([] { return NetworkRoomManager::Instance().get(); }); }
  OrvekMiravoGameService& service() {
    return In<OrvekMiravoGameService>([] { return OrvekMiravoGameService::Instance().get(); });
  }
  engine::NetworkSession& session() { return world.Service<engine::NetworkSession>(); }
  // Gives the source that plays the button sounds; tests ask whether it is playing to learn if a
  // command clicked.
  engine::AudioSource& click() { return In<engine::AudioSource>([] { return SoundManager_Lobby::Instance()->audioSource_Button.get(); }); }
  std::string scene() { return world.scenes().GetActiveScene().name(); }
  std::vector<std::string> Triggers() { return lobby().anim->firedTriggers(); }
  // Brings this world into scope for the length of f, so singleton lookups and static calls inside
  // it reach this headset and not another one.
  void Run(const std::function<void()>& f) {
    engine::World::Scope scope(world);
    f();
  }

 private:
  engine::Text& Label(engine::World& w, const std::string& name, engine::Transform& parent) {
    return w.CreateObject(name, &parent).AddComponent<engine::Text>();
  }

  // Initialised before the constructor's body runs, so the scene callback can already read it
  // during the first load.
  Flow flow_;

  void BuildLobby(engine::World& w) {
    engine::GameObject& object = w.CreateObject("Lobby");
    object.AddComponent<engine::Animator>();
    auto& view = object.AddComponent<engine::NetworkView>();
    // Each headset gives its view the same ID, which is how views in different worlds are matched
    // as one networked object.
    view.viewID = 1;
    // The self-contained service takes the place of the menu and the manager, so none of the
    // objects below are made for it.
    if (flow_ == Flow::SelfContained) return BuildSelfContained(w, object);
    auto& menu = object.AddComponent<LobbyMainUIManager>();
    auto& manager = object.AddComponent<NetworkRoomManager>();
    engine::Transform& t = object.transform();
    w.CreateObject("UI_Multi", &t);
    for (size_t i = 0; i < 2; ++i) menu.text_Nickname[i] = &Label(w, "Nickname" + std::to_string(i), t);
    for (size_t i = 0; i < 4; ++i) menu.text_Password[i] = &Label(w, "Digit" + std::to_string(i), t);
    menu.text_Connect = &Label(w, "Connect", t);
    menu.text_Version = &Label(w, "Version", t);
    menu.image_My = &w.CreateObject("My", &t).AddComponent<engine::Image>();
    menu.image_You = &w.CreateObject("You", &t).AddComponent<engine::Image>();
    // Both player pictures and the friend-code panel start hidden, so a test that finds one shown
    // knows a command did it.
    menu.image_My->SetEnabled(false);
    menu.image_You->SetEnabled(false);
    menu.ob_FriendPW = &w.CreateObject("FriendPW", &t);
    menu.ob_FriendPW->SetActive(false);
    for (int s = 0; s < 5; ++s) {
      engine::GameObject& stage = w.CreateObject("Stage" + std::to_string(s), &t);
      auto& button = stage.AddComponent<engine::Button>();
      w.CreateObject("Image", &stage.transform());
      // Only stage 0 can be pressed as built; the others wait for the saves to unlock them.
      if (s > 0) button.setInteractable(false);
      menu.button_Level.emplace_back(&button);
    }
    for (int r = 0; r < 6; ++r)
      menu.button_Region.emplace_back(&w.CreateObject("Region" + std::to_string(r), &t).AddComponent<engine::Button>());
    // The menu and the manager share one connect label, so either can write the status line.
    manager.text_Connect = menu.text_Connect;
    manager.name_P1 = &Label(w, "NameP1", t);
    manager.name_P2 = &Label(w, "NameP2", t);
    manager.AppId = testsupport::kTestAppId;
    // These two live on objects of their own, and the code under test reaches them through their
    // Instance calls.
    w.CreateObject("LobbyRoomManager").AddComponent<LobbyRoomManager>();
    engine::GameObject& sounds = w.CreateObject("SoundManager_Lobby");
    auto& lobbySounds = sounds.AddComponent<SoundManager_Lobby>();
    lobbySounds.audioSource_Button = &sounds.AddComponent<engine::AudioSource>();
    lobbySounds.audioClip_Click = engine::AudioClip::Create("click", 0.2f);
    lobbySounds.audioClip_Focus = engine::AudioClip::Create("focus", 0.2f);
  }

  // Fills the service's own labels, pictures and four result texts for each player. No menu, sound
  // manager or stage button exists in this flow, so the accessors for those are not for use with
  // it.
  void BuildSelfContained(engine::World& w, engine::GameObject& object) {
    auto& service = object.AddComponent<OrvekMiravoGameService>();
    engine::Transform& t = object.transform();
    service.text_Connect = &Label(w, "Connect", t);
    service.name_P1 = &Label(w, "NameP1", t);
    service.name_P2 = &Label(w, "NameP2", t);
    for (size_t i = 0; i < 4; ++i) {
      service.text_Player1_WLR[i] = &Label(w, "P1WLR" + std::to_string(i), t);
      service.text_Player2_WLR[i] = &Label(w, "P2WLR" + std::to_string(i), t);
    }
    service.image_My = &w.CreateObject("My", &t).AddComponent<engine::Image>();
    service.image_You = &w.CreateObject("You", &t).AddComponent<engine::Image>();
    service.AppId = testsupport::kTestAppId;
  }
};

template <class T, class F>
T& LobbyHeadset::In(F&& find) {
  engine::World::Scope scope(world);
  T* found = find();
  // Throwing ends the test with a readable message where returning the reference would dereference
  // null.
  if (!found) throw std::runtime_error("the lobby has no such component");
  return *found;
}

}  // namespace game::testing
