/*
 * Opens a GLFW window with its OpenGL context, gathers mouse and key events into one controls
 * structure, and copies finished pictures to the screen. Open prepares GLFW, creates the window
 * and seeds the sizes; after that PollEvents runs the callbacks, which find their object through
 * the window's user pointer and update the controls. TakeControls hands out the held state
 * together with the changes since the previous call, so it belongs after polling. A count of open
 * windows, shared by the process, decides when GLFW starts and stops.
 */
#include "engine/render/DesktopWindow.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "engine/render/Gl.h"

namespace engine {

namespace {

// GLFW is one per process; the last window to close shuts it down.
int openWindows = 0;
// GLFW reports reasons through a callback rather than a return value, so the latest one is kept
// for Open to put in its message.
std::string lastGlfwError;

void RememberError(int, const char* description) { lastGlfwError = description ? description : "unknown"; }

// Relies on the constructor having stored the object in the window before any callback is set.
DesktopWindow& Owner(GLFWwindow* w) { return *static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w)); }

// Returns -1 for keys the game's table does not follow. Q and F3 are among those, as OnKey handles
// them by itself.
int KeyIndex(int glfwKey) {
  switch (glfwKey) {
    case GLFW_KEY_SPACE: return static_cast<int>(KeyCode::Space);
    case GLFW_KEY_ESCAPE: return static_cast<int>(KeyCode::Escape);
    case GLFW_KEY_ENTER: return static_cast<int>(KeyCode::Return);
    case GLFW_KEY_BACKSPACE: return static_cast<int>(KeyCode::Backspace);
    case GLFW_KEY_TAB: return static_cast<int>(KeyCode::Tab);
    case GLFW_KEY_R: return static_cast<int>(KeyCode::R);
    case GLFW_KEY_P: return static_cast<int>(KeyCode::P);
    case GLFW_KEY_M: return static_cast<int>(KeyCode::M);
    case GLFW_KEY_UP: return static_cast<int>(KeyCode::UpArrow);
    case GLFW_KEY_DOWN: return static_cast<int>(KeyCode::DownArrow);
    case GLFW_KEY_LEFT: return static_cast<int>(KeyCode::LeftArrow);
    case GLFW_KEY_RIGHT: return static_cast<int>(KeyCode::RightArrow);
    default: return -1;
  }
}

}  // namespace

bool DesktopWindow::DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as no display.
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Options& options, std::string* error) {
  // Set before glfwInit, which GLFW allows, so that a failed start leaves its reason too.
  glfwSetErrorCallback(RememberError);
  if (openWindows == 0 && !glfwInit()) {
    if (error) *error = "no display to open a window on (" + lastGlfwError + ")";
    return nullptr;
  }
  // Hints stay in force from one window to the next, so they are reset before these are set.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window) {
    if (error) *error = "the window with OpenGL 3.3 does not open (" + lastGlfwError + ")";
    // With no other window open, no destructor would come to shut GLFW down after this failure.
    if (openWindows == 0) glfwTerminate();
    return nullptr;
  }
  // Counted before the object exists, because its destructor takes one off.
  ++openWindows;
  glfwMakeContextCurrent(window);
  // A visible window waits for the display's refresh when it swaps; a hidden one has no reason to
  // wait.
  glfwSwapInterval(options.visible ? 1 : 0);
  std::unique_ptr<DesktopWindow> made(new DesktopWindow(window, options.visible));
  int w = 0, h = 0;
  glfwGetFramebufferSize(window, &w, &h);
  // The resize callback reports only later changes, so the first size is fed in by hand, with the
  // requested size standing in for a zero.
  made->OnResize(w > 0 ? w : options.width, h > 0 ? h : options.height);
  // Until the mouse first moves the pointer rests in the middle: (640, 360) for a 1280 by 720
  // picture.
  made->controls_.pointer = {static_cast<float>(made->controls_.width) / 2, static_cast<float>(made->controls_.height) / 2};
  return made;
}

