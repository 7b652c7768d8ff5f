#pragma once
// A list of callbacks fired together, what a button's click or a slider's change hands to game
// code. Invoke walks a snapshot: listeners added while it runs wait for the next Invoke, and a
// RemoveAllListeners from inside a listener takes effect from the next Invoke too, so a listener
// may rewire its own event without pulling the list out from under the loop.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    if (!listener) return;
    Writable().push_back(std::move(listener));
  }
  void RemoveAllListeners() { listeners_.reset(); }
  size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

  void Invoke(Args... args) const {
    // Holding the list makes a change during the loop copy it first (see Writable).
    std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
    if (!snapshot) return;
    for (const Listener& listener : *snapshot) listener(args...);
  }

 private:
  std::vector<Listener>& Writable() {
    if (!listeners_)
      listeners_ = std::make_shared<std::vector<Listener>>();
    else if (listeners_.use_count() > 1)
      listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
    return *listeners_;
  }

  std::shared_ptr<std::vector<Listener>> listeners_;
};

}  // namespace engine
