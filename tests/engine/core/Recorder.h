/*
 * Gives tests one ordered record of calls: the callback overrides pass a fixed word to Add, which
 * appends it to a vector owned by the test.
 */
#pragma once
// A component that writes every callback it receives into a shared list, for order tests.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::test {

class Recorder : public Component {
 public:
  // The log is not owned and must outlive the component, since OnDestroy still writes to it.
  explicit Recorder(std::vector<std::string>* log, std::string label = "") : log_(log), label_(std::move(label)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnGUI() override { Add("OnGUI"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationPause(bool p) override { Add(p ? "Pause(true)" : "Pause(false)"); }
  // With the label "a", Awake is logged as "a.Awake"; without a label it is just "Awake".
  void Add(const std::string& what) { log_->push_back(label_.empty() ? what : label_ + "." + what); }

 private:
  std::vector<std::string>* log_;
  std::string label_;
};

}  // namespace engine::test
