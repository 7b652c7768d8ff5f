/*
 * Fills the world's SceneClasses registry, which pairs component types with the text names that
 * scene data uses for them. AddGameClasses is the one entry point and works in three steps: the
 * engine's modules add their classes, the generator helpers add theirs, and the game's own
 * components follow one by one. It has to run before a scene that names one of these classes is
 * read, since a name is of use only once it is registered.
 */
#include "game/content/GameClasses.h"

#include "engine/anim/AnimClasses.h"
#include "engine/audio/AudioClasses.h"
#include "engine/core/SceneClasses.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/platform/PlatformClasses.h"
#include "engine/render/RenderClasses.h"
#include "engine/ui/UiClasses.h"
#include "game/content/AvatarGenerator.h"
#include "game/content/BowTemplates.h"
#include "game/content/RangeGenerators.h"
#include "game/frontend/CallBackMathodManager.h"
#include "game/frontend/CamFadeCtrl.h"
#include "game/frontend/FadeManager.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LoadingRatation.h"
#include "game/frontend/LoadingSceneManager.h"
#include "game/frontend/LobbyMainUIManager.h"
#include "game/frontend/LocalizingManager.h"
#include "game/frontend/SelectRacketCtrl.h"
#include "game/frontend/SettingUICtrl.h"
#include "game/frontend/SoundManager_Lobby.h"
#include "game/frontend/SplashCtrl.h"
#include "game/match/ArrowCtrl.h"
#include "game/match/CPU_Ctrl.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/PointUpEffect.h"
#include "game/match/ScoreBoardCtrl.h"
#include "game/match/SoundManager.h"
#include "game/match/ScopeCamCtrl.h"
#include "game/match/SpectatorCtrl.h"
#include "game/match/SpectatorSoundCtrl.h"
#include "game/match/TargetCtrl.h"
#include "game/match/TimeCountCtrl.h"
#include "game/match/WindDisplayCtrl.h"
#include "game/match/WorldUICtrl2.h"
#include "game/match/WindManager.h"
#include "game/online_match/Arrow_Ctrl_Mul.h"
#include "game/online_match/EffectManager_Mul.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Player_Ctrl_Mul.h"
#include "game/online_match/Quiver_Ctrl_Mul.h"
#include "game/online_match/ScopeCamCtrl_Mul.h"
#include "game/online_match/SoundManager_Mul.h"
#include "game/online_match/Target_Ctrl_Mul.h"
#include "game/online_match/Time_Ctrl_Mul.h"
#include "game/online_match/WindDP_Ctrl_Mul.h"
#include "game/online_match/WorldUI_Ctrl_Mul.h"
#include "game/persistence/DbData.h"
#include "game/persistence/LeaderBoardCtrl.h"
#include "game/persistence/UpdateCtrl.h"
#include "game/services/AdsManager.h"
#include "game/services/AdvertisementCtrl.h"
#include "game/services/BannerAdCtrl.h"
#include "game/services/Callback_LeaderBoard.h"
#include "game/services/CsFlagWave.h"
#include "game/services/GameServicesManager.h"
#include "game/services/LobbyRoomManager.h"
#include "game/services/NetworkRoomManager.h"
#include "game/services/OrvekMiravoGameService.h"
#include "game/services/ScreenAdCtrl.h"