DesktopWindow::DesktopWindow(GLFWwindow* window, bool visible) : window_(window), visible_(visible) {
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { Owner(w).OnCursor(x, y); });
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    Owner(w).OnMouseButton(button, action != GLFW_RELEASE);
  });
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
    // Repeats are dropped, so a key held down counts as one press and one release.
    if (action != GLFW_REPEAT) Owner(w).OnKey(key, action == GLFW_PRESS);
  });
  glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int width, int height) { Owner(w).OnResize(width, height); });
}

DesktopWindow::~DesktopWindow() {
  // The window has to go before GLFW is terminated, and termination waits for the last window.
  glfwDestroyWindow(window_);
  if (--openWindows == 0) glfwTerminate();
}

void DesktopWindow::PollEvents() { glfwPollEvents(); }

DesktopHeadset::Controls DesktopWindow::TakeControls() {
  // Copied before the clearing. Only the change lists and the counter start afresh; held buttons,
  // keys and the pointer carry over, so a key kept down still reads as down next time. A click
  // shorter than the gap between two calls survives in the changes.
  DesktopHeadset::Controls taken = controls_;
  controls_.leftButtonChanges.clear();
  controls_.keyChanges.clear();
  controls_.frameCounterKeyPresses = 0;
  return taken;
}

bool DesktopWindow::closeRequested() const { return glfwWindowShouldClose(window_) != 0; }

void DesktopWindow::OnCursor(double x, double yFromTop) {
  // The window counts from the top-left in screen coordinates; the game from the bottom-left in
  // pixels of the picture.
  int windowW = 0, windowH = 0;
  glfwGetWindowSize(window_, &windowW, &windowH);
  // On a high-density screen the two sizes differ. A 1280 by 720 window with a 2560 by 1440
  // picture scales by 2, so a cursor at (100, 10) from the top-left becomes (200, 1420).
  double sx = windowW > 0 ? static_cast<double>(controls_.width) / windowW : 1.0;
  double sy = windowH > 0 ? static_cast<double>(controls_.height) / windowH : 1.0;
  controls_.pointer = {static_cast<float>(x * sx), static_cast<float>(controls_.height - yFromTop * sy)};
}

void DesktopWindow::OnMouseButton(int glfwButton, bool down) {
  if (glfwButton == GLFW_MOUSE_BUTTON_LEFT) {
    controls_.leftButton = down;
    controls_.leftButtonChanges.push_back(down);
  }
  if (glfwButton == GLFW_MOUSE_BUTTON_RIGHT) controls_.rightButton = down;
}

void DesktopWindow::OnKey(int glfwKey, bool down) {
  if (glfwKey == GLFW_KEY_Q) controls_.quiverKey = down;
  // R serves twice: as the recenter flag here, and as an ordinary key through the table below.
  if (glfwKey == GLFW_KEY_R) controls_.recenterKey = down;
  if (glfwKey == GLFW_KEY_F3 && down) ++controls_.frameCounterKeyPresses;
  if (int k = KeyIndex(glfwKey); k >= 0) {
    controls_.keys[static_cast<size_t>(k)] = down;
    controls_.keyChanges.emplace_back(static_cast<KeyCode>(k), down);
  }
}

void DesktopWindow::OnResize(int width, int height) {
  if (width <= 0 || height <= 0) return;  // minimised: keep the last size
  controls_.width = width;
  controls_.height = height;
}

void DesktopWindow::Present(const OffscreenTarget& picture) {
  // Nothing is copied or swapped for a hidden window; its picture stays in the offscreen target.
  if (!visible_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Framebuffer 0 is the window itself. The picture is stretched to fill it if the sizes differ,
  // and copied pixel for pixel when they match.
  glBlitFramebuffer(0, 0, picture.width(), picture.height(), 0, 0, controls_.width, controls_.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glfwSwapBuffers(window_);
}

}  // namespace engine
