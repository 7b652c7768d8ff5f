#pragma once
// The save package: typed records kept in files of the persistent data folder, one file per name.
//
//   template <> struct engine::SaveAdapter<UserData> {
//     static std::string Serialize(const UserData& d);
//     static bool Deserialize(std::string_view text, UserData& d);   // false: not a UserData
//   };
//   store.Save("UserData.txt", data);
//   if (auto r = store.Load<UserData>("UserData.txt"); r.loaded()) data = r.value;
//
// A file is replaced whole (written beside it, flushed to disk, renamed over it), so a crash
// leaves either the old save or the new one. With encryption on, a file is sealed with
// XChaCha20-Poly1305 under a key stretched from the save password by argon2id; the file's header
// carries the salt and the stretching limits, so a file stays readable after the key strength
// setting changes. A file that is damaged, does not decrypt, does not read as the record, or is
// plain text while encryption is on (a hand-edited save) is never deleted: it is renamed to
// "<name>.corrupt-<UTC time>" and the load reports Corrupt, so the game starts without progress
// and the player's old file can still be recovered.
#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/BuildSettings.h"

namespace engine {

// Game code specialises this for each record it saves.
template <class T>
struct SaveAdapter;

enum class LoadStatus {
  Loaded,
  Missing,      // no such file: a first start
  Corrupt,      // the file was there but unusable; see movedTo
  InvalidName,  // the name was not a plain file name; nothing was read
};

const char* LoadStatusName(LoadStatus status);

template <class T>
struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  T value{};
  std::filesystem::path movedTo;  // where a corrupt file now is; empty if it could not be moved
  std::string error;
  bool loaded() const { return status == LoadStatus::Loaded; }
};

struct SaveOptions {
  bool encrypted = true;
  std::string password;
  KeyStrength keyStrength = KeyStrength::Interactive;
  static SaveOptions From(const BuildSettings& settings);
};

class SaveStore final : public WorldService {
 public:
  // Saves into the world's persistent data folder with the world's build settings, both read at
  // each call so that the command line may still change them after the store is made.
  explicit SaveStore(World& world);
  SaveStore(std::filesystem::path folder, SaveOptions options);
  ~SaveStore() override;
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  bool SaveText(std::string_view fileName, std::string_view text, std::string* error = nullptr);
  LoadResult<std::string> LoadText(std::string_view fileName);

  template <class T, class Adapter = SaveAdapter<T>>
  bool Save(std::string_view fileName, const T& value, std::string* error = nullptr) {
    return SaveText(fileName, Adapter::Serialize(value), error);
  }
  template <class T, class Adapter = SaveAdapter<T>>
  LoadResult<T> Load(std::string_view fileName);

  // Starts stretching the save key on a thread of its own: for the salt of the named file when it
  // is an encrypted save, else for a fresh salt. Stretching takes tens of milliseconds, too long
  // for a frame, so the game asks for it at start and the first load or save finds it done.
  void PrepareKey(std::string_view fileName);
  // Keys the calling thread had to stretch itself, because none was prepared or it did not fit.
  int keysStretchedOnCaller() const { return stretchedOnCaller_; }

  bool Exists(std::string_view fileName);
  std::filesystem::path folder();

  // A single file name: not empty, not "." or "..", no '/', '\\' or NUL.
  static bool IsPlainFileName(std::string_view name);

 private:
  struct Key {
    std::array<unsigned char, 32> passwordHash{};
    std::array<unsigned char, 16> salt{};
    uint64_t ops = 0;
    uint64_t mem = 0;
    std::array<unsigned char, 32> key{};
    bool valid = false;
  };

  SaveOptions options() const;
  bool CheckName(std::string_view fileName, std::string* error) const;
  // Renames a file that cannot be used and logs why; returns the new path, or empty if it stayed.
  std::filesystem::path SetAside(std::string_view fileName, std::string_view why);
  static Key Stretch(const std::string& password, const unsigned char* salt, uint64_t ops, uint64_t mem);
  // Takes over a key prepared on the other thread, waiting for it if it is not done.
  void AdoptPreparedKey();
  const Key* KeyFor(const std::string& password, const unsigned char* salt, uint64_t ops, uint64_t mem);
  std::optional<std::string> Seal(std::string_view text, const SaveOptions& options, std::string* error);
  // The plain text, or a reason it is unusable (and whether the file itself is at fault).
  std::optional<std::string> Open(const std::string& bytes, const SaveOptions& options, std::string* why,
                                  bool* fileAtFault);

  World* world_ = nullptr;
  std::filesystem::path folder_;
  SaveOptions options_;
  Key key_;
  std::future<Key> prepared_;
  int stretchedOnCaller_ = 0;
};

template <class T, class Adapter>
LoadResult<T> SaveStore::Load(std::string_view fileName) {
  LoadResult<std::string> text = LoadText(fileName);
  LoadResult<T> out;
  out.status = text.status;
  out.movedTo = std::move(text.movedTo);
  out.error = std::move(text.error);
  if (text.status != LoadStatus::Loaded) return out;
  if (!Adapter::Deserialize(text.value, out.value)) {
    out.value = T{};  // nothing half-read reaches the game
    out.status = LoadStatus::Corrupt;
    out.error = "it does not read as a saved record";
    out.movedTo = SetAside(fileName, out.error);
  }
  return out;
}

}  // namespace engine
