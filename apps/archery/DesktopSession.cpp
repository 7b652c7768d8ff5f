/*
 * Ties the window, the emulated headset, the panel pointer, the hints and the renderer to one
 * world. Open makes the window first and builds the session only around a window that opened. Run
 * hands Frame to the shared frame loop, and Frame passes one set of controls through the input
 * parts, steps the world and draws. The picture goes into an off-screen target and from there to
 * the window, so it can still be read back afterwards.
 */
#include "apps/archery/DesktopSession.h"

#include "apps/archery/GameHooks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/World.h"
#include "engine/platform/VideoOutput.h"
#include "engine/render/PngFile.h"

namespace app {

std::unique_ptr<DesktopSession> DesktopSession::Open(engine::World& world, const Options& options, std::string* error) {
  engine::DesktopWindow::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.visible = options.visible;
  auto window = engine::DesktopWindow::Open(windowOptions, error);
  if (!window) return nullptr;
  return std::unique_ptr<DesktopSession>(new DesktopSession(world, std::move(window), options));
}

// The members are built in the order the class declares them: the target takes its size from the
// window, so the window must stay declared before it.
DesktopSession::DesktopSession(engine::World& world, std::unique_ptr<engine::DesktopWindow> window, const Options& options)
    : world_(world),
      window_(std::move(window)),
      target_(std::make_unique<engine::OffscreenTarget>(window_->width(), window_->height())),
      renderer_(std::make_unique<engine::SceneRenderer>(Hooks(world))),
      headset_(world, engine::ViewCamera::kHeadFov) {
  world_.Service<engine::VideoOutput>().picturesWanted = true;
  headset_.aim().SetHooks(AimHooks(world));
  headset_.aim().SetDegreesPerPixel(options.aimDegreesPerPixel);
  if (options.sound) world_.Service<engine::AudioSystem>().SetOutput(engine::SdlAudioOutput::Open(SpokenNumbersFolder()));
}

DesktopSession::~DesktopSession() = default;

engine::SceneRenderer::Hooks DesktopSession::Hooks(engine::World& world) {
  engine::SceneRenderer::Hooks hooks = GameHooks(world);
  // The lambda keeps this session's address, so the session must stay where it was built; Open
  // returns it by pointer.
  hooks.notes = [this, &world](int width, int height) { return hints_.Notes(world, width, height); };
  return hooks;
}

// The order matters: input is applied before the step, so the world answers it in the same frame,
// and the picture comes last, showing the result. TakeControls is called once and its result
// shared by all three readers.
void DesktopSession::Frame(float seconds, bool draw) {
  window_->PollEvents();
  const engine::DesktopHeadset::Controls controls = window_->TakeControls();
  headset_.Update(controls, seconds);
  hints_.Update(world_, controls.frameCounterKeyPresses > 0);
  pointer_.Update(world_, renderer_->camera(), controls.pointer, controls.leftButtonChanges);
  world_.Step(seconds);
  if (draw) Draw();
}

void DesktopSession::Draw() {
  // The window may have changed size since the last picture, so the target follows it before each
  // one.
  target_->Resize(window_->width(), window_->height());
  engine::World::Scope scope(world_);
  renderer_->Render(world_, *target_);
  window_->Present(*target_);
}

int64_t DesktopSession::Run(const LoopOptions& options, const std::function<bool()>& stopRequested) {
  return RunFrames(world_, options, [&] { return window_->closeRequested() || stopRequested(); },
                   [this](float seconds) { Frame(seconds); });
}

bool DesktopSession::WritePng(const std::string& path) const {
  return engine::PngFile::Write(path, target_->width(), target_->height(), target_->ReadPixels());
}

}  // namespace app
