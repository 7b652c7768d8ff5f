#pragma once
// The game's window on the desktop: a GLFW window with an OpenGL 3.3 core context, its mouse and
// keys gathered into the controls the emulated headset reads. A hidden window serves for pictures
// taken without a screen (under Xvfb, say).
#include <memory>
#include <string>

#include "engine/platform/DesktopHeadset.h"
#include "engine/render/OffscreenTarget.h"

struct GLFWwindow;

namespace engine {

class DesktopWindow {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    bool visible = true;
    std::string title = "Archery";
  };

  // Nothing, with the reason in `error`, when there is no display or no OpenGL 3.3.
  static std::unique_ptr<DesktopWindow> Open(const Options& options, std::string* error);
  // Whether the environment names a display to open a window on.
  static bool DisplayAvailable();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  void PollEvents();
  bool closeRequested() const;
  int width() const { return controls_.width; }
  int height() const { return controls_.height; }
  const DesktopHeadset::Controls& controls() const { return controls_; }
  // The controls as they are now, with the changes since the last call, which starts them afresh.
  DesktopHeadset::Controls TakeControls();

  // Copies the picture to the screen and shows it; a hidden window only keeps the picture.
  void Present(const OffscreenTarget& picture);

  // The events as GLFW delivers them, and as a scripted test delivers them the same way.
  void OnCursor(double x, double yFromTop);
  void OnMouseButton(int glfwButton, bool down);
  void OnKey(int glfwKey, bool down);
  void OnResize(int width, int height);

 private:
  DesktopWindow(GLFWwindow* window, bool visible);
  GLFWwindow* window_;
  bool visible_;
  DesktopHeadset::Controls controls_;
};

}  // namespace engine
