/*
 * Moves component state between JSON objects and live components through a table of named read and
 * write functions. Reading looks up each JSON key and reports an unknown one to the FieldReader
 * under its pointer path, then carries on. Writing walks the same entries to build one object.
 * ReadValue handles a single value whose kind is known only at run time.
 */
#include "engine/core/FieldTable.h"

#include <algorithm>

namespace engine {

// A class's own entries are searched before its base's, so a name listed in both resolves to the
// derived entry. The pointer leads into entries_, so a later Add on that table may invalidate it.
const FieldTable::Entry* FieldTable::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return base_ ? base_->Find(name) : nullptr;
}

std::vector<const FieldTable::Entry*> FieldTable::All() const {
  std::vector<const Entry*> all = base_ ? base_->All() : std::vector<const Entry*>{};
  for (const Entry& e : entries_) all.push_back(&e);
  return all;
}

void FieldTable::Read(Component& target, const nlohmann::ordered_json& fields, FieldReader& reader,
                      const std::string& pointer, const std::vector<std::string>& skip) const {
  for (const auto& [name, value] : fields.items()) {
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    const std::string at = pointer + "/" + detail::PointerToken(name);
    if (const Entry* e = Find(name))
      e->read(target, value, reader, at);
    else
      reader.Fault(at, "unknown field \"" + name + "\"");
  }
}

namespace {

// The value is decoded into a local first, so out keeps its old content when the codec fails.
template <class T>
bool ReadAs(const nlohmann::ordered_json& j, Value& out, FieldReader& r, const std::string& at) {
  T value{};
  if (!FieldCodec<T>::Read(j, value, r, at)) return false;
  out = std::move(value);
  return true;
}

}  // namespace

bool ReadValue(const nlohmann::ordered_json& j, ValueKind kind, Value& out, FieldReader& r, const std::string& at) {
  switch (kind) {
    case ValueKind::Bool: return ReadAs<bool>(j, out, r, at);
    case ValueKind::Int: return ReadAs<int32_t>(j, out, r, at);
    case ValueKind::Float: return ReadAs<float>(j, out, r, at);
    case ValueKind::String: return ReadAs<std::string>(j, out, r, at);
    case ValueKind::Vector2: return ReadAs<Vector2>(j, out, r, at);
    case ValueKind::Vector3: return ReadAs<Vector3>(j, out, r, at);
    case ValueKind::Quaternion: return ReadAs<Quaternion>(j, out, r, at);
    case ValueKind::IntArray: return ReadAs<std::vector<int32_t>>(j, out, r, at);
    case ValueKind::FloatArray: return ReadAs<std::vector<float>>(j, out, r, at);
    case ValueKind::StringArray: return ReadAs<std::vector<std::string>>(j, out, r, at);
    case ValueKind::ByteArray:
      // Bytes travel between headsets; nothing a scene sets is made of them.
      r.Fault(at, "a byte array is not a value a scene file can set");
      return false;
  }
  return false;
}

nlohmann::ordered_json FieldTable::Write(const Component& source, FieldWriter& writer) const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // If base and derived class list the same name, the derived entry comes later and overwrites the
  // base's value, which matches what Find picks for reading.
  for (const Entry* e : All()) out[e->name] = e->write(source, writer);
  return out;
}

}  // namespace engine
