/*
 * Keeps JSON exceptions from reaching the callers: parse errors and shape faults both become false
 * and a reason.
 */
#include "game/services/portal/JsonHelper.h"

namespace game::OrvekMiravoGame {

bool JsonHelper::Read(std::string_view json, std::string& error,
                      const std::function<void(const JsonObjectReader&)>& read) {
  try {
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end());
    // The reader refers to `doc` without copying it, so `read` must not keep the reader after
    // returning.
    read(JsonObjectReader(doc, ""));
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
  } catch (const JsonObjectReader::Fault& e) {
    error = e.what();
  }
  return false;
}

std::string JsonHelper::Dump(const nlohmann::json& doc) {
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game::OrvekMiravoGame
