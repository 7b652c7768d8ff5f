// In-process store costs: how group commit scales durable writes with concurrent callers, and
// what a board read costs on a full board.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "servers/record/RecordStore.h"

namespace {

struct BenchDatabase {
  BenchDatabase() : dir(std::filesystem::temp_directory_path() / ("archery-record-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~BenchDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string Location(const char* file) const { return "sqlite:" + (dir / file).string(); }
  std::filesystem::path dir;
};

const BenchDatabase& Database() {
  static const BenchDatabase instance;
  return instance;
}

record::RecordStore& WriteStore() {
  static const std::unique_ptr<record::RecordStore> store = record::OpenStore(Database().Location("writes.db"));
  return *store;
}

// 10,000 players, scores with plenty of ties.
record::RecordStore& FullBoard() {
  static const std::unique_ptr<record::RecordStore> store = [] {
    auto s = record::OpenStore(Database().Location("board.db"));
    for (int i = 0; i < 10000; ++i) s->SubmitScore("Test", "player" + std::to_string(i), (i * 7919) % 5000);
    return s;
  }();
  return *store;
}

// Every iteration is one durable commit's worth of waiting for a lone caller; with more callers
// the writes share commits.
void BM_SqliteWinDurable(benchmark::State& state) {
  record::RecordStore& store = WriteStore();
  const std::string name = "player" + std::to_string(state.thread_index());
  for (auto _ : state) benchmark::DoNotOptimize(store.AddOutcome("Archery", name, record::Outcome::Win));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteWinDurable)->Threads(1)->Threads(4)->Threads(16)->Threads(64)->UseRealTime();

void BM_SqliteBoardRead(benchmark::State& state) {
  record::RecordStore& store = FullBoard();
  for (auto _ : state) benchmark::DoNotOptimize(store.ReadBoard("Test", "player4242", 10));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteBoardRead)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
