/*
 * Drives one interstitial through its states: LoadAd leaves it Loading, Advance later settles the
 * load as Loaded or Empty, Show opens the panel, and the Close button or the loss of the panel
 * ends it as Used. Load results are announced from Advance, not from inside LoadAd. Show works
 * only from Loaded, so another showing needs another load.
 */
#include "engine/platform/DesktopInterstitialAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/platform/ServicePanel.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
constexpr Vector2 kSize{950, 535};
}  // namespace

DesktopInterstitialAd::DesktopInterstitialAd(DesktopAdNetwork& network, std::string unitId)
    : network_(network), unitId_(std::move(unitId)) {}

DesktopInterstitialAd::~DesktopInterstitialAd() { ClosePanel(); }

void DesktopInterstitialAd::LoadAd(const AdRequest& request) {
  // A load asked for while Loaded drops back to Loading, so IsLoaded is false until the next
  // Advance.
  if (state_ == State::Destroyed || state_ == State::Showing) return;
  network_.Record("interstitial", unitId_, request);
  state_ = State::Loading;
}

void DesktopInterstitialAd::Show() {
  if (state_ != State::Loaded) return;
  state_ = State::Showing;
  shownAt_ = network_.world_.time().unscaledTimeAsDouble();
  OpenPanel();
  onAdOpening.Invoke();
}

// Final: LoadAd and Show both refuse a Destroyed ad. An ad on show goes without onAdClosed.
void DesktopInterstitialAd::Destroy() {
  state_ = State::Destroyed;
  ClosePanel();
  onAdLoaded.RemoveAllListeners();
  onAdFailedToLoad.RemoveAllListeners();
  onAdOpening.RemoveAllListeners();
  onAdClosed.RemoveAllListeners();
  onAdLeavingApplication.RemoveAllListeners();
}

void DesktopInterstitialAd::Advance(double unscaledNow) {
  if (state_ == State::Loading) {
    const std::string error = network_.LoadError();
    // Set before the callbacks, so a listener of onAdLoaded finds IsLoaded true and can call Show
    // at once.
    state_ = error.empty() ? State::Loaded : State::Empty;
    if (error.empty())
      onAdLoaded.Invoke();
    else
      onAdFailedToLoad.Invoke(error);
    return;
  }
  if (state_ != State::Showing) return;
  GameObject* panel = panel_.get();
  if (!panel) {
    // The panel went with its scene: the ad is over as if closed.
    state_ = State::Used;
    onAdClosed.Invoke();
    return;
  }
  // Both times are unscaled, so the wait for the button does not depend on the game's time scale.
  if (unscaledNow - shownAt_ < DesktopAdNetwork::kCloseDelaySeconds) return;
  if (Transform* close = panel->transform().Find("Close"); close && !close->gameObject().activeSelf())
    close->gameObject().SetActive(true);
}

void DesktopInterstitialAd::OpenPanel() {
  World& world = network_.world_;
  GameObject& panel = ServicePanel::Open(world, "InterstitialAd", kSize);
  Transform& root = panel.transform();
  Image& picture = ServicePanel::Picture(world, root, "Picture", ServicePanel::Poster("InterstitialAd", 192, 108), {},
                                         kSize - Vector2(20, 20));
  picture.setRaycastTarget(true);
  ServicePanel::Label(world, root, "Caption", "Advertisement", {-200, 200}, {500, 70}, 48);
  // The ad outlives neither the panel nor the network's frame, so the buttons hold it weakly.
  auto& leave = picture.gameObject().AddComponent<Button>();
  leave.onClick.AddListener([this] {
    Log::Infof("Desktop ad \"{}\": the player left for the advertiser's page", unitId_);
    onAdLeavingApplication.Invoke();
  });
  Button& close = ServicePanel::CloseButton(world, root, {kSize.x / 2 - 56, kSize.y / 2 - 56});
  close.onClick.AddListener([this] {
    // The first click leaves Showing before anything else, so a second one cannot send onAdClosed
    // again.
    if (state_ != State::Showing) return;
    state_ = State::Used;
    ClosePanel();
    onAdClosed.Invoke();
  });
  close.gameObject().SetActive(false);
  panel_ = &panel;
}

void DesktopInterstitialAd::ClosePanel() {
  // The handle is null once the panel has gone with its scene, which makes repeated calls
  // harmless.
  if (GameObject* panel = panel_.get()) {
    panel->SetActive(false);
    network_.world_.Destroy(*panel);
  }
  panel_ = nullptr;
}

}  // namespace engine
