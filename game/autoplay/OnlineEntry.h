#pragma once
// Online play entered from a lobby scene the way a person does it: the view recentred, then the
// lobby's "Multi(World)" entry (or, on the lobby that carries the self-contained session service,
// its connect). The menu asks for the online-games sign-in first and opens nothing until that is
// done, so the entry is asked again, once, after the sign-in.
namespace engine {
class World;
}

namespace game {

class OnlineEntry {
 public:
  explicit OnlineEntry(engine::World& world) : world_(world) {}

  // The recentring the lobby waits for before its menu answers; takes effect at the next frame.
  void Recenter();
  // Called once a frame until entered(); does nothing after.
  void Poll();
  bool entered() const { return entered_; }

 private:
  engine::World& world_;
  bool signInAsked_ = false;
  bool entered_ = false;
};

}  // namespace game
