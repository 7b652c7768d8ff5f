/*
 * Keeps named save texts as files, sealed with a key stretched from a password when the options
 * ask for it. A save runs from the name check through sealing and a synced temporary file to a
 * rename; a load runs from the name check through reading to opening, and moves a file it cannot
 * use aside. Both share one cached key, which a background task may deliver: PrepareKey starts the
 * task, and AdoptPreparedKey collects its result before the cache is consulted. The store holds no
 * lock, so its calls belong on one thread.
 */
#include "engine/platform/SaveStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/SaveFormat.h"

namespace engine {

namespace {

constexpr size_t kSaltBytes = crypto_pwhash_argon2id_SALTBYTES;

struct Limits {
  uint64_t ops;
  uint64_t mem;
};

Limits LimitsOf(KeyStrength strength) {
  switch (strength) {
    case KeyStrength::Min: return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
    case KeyStrength::Interactive:
      return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
    case KeyStrength::Moderate:
      return {crypto_pwhash_argon2id_OPSLIMIT_MODERATE, crypto_pwhash_argon2id_MEMLIMIT_MODERATE};
    case KeyStrength::Sensitive:
      return {crypto_pwhash_argon2id_OPSLIMIT_SENSITIVE, crypto_pwhash_argon2id_MEMLIMIT_SENSITIVE};
  }
  // Reached only by a value outside the enum; Interactive has its own case, so the recursion ends
  // after one step.
  return LimitsOf(KeyStrength::Interactive);
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

bool SodiumReady() {
  // Runs once per process, and a failure is remembered for good. sodium_init returns 1 when the
  // library was already started, so 0 and 1 both count as ready.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// A fixed-size fingerprint by which a cached key is matched to its password, so that Key need not
// hold the password itself.
std::array<unsigned char, 32> HashOf(const std::string& password) {
  std::array<unsigned char, 32> h{};
  crypto_generichash(h.data(), h.size(), Bytes(password), password.size(), nullptr, 0);
  return h;
}

std::string ErrnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// A write may take only part of the data: if 4 of 10 bytes go out, `p` moves on by 4 and the loop
// runs again for the other 6. A call interrupted by a signal is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename in `folder` survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The stamp becomes part of a file name, so it has no colons, and its fixed-width fields sort by
// time. It fills 16 characters of the 32.
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &tm);
  return text;
}

}  // namespace

const char* LoadStatusName(LoadStatus status) {
  switch (status) {
    case LoadStatus::Loaded: return "Loaded";
    case LoadStatus::Missing: return "Missing";
    case LoadStatus::Corrupt: return "Corrupt";
    case LoadStatus::InvalidName: return "InvalidName";
  }
  return "Corrupt";
}

SaveOptions SaveOptions::From(const BuildSettings& settings) {
  return {settings.saveEncrypted, settings.savePassword, settings.saveKeyStrength};
}

SaveStore::SaveStore(World& world) : world_(&world) {
  world.Service<BuildConfig>();
  world.Service<PersistentData>();
}

SaveStore::SaveStore(std::filesystem::path folder, SaveOptions options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

SaveStore::~SaveStore() {
  // Blocks until a stretch still under way is done, so that the wipe below runs on the last key
  // this store will hold.
  AdoptPreparedKey();
  sodium_memzero(&key_, sizeof key_);
}

SaveOptions SaveStore::options() const {
  return world_ ? SaveOptions::From(world_->Service<BuildConfig>().settings) : options_;
}

std::filesystem::path SaveStore::folder() {
  if (world_) return world_->Service<PersistentData>().persistentDataPath();
  return folder_;
}

bool SaveStore::IsPlainFileName(std::string_view name) {
  // The explicit length 3 keeps the NUL in the set; taken as a plain C string, the literal would
  // end before it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool SaveStore::CheckName(std::string_view fileName, std::string* error) const {
  if (IsPlainFileName(fileName)) return true;
  // A refused name may hold control bytes; the log gets them escaped.
  std::string shown;
  for (char c : fileName) {
    // A line break in the name is shown as \x0a, so a refused name cannot split the log line. The
    // cast keeps bytes from 0x80 up from counting as negative and being escaped too.
    if (static_cast<unsigned char>(c) < 0x20) shown += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
    else shown += c;
  }
  std::string why = fmt::format(
      "Save file name \"{}\" refused: it must be a plain file name, without folders, \"..\" or a leading '/'",
      shown);
  Log::Error(why);
  if (error) *error = why;
  return false;
}

bool SaveStore::Exists(std::string_view fileName) {
  if (!CheckName(fileName, nullptr)) return false;
  std::error_code ec;
  // A folder of that name gives false, and so does a failed query, because the error code overload
  // does not throw.
  return std::filesystem::is_regular_file(folder() / fileName, ec);
}

// Static, so it can run on the PrepareKey thread without touching the store. `salt` must point to
// 16 bytes. The password hash, salt and limits are kept beside the key, because KeyFor compares
// them all before using it again.
SaveStore::Key SaveStore::Stretch(const std::string& password, const unsigned char* salt, uint64_t ops,
                                  uint64_t mem) {
  Key key;
  if (crypto_pwhash(key.key.data(), key.key.size(), password.data(), password.size(), salt, ops,
                    static_cast<size_t>(mem), crypto_pwhash_ALG_ARGON2ID13) != 0)
    return Key{};  // out of memory: the key is left invalid
  key.passwordHash = HashOf(password);
  std::memcpy(key.salt.data(), salt, kSaltBytes);
  key.ops = ops;
  key.mem = mem;
  key.valid = true;
  return key;
}

void SaveStore::PrepareKey(std::string_view fileName) {
  SaveOptions o = options();
  // Returns without a word when no key can be prepared; a later save or load reports the reason if
  // it matters there.
  if (!o.encrypted || o.password.empty() || !SodiumReady() || !IsPlainFileName(fileName)) return;
  // The pending key may be the very one wanted now, and assigning over a future from std::async
  // would wait for its task anyway.
  AdoptPreparedKey();
  Limits limits = LimitsOf(o.keyStrength);
  std::array<unsigned char, kSaltBytes> salt{};
  randombytes_buf(salt.data(), salt.size());
  // A missing file reads as no bytes and keeps the fresh salt with the limits from the settings. A
  // readable header replaces both, since only the file's own values lead to the key that opens it.
  std::ifstream in(folder() / fileName, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string unusable;
  if (LooksSealed(bytes))
    if (std::optional<SealedHeader> header = ReadSealedHeader(bytes, &unusable)) {
      limits = {header->ops, header->mem};
      salt = header->salt;
    }
  // Taken before the password is moved into the task below.
  auto hash = HashOf(o.password);
  if (key_.valid && key_.passwordHash == hash && key_.ops == limits.ops && key_.mem == limits.mem &&
      std::memcmp(key_.salt.data(), salt.data(), kSaltBytes) == 0)
    return;
  // The task owns its copies of password, salt and limits, so nothing in the store has to stay
  // unchanged while it runs.
  prepared_ = std::async(std::launch::async, [password = std::move(o.password), salt, limits] {
    return Stretch(password, salt.data(), limits.ops, limits.mem);
  });
}

// get() empties the future, so the next call returns at the first line. A failed stretch leaves
// the cached key as it was, and the local copy is wiped in both cases.
void SaveStore::AdoptPreparedKey() {
  if (!prepared_.valid()) return;
  Key key = prepared_.get();
  if (key.valid) {
    sodium_memzero(&key_, sizeof key_);
    key_ = key;
  }
  sodium_memzero(&key, sizeof key);
}

// A change in password, salt, ops or mem gives a different key, so all four must match. The
// pointer leads into key_ and holds only until the cache next changes. After a failed stretch the
// cache stays invalid, and the next call tries again.
const SaveStore::Key* SaveStore::KeyFor(const std::string& password, const unsigned char* salt, uint64_t ops,
                                        uint64_t mem) {
  AdoptPreparedKey();
  if (key_.valid && key_.passwordHash == HashOf(password) && key_.ops == ops && key_.mem == mem &&
      std::memcmp(key_.salt.data(), salt, kSaltBytes) == 0)
    return &key_;
  sodium_memzero(&key_, sizeof key_);
  // Counted before the attempt, so a failed stretch counts as well.
  ++stretchedOnCaller_;
  key_ = Stretch(password, salt, ops, mem);
  return key_.valid ? &key_ : nullptr;
}

std::optional<std::string> SaveStore::Seal(std::string_view text, const SaveOptions& o, std::string* error) {
  if (!SodiumReady()) {
    *error = "the encryption library could not start";
    return std::nullopt;
  }
  if (o.password.empty()) {
    *error = "save encryption is on but the build sets no save password";
    return std::nullopt;
  }
  Limits limits = LimitsOf(o.keyStrength);
  AdoptPreparedKey();
  // One salt (and so one stretched key) per store and password; every file gets its own nonce.
  std::array<unsigned char, kSaltBytes> salt{};
  // Taking over the cached salt makes KeyFor find its key, so a run of saves stretches once. If
  // the last load came from a file with other limits, the match fails here, and this save draws a
  // new salt and stretches under the current setting.
  if (key_.valid && key_.passwordHash == HashOf(o.password) && key_.ops == limits.ops && key_.mem == limits.mem)
    salt = key_.salt;
  else
    randombytes_buf(salt.data(), salt.size());
  const Key* key = KeyFor(o.password, salt.data(), limits.ops, limits.mem);
  if (!key) {
    *error = "the save key could not be made (not enough memory)";
    return std::nullopt;
  }
  SealedHeader header{.ops = limits.ops, .mem = limits.mem, .salt = salt};
  // Drawn for each call, even when the same file is saved again: a nonce must not repeat under one
  // key, and many saves share this key.
  randombytes_buf(header.nonce.data(), header.nonce.size());
  return engine::Seal(text, header, key->key);
}

std::optional<std::string> SaveStore::Open(const std::string& bytes, const SaveOptions& o, std::string* why,
                                           bool* fileAtFault) {
  *fileAtFault = true;
  // The first bytes decide whether to decrypt, not the setting: a sealed file is still opened with
  // encryption off, provided the password matches.
  if (!LooksSealed(bytes)) {
    if (o.encrypted) {
      *why = "it is not encrypted, and this build only trusts encrypted saves";
      return std::nullopt;
    }
    return bytes;
  }
  const std::optional<SealedHeader> header = ReadSealedHeader(bytes, why);
  if (!header) return std::nullopt;
  if (!SodiumReady()) {
    *fileAtFault = false;
    *why = "the encryption library could not start";
    return std::nullopt;
  }
  const Key* key = KeyFor(o.password, header->salt.data(), header->ops, header->mem);
  if (!key) {
    *fileAtFault = false;
    *why = "the save key could not be made (not enough memory)";
    return std::nullopt;
  }
  std::optional<std::string> text = Unseal(bytes, key->key);
  if (!text) *why = "it does not decrypt with this build's save password, or it is damaged";
  return text;
}

bool SaveStore::SaveText(std::string_view fileName, std::string_view text, std::string* error) {
  if (!CheckName(fileName, error)) return false;
  auto fail = [&](const std::string& why) {
    std::string message = fmt::format("Save \"{}\" not written: {}", fileName, why);
    Log::Error(message);
    if (error) *error = message;
    return false;
  };
  SaveOptions o = options();
  std::string bytes;
  if (o.encrypted) {
    std::string why;
    std::optional<std::string> sealed = Seal(text, o, &why);
    if (!sealed) return fail(why);
    bytes = std::move(*sealed);
  } else {
    bytes = std::string(text);
  }

  std::filesystem::path dir = folder();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail(fmt::format("the folder \"{}\" cannot be made: {}", dir.string(), ec.message()));
  // The temporary file lies in the target's own folder because a rename cannot cross file systems.
  // mkstemp fills in the X characters within this string, which is then the real path.
  std::string temp = (dir / fmt::format(".{}.tmp-XXXXXX", fileName)).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(fmt::format("no temporary file in \"{}\": {}", dir.string(), ErrnoText(errno)));
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Kept at once, since close and unlink may overwrite errno. A close error counts only if the
  // write had succeeded, so the first cause is the one reported.
  int writeErrno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    writeErrno = errno;
  }
  if (!written) {
    ::unlink(temp.c_str());
    return fail(ErrnoText(writeErrno));
  }
  std::filesystem::path target = dir / fileName;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int renameErrno = errno;
    ::unlink(temp.c_str());
    return fail(ErrnoText(renameErrno));
  }
  SyncFolder(dir);
  if (error) error->clear();
  return true;
}

LoadResult<std::string> SaveStore::LoadText(std::string_view fileName) {
  LoadResult<std::string> out;
  if (!CheckName(fileName, &out.error)) {
    out.status = LoadStatus::InvalidName;
    return out;
  }
  std::filesystem::path path = folder() / fileName;
  std::error_code ec;
  std::filesystem::file_status st = std::filesystem::status(path, ec);
  // Only not_found counts as a first start; a folder of that name or a failed status query goes on
  // to the unreadable branch.
  if (st.type() == std::filesystem::file_type::not_found) {
    out.status = LoadStatus::Missing;
    return out;
  }
  // Stands until the text is open, so the early returns below report Corrupt, even where the file
  // is not at fault and stays in place with movedTo empty.
  out.status = LoadStatus::Corrupt;
  std::string bytes;
  bool read = false;
  if (st.type() == std::filesystem::file_type::regular) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    if (in) {
      // An empty file sets the fail bit on `buffer`, not on `in`, so it counts as read. Open then
      // refuses it with encryption on and returns an empty text with it off.
      buffer << in.rdbuf();
      read = !in.bad();
      bytes = std::move(buffer).str();
    }
  }
  if (!read) {
    out.error = ec ? ec.message() : "it cannot be read as a file";
    out.movedTo = SetAside(fileName, out.error);
    return out;
  }
  bool fileAtFault = true;
  std::optional<std::string> text = Open(bytes, options(), &out.error, &fileAtFault);
  if (!text) {
    if (fileAtFault) {
      out.movedTo = SetAside(fileName, out.error);
    } else {
      // The file may be fine; it stays where it is for the next start to try again.
      Log::Errorf("Save \"{}\" not loaded: {}", fileName, out.error);
    }
    return out;
  }
  out.status = LoadStatus::Loaded;
  out.value = std::move(*text);
  return out;
}

std::filesystem::path SaveStore::SetAside(std::string_view fileName, std::string_view why) {
  std::filesystem::path dir = folder();
  std::filesystem::path from = dir / fileName;
  std::string base = fmt::format("{}.corrupt-{}", fileName, UtcStamp());
  std::filesystem::path to = dir / base;
  std::error_code ec;
  // A rename would replace an existing file, so a free name is sought first: a second failure
  // within the same second gets "-2", a third "-3".
  for (int n = 2; std::filesystem::exists(to, ec); ++n) to = dir / fmt::format("{}-{}", base, n);
  std::filesystem::rename(from, to, ec);
  if (ec) {
    Log::Errorf("Save \"{}\" is unusable ({}) and could not be moved aside: {}; it is left in place", fileName, why,
                ec.message());
    return {};
  }
  SyncFolder(dir);
  Log::Errorf("Save \"{}\" is unusable ({}); moved aside to \"{}\", the game goes on without it", fileName, why,
              to.filename().string());
  return to;
}

}  // namespace engine
