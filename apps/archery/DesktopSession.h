#pragma once
// The game in a desktop window: each frame the window's events drive the emulated headset and
// the pointer on the panels, the world steps, and the picture is drawn and shown. Sound goes to
// the machine's audio device when it has one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/archery/DesktopHints.h"
#include "apps/archery/GameLoop.h"
#include "engine/platform/DesktopHeadset.h"
#include "engine/render/DesktopWindow.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiPointer.h"

namespace engine {
class World;
}

namespace app {

class DesktopSession {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    bool visible = true;  // hidden: pictures only, for screenshots and tests
    bool sound = true;
    // Of aim, for each pixel of mouse once the scope has locked.
    float aimDegreesPerPixel = engine::DesktopAim::kDefaultDegreesPerPixel;
  };

  // Nothing, with the reason in `error`, when the window does not open.
  static std::unique_ptr<DesktopSession> Open(engine::World& world, const Options& options, std::string* error);
  ~DesktopSession();

  // One frame of `seconds`: events, headset, pointer, the world's step, and the picture if asked.
  void Frame(float seconds, bool draw = true);
  // Frames until the window is closed, the game quits or `stopRequested` says so.
  int64_t Run(const LoopOptions& options, const std::function<bool()>& stopRequested);
  // Draws the world as it is now.
  void Draw();
  // The last picture drawn, RGBA with the top row first, and as a PNG file.
  std::vector<uint8_t> Pixels() const { return target_->ReadPixels(); }
  bool WritePng(const std::string& path) const;

  engine::DesktopWindow& window() { return *window_; }
  engine::SceneRenderer& renderer() { return *renderer_; }
  engine::DesktopHeadset& headset() { return headset_; }
  const DesktopHints& hints() const { return hints_; }
  int width() const { return target_->width(); }
  int height() const { return target_->height(); }

 private:
  DesktopSession(engine::World& world, std::unique_ptr<engine::DesktopWindow> window, const Options& options);
  engine::SceneRenderer::Hooks Hooks(engine::World& world);

  engine::World& world_;
  DesktopHints hints_;
  std::unique_ptr<engine::DesktopWindow> window_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
  engine::DesktopHeadset headset_;
  engine::UiPointer pointer_;
};

}  // namespace app
