/*
 * Looks up form fields by name and refuses, through RefuseField, values that break the rules. The
 * views returned point into the form's own strings, so they last only while the form lives
 * unchanged.
 */
#include "servers/record/Form.h"

#include "servers/record/RequestError.h"
#include "servers/record/Text.h"

namespace record {

std::string_view Form::Text(std::string_view field, std::size_t maxBytes) const {
  const std::pair<std::string, std::string>* found = nullptr;
  for (const auto& entry : fields_) {
    // The scan goes on after a match, so a repeated field is refused instead of one value silently
    // winning.
    if (entry.first != field) continue;
    if (found) RefuseField(field, "is given more than once");
    found = &entry;
  }
  if (!found) RefuseField(field, "is missing");
  const std::string_view value = found->second;
  if (value.size() > maxBytes) RefuseField(field, "is longer than " + std::to_string(maxBytes) + " bytes");
  if (!IsValidUtf8(value)) RefuseField(field, "is not valid UTF-8");
  return value;
}

std::string_view Form::Label(std::string_view field, std::size_t maxBytes) const {
  const std::string_view value = Text(field, maxBytes);
  // Text accepts a field that is present but empty, so this is checked here.
  if (value.empty()) RefuseField(field, "is empty");
  if (HasForbiddenCharacters(value)) RefuseField(field, "holds a control or separator character");
  return value;
}

}  // namespace record
