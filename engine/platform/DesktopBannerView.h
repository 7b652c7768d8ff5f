#pragma once
// One banner of the desktop's ad network (see DesktopAdNetwork): a strip at the top or the bottom
// of the view.
#include <string>

#include "engine/core/Handle.h"
#include "engine/platform/AdNetwork.h"

namespace engine {

class DesktopAdNetwork;
class GameObject;

class DesktopBannerView final : public BannerView {
 public:
  DesktopBannerView(DesktopAdNetwork& network, std::string unitId, AdPosition position);
  ~DesktopBannerView() override;

  const std::string& unitId() const override { return unitId_; }
  void LoadAd(const AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;

  bool isShowing() const;
  GameObject* panel() const { return panel_.get(); }

  void Advance();

 private:
  DesktopAdNetwork& network_;
  std::string unitId_;
  AdPosition position_;
  bool loading_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  Handle<GameObject> panel_;
};

}  // namespace engine
