/*
 * Plays a banner's life on the desktop: LoadAd only marks a load as pending, and the next Advance
 * answers it with one event. The panel is built on the first successful load and reused
 * afterwards. The network is held by reference and must outlive the banner, since even the
 * destructor reaches the world through it.
 */
#include "engine/platform/DesktopBannerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/platform/ServicePanel.h"

namespace engine {

namespace {

constexpr Vector2 kSize{900, 100};

// Fractions of the panel's placement, not pixels: TopLeft gives {-0.6, 0.42}, and Center stays at
// zero.
Vector2 Offset(AdPosition position) {
  constexpr float kUp = 0.42f, kAcross = 0.6f;
  switch (position) {
    case AdPosition::Top: return {0, kUp};
    case AdPosition::Bottom: return {0, -kUp};
    case AdPosition::TopLeft: return {-kAcross, kUp};
    case AdPosition::TopRight: return {kAcross, kUp};
    case AdPosition::BottomLeft: return {-kAcross, -kUp};
    case AdPosition::BottomRight: return {kAcross, -kUp};
    case AdPosition::Center: return {};
  }
  return {};
}

}  // namespace

DesktopBannerView::DesktopBannerView(DesktopAdNetwork& network, std::string unitId, AdPosition position)
    : network_(network), unitId_(std::move(unitId)), position_(position) {}

// After Destroy the handle is already null, so the panel is not destroyed twice.
DesktopBannerView::~DesktopBannerView() {
  if (GameObject* panel = panel_.get()) network_.world_.Destroy(*panel);
}

void DesktopBannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  network_.Record("banner", unitId_, request);
  loading_ = true;
}

void DesktopBannerView::Show() {
  hidden_ = false;
  if (GameObject* panel = panel_.get()) panel->SetActive(true);
}

void DesktopBannerView::Hide() {
  hidden_ = true;
  if (GameObject* panel = panel_.get()) panel->SetActive(false);
}

// Final for this banner: a pending load goes unanswered, and later LoadAd calls are neither
// recorded nor started.
void DesktopBannerView::Destroy() {
  destroyed_ = true;
  loading_ = false;
  if (GameObject* panel = panel_.get()) network_.world_.Destroy(*panel);
  panel_ = nullptr;
  onAdLoaded.RemoveAllListeners();
  onAdFailedToLoad.RemoveAllListeners();
}

bool DesktopBannerView::isShowing() const {
  const GameObject* panel = panel_.get();
  return panel && panel->activeSelf();
}

void DesktopBannerView::Advance() {
  if (!loading_) return;
  // Cleared before the events fire, so a listener that calls LoadAd again gets its answer on a
  // later Advance.
  loading_ = false;
  const std::string error = network_.LoadError();
  if (!error.empty()) {
    // A panel from an earlier successful load stays as it was.
    onAdFailedToLoad.Invoke(error);
    return;
  }
  if (!panel_) {
    World& world = network_.world_;
    GameObject& panel = ServicePanel::Open(world, "BannerAd", kSize, Offset(position_));
    ServicePanel::Picture(world, panel.transform(), "Picture", ServicePanel::Poster("BannerAd", 180, 20), {},
                          kSize - Vector2(8, 8));
    ServicePanel::Label(world, panel.transform(), "Caption", "Advertisement", {-250, 0}, {400, 80}, 40);
    panel_ = &panel;
  }
  // Hide may come before the panel exists; its wish is kept in hidden_ and applied here.
  panel_->SetActive(!hidden_);
  onAdLoaded.Invoke();
}

}  // namespace engine
