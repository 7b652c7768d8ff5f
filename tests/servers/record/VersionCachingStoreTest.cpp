/*
 * Checks that version questions keep being answered from a cache while the store behind it fails,
 * and that the cache later picks up changes. Requests go from the service to the caching store,
 * then to a switchable store, then to a memory store. The test writes to the memory store directly
 * to imitate a change from elsewhere, and through the cache for a change of its own.
 */
#include "servers/record/VersionCachingStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "servers/record/MemoryStore.h"
#include "servers/record/RecordService.h"

using namespace std::chrono_literals;

namespace {

// A store in front of a memory store that can be taken down, as a database server can.
class OutageStore final : public record::RecordStore {
 public:
  explicit OutageStore(record::RecordStore& inner) : inner_(inner) {}

  record::PlayerRecord AddOutcome(std::string_view g, std::string_view n, record::Outcome o) override {
    return Up().AddOutcome(g, n, o);
  }
  std::optional<record::PlayerRecord> FindRecord(std::string_view g, std::string_view n) override {
    return Up().FindRecord(g, n);
  }
  void SubmitScore(std::string_view g, std::string_view n, std::int32_t s) override { Up().SubmitScore(g, n, s); }
  record::Board ReadBoard(std::string_view g, std::string_view n, std::size_t top) override { return Up().ReadBoard(g, n, top); }
  std::optional<std::string> CurrentVersion(std::string_view g) override { return Up().CurrentVersion(g); }
  void SetVersion(std::string_view g, std::string_view v) override { Up().SetVersion(g, v); }
  std::map<std::string, std::string> Versions() override { return Up().Versions(); }

  // Atomic, because the test flips it while refreshes may be reading it from another thread.
  std::atomic<bool> down{false};

 private:
  // The overrides all reach the inner store through here, so one flag fails every operation alike.
  record::RecordStore& Up() {
    if (down) throw record::StoreError("postgresql: cannot connect: Connection refused");
    return inner_;
  }
  record::RecordStore& inner_;
};

TEST(VersionCachingStoreTest, TheVersionCheckIsAnsweredWhileTheDatabaseIsDown) {
  const auto database = record::MakeMemoryStore();
  database->SetVersion("Archery", "1.4.2");
  OutageStore store(*database);
  record::VersionCachingStore cached(store, 20ms);
  const record::RecordService service(cached, std::nullopt);
  const auto check = [&](const char* version) {
    return service.Serve("/Version/CheckVersion.php", {{"Game", "Archery"}, {"Version", version}}, std::nullopt);
  };

  store.down = true;
  // Five times the 20 ms given to the cache, so the answers below come after refreshes have had
  // time to fail.
  std::this_thread::sleep_for(100ms);  // refreshes fail meanwhile, and keep what they knew
  EXPECT_EQ(check("1.4.2"), (record::Reply{200, "1"}));
  EXPECT_EQ(check("1.4.1"), (record::Reply{200, "0"}));
  // Player records are not cached, so this request reaches the failing store and shows that the
  // outage is real.
  EXPECT_EQ(service.Serve("/LeaderBoard/RecordRead.php", {{"Game", "Archery"}, {"Name", "Robin"}}, std::nullopt).status, 500);

  // A version set behind the server's back, by another server or set-version, shows.
  store.down = false;
  database->SetVersion("Archery", "1.5.0");
  // Polling ends as soon as the new version appears; the ten seconds only bound a failing run, and
  // the expectation below then reports it.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (check("1.5.0").body != "1" && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(check("1.5.0"), (record::Reply{200, "1"}));

  // One set through the server shows at once.
  cached.SetVersion("Other", "2");
  EXPECT_EQ(service.Serve("/Version/CheckVersion.php", {{"Game", "Other"}, {"Version", "2"}}, std::nullopt).body, "1");
}

}  // namespace
