#pragma once
// One full-screen ad of the desktop's ad network (see DesktopAdNetwork).
#include <string>

#include "engine/core/Handle.h"
#include "engine/platform/AdNetwork.h"

namespace engine {

class DesktopAdNetwork;
class GameObject;

class DesktopInterstitialAd final : public InterstitialAd {
 public:
  DesktopInterstitialAd(DesktopAdNetwork& network, std::string unitId);
  ~DesktopInterstitialAd() override;

  const std::string& unitId() const override { return unitId_; }
  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return state_ == State::Loaded; }
  void Show() override;
  void Destroy() override;

  // The ad on show, if any: its picture "Picture" (a button that leaves for the advertiser) and,
  // once the close delay has passed, its button "Close".
  GameObject* panel() const { return panel_.get(); }

  // The network's frame: answers a load, offers the close button.
  void Advance(double unscaledNow);

 private:
  enum class State { Empty, Loading, Loaded, Showing, Used, Destroyed };

  void OpenPanel();
  void ClosePanel();

  DesktopAdNetwork& network_;
  std::string unitId_;
  State state_ = State::Empty;
  double shownAt_ = 0;
  Handle<GameObject> panel_;
};

}  // namespace engine
