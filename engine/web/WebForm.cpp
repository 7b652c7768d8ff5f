/*
 * Appends form fields in call order, keeping repeated names as separate entries.
 */
#include "engine/web/WebForm.h"

namespace engine {

void WebForm::AddField(std::string name, std::string value) {
  fields_.push_back(Field{std::move(name), std::move(value)});
}

}  // namespace engine
