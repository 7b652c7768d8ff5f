#pragma once
// The fields of a form post, sent as one UTF-8 text part each, in the order they were added.
// The record server reads its fields by name, but a reply log or a proxy shows them in this order.
#include <string>
#include <vector>

namespace engine {

class WebForm {
 public:
  struct Field {
    std::string name;
    std::string value;
  };

  void AddField(std::string name, std::string value);
  const std::vector<Field>& fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

}  // namespace engine
