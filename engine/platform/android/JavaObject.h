#pragma once
// An object on the Java side, as the game holds it. The runtime that made it decides what the
// reference is (a global reference on the headset, a numbered stand-in in the fake plug-in) and
// releases it when the last copy goes; the game only passes it back into calls.
#include <memory>
#include <string>

namespace engine {

class JavaReference {
 public:
  virtual ~JavaReference() = default;
  virtual std::string className() const = 0;
  // How logs and tests tell one object from another: "com.example.Thing#3".
  virtual std::string Describe() const = 0;
};

class JavaObject {
 public:
  JavaObject() = default;  // Java's null
  explicit JavaObject(std::shared_ptr<const JavaReference> reference) : reference_(std::move(reference)) {}

  bool isNull() const { return !reference_; }
  explicit operator bool() const { return !isNull(); }
  const JavaReference* reference() const { return reference_.get(); }
  std::string className() const { return reference_ ? reference_->className() : std::string(); }
  std::string Describe() const { return reference_ ? reference_->Describe() : std::string("null"); }
  // The same Java object, not merely an equal one.
  bool operator==(const JavaObject& other) const { return reference_ == other.reference_; }

 private:
  std::shared_ptr<const JavaReference> reference_;
};

}  // namespace engine