namespace game::content {

// A new component needs two edits here: its header among the includes, because Add takes the type
// itself, and a line below with its name. The compiler checks the type but not the string, so a
// misspelt name still builds and shows up only when a scene asks for it.
void AddGameClasses(engine::World& world) {
  // Held by reference so that the entries land in the world's own registry; every helper below is
  // handed this same object.
  auto& classes = world.Service<engine::SceneClasses>();
  engine::AddAnimClasses(classes);
  engine::AddAudioClasses(classes);
  engine::AddRenderClasses(classes);
  // Physics is the one engine module here that also takes the world, so this call cannot be moved
  // to a place where only the registry is at hand.
  engine::AddPhysicsClasses(world, classes);
  engine::AddPlatformClasses(classes);
  engine::AddUiClasses(classes);

  // The generators register through helpers of their own, so a new one belongs in its helper and
  // not in the list below.
  AddAvatarGenerator(classes);
  AddBowGenerators(classes);
  AddRangeGenerators(classes);

  classes.Add<ArrowCtrl>("ArrowCtrl");
  // The string repeats the class name letter for letter, odd spelling included. Correcting it on
  // one side only would break the match with scene data that uses the present form.
  classes.Add<CallBackMathodManager>("CallBackMathodManager");
  classes.Add<CamFadeCtrl>("CamFadeCtrl");
  classes.Add<CPU_Ctrl>("CPU_Ctrl");
  classes.Add<CsFlagWave>("CsFlagWave");
  classes.Add<FadeManager>("FadeManager");
  classes.Add<GameDataCtrl>("GameDataCtrl");
  classes.Add<GameManager>("GameManager");
  classes.Add<Player_Ctrl>("Player_Ctrl");
  classes.Add<PointUpEffect>("PointUpEffect");
  classes.Add<ScoreBoardCtrl>("ScoreBoardCtrl");
  classes.Add<SoundManager>("SoundManager");
  classes.Add<TargetCtrl>("TargetCtrl");
  classes.Add<TimeCountCtrl>("TimeCountCtrl");
  classes.Add<WindDisplayCtrl>("WindDisplayCtrl");
  classes.Add<WorldUICtrl2>("WorldUICtrl2");
  classes.Add<LoadingRatation>("LoadingRatation");
  classes.Add<LoadingSceneManager>("LoadingSceneManager");
  classes.Add<LobbyMainUIManager>("LobbyMainUIManager");
  classes.Add<LocalizingManager>("LocalizingManager");
  classes.Add<SplashCtrl>("SplashCtrl");
  classes.Add<ScopeCamCtrl>("ScopeCamCtrl");
  classes.Add<SelectRacketCtrl>("SelectRacketCtrl");
  // BuildSettingsPanel attaches this component by its type and needs no name for it; the entry
  // serves scenes that refer to it by text.
  classes.Add<SettingUICtrl>("SettingUICtrl");
  classes.Add<SoundManager_Lobby>("SoundManager_Lobby");
  classes.Add<SpectatorCtrl>("SpectatorCtrl");
  classes.Add<SpectatorSoundCtrl>("SpectatorSoundCtrl");
  // An engine component registered directly here instead of through an engine helper, hence the
  // namespace in the type but not in the name.
  classes.Add<engine::NetworkView>("NetworkView");
  classes.Add<WindManager>("WindManager");
  // The _Mul classes are types of their own, registered beside the ones they resemble, and a scene
  // picks between them by name alone. The suffix is not simply appended: ArrowCtrl stands beside
  // Arrow_Ctrl_Mul, but ScopeCamCtrl beside ScopeCamCtrl_Mul.
  classes.Add<Arrow_Ctrl_Mul>("Arrow_Ctrl_Mul");
  classes.Add<EffectManager_Mul>("EffectManager_Mul");
  classes.Add<GameManager_Mul>("GameManager_Mul");
  classes.Add<Player_Ctrl_Mul>("Player_Ctrl_Mul");
  classes.Add<Quiver_Ctrl_Mul>("Quiver_Ctrl_Mul");
  classes.Add<ScopeCamCtrl_Mul>("ScopeCamCtrl_Mul");
  classes.Add<SoundManager_Mul>("SoundManager_Mul");
  classes.Add<Target_Ctrl_Mul>("Target_Ctrl_Mul");
  classes.Add<Time_Ctrl_Mul>("Time_Ctrl_Mul");
  classes.Add<WindDP_Ctrl_Mul>("WindDP_Ctrl_Mul");
  classes.Add<WorldUI_Ctrl_Mul>("WorldUI_Ctrl_Mul");
  classes.Add<AdsManager>("AdsManager");
  classes.Add<AdvertisementCtrl>("AdvertisementCtrl");
  classes.Add<BannerAdCtrl>("BannerAdCtrl");
  classes.Add<Callback_LeaderBoard>("Callback_LeaderBoard");
  classes.Add<DbData>("DbData");
  classes.Add<GameServicesManager>("GameServicesManager");
  classes.Add<LeaderBoardCtrl>("LeaderBoardCtrl");
  classes.Add<LobbyRoomManager>("LobbyRoomManager");
  classes.Add<NetworkRoomManager>("NetworkRoomManager");
  classes.Add<OrvekMiravoGameService>("OrvekMiravoGameService");
  classes.Add<ScreenAdCtrl>("ScreenAdCtrl");
  classes.Add<UpdateCtrl>("UpdateCtrl");
}

}  // namespace game::content
