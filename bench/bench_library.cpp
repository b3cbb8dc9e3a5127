// The program library at 10,000, 100,000 and 250,000 programs (the
// argument of every benchmark): importing bank files into a fresh database
// (in the foreground, and in the background with the library's thread's
// share of it), opening, the queries the Library window runs on each typed
// character, adding one program, and what memory and disk the entries take.
//
// The figures of interest are the counters: programs_per_s (import),
// gui_us_per_program (the library's thread during a background import),
// rss_bytes_per_entry and db_bytes_per_program (open).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "library/Library_Queries.h"
#include "library/Program_Library.h"
#include "sim/Sim_Content.h"

namespace fs = std::filesystem;

namespace {

// A bank file holds at most 32 MB: the programs are spread over files of
// this many.
constexpr int programs_per_bank = 20000;

std::vector<uint8_t> image_of(const Sim_Program& p) {
  std::vector<uint8_t> out;
  for (int k = 0; k <= p.data_packets(); ++k) {
    std::vector<uint8_t> m = p.packet(k, k == 0 ? 1 : 2, 0);
    out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

void write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Distinct programs written once per size as bank files in a folder, and
// a library of them, imported once.
struct Fixture {
  explicit Fixture(int n) : programs(n) {
    std::string pattern = (fs::temp_directory_path() / "tessaran-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directory(root + "/banks");
    const Sim_Content content(5, {4}, Sim_Program_Form::standard, n + extra);
    std::vector<uint8_t> bank;
    for (int k = 0; k < n; ++k) {
      const std::vector<uint8_t> b = image_of(content.program(0, k));
      bank.insert(bank.end(), b.begin(), b.end());
      if ((k + 1) % programs_per_bank == 0 || k + 1 == n) {
        write(root + "/banks/" + std::to_string(k / programs_per_bank) + ".syx", bank);
        bank.clear();
      }
    }
    for (int k = n; k < n + extra; ++k) more.push_back(image_of(content.program(0, k)));
    Program_Library lib;
    lib.open(library());
    lib.import_path(root + "/banks");
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string library() const { return root + "/library/library.sqlite"; }
  // Programs kept aside for adding one at a time.
  static constexpr int extra = 2000;
  int programs;
  std::string root;
  std::vector<std::vector<uint8_t>> more;
};

const Fixture& fixture(int n) {
  static std::map<int, std::unique_ptr<Fixture>> made;
  auto& f = made[n];
  if (!f) f = std::make_unique<Fixture>(n);
  return *f;
}

void remove_folder(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

void BM_import_bank_files(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  const std::string folder = f.root + "/import";
  for (auto _ : state) {
    state.PauseTiming();
    remove_folder(folder);
    state.ResumeTiming();
    Program_Library lib;
    if (!lib.open(folder + "/library.sqlite")) state.SkipWithError(lib.error().c_str());
    const Program_Library::Import_Report r = lib.import_path(f.root + "/banks");
    if (r.added != f.programs) state.SkipWithError("not every program was added");
  }
  state.counters["programs_per_s"] =
      benchmark::Counter(static_cast<double>(f.programs) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The same in the background: the time is the import's end to end; the
// library's own thread only starts it, looks at the progress every 10 ms
// (as a progress window would) and takes the new entries at the end.
void BM_import_in_background(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  const std::string folder = f.root + "/background";
  double gui_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    remove_folder(folder);
    Program_Library lib;
    if (!lib.open(folder + "/library.sqlite")) state.SkipWithError(lib.error().c_str());
    state.ResumeTiming();
    using clock = std::chrono::steady_clock;
    auto t = clock::now();
    lib.start_import({f.root + "/banks"});
    gui_seconds += std::chrono::duration<double>(clock::now() - t).count();
    for (;;) {
      t = clock::now();
      const bool done = lib.import_progress().finished;
      gui_seconds += std::chrono::duration<double>(clock::now() - t).count();
      if (done) break;
      usleep(10000);
    }
    t = clock::now();
    const Program_Library::Import_Report r = lib.finish_import();
    gui_seconds += std::chrono::duration<double>(clock::now() - t).count();
    if (r.added != f.programs || lib.entries().size() != static_cast<std::size_t>(f.programs))
      state.SkipWithError("not every program was added");
  }
  state.counters["programs_per_s"] =
      benchmark::Counter(static_cast<double>(f.programs) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["gui_us_per_program"] =
      gui_seconds * 1e6 /
      (static_cast<double>(f.programs) * static_cast<double>(state.iterations()));
}

// Start-up: the file checked, the schema confirmed, every entry loaded;
// with the memory the entries take and the file's size per program.
void BM_open(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  double rss_per_entry = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const long before = resident_bytes();
    state.ResumeTiming();
    Program_Library lib;
    if (!lib.open(f.library()) || lib.entries().size() != static_cast<std::size_t>(f.programs))
      state.SkipWithError("not opened");
    state.PauseTiming();
    rss_per_entry =
        static_cast<double>(resident_bytes() - before) / static_cast<double>(lib.entries().size());
    state.ResumeTiming();
  }
  std::error_code ec;
  const auto bytes = fs::file_size(f.library(), ec);
  state.counters["rss_bytes_per_entry"] = rss_per_entry;
  state.counters["db_bytes_per_program"] = static_cast<double>(bytes) / f.programs;
}

// The library's thread during a start-up that opens in the background:
// starting it, and taking the opened library once it is ready.
void BM_open_in_background_gui(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto lib = std::make_unique<Program_Library>();
    state.ResumeTiming();
    lib->start_open(f.library());
    state.PauseTiming();
    lib->wait_for_open();
    state.ResumeTiming();
    if (!lib->finish_open() || lib->entries().size() != static_cast<std::size_t>(f.programs))
      state.SkipWithError("not opened");
    state.PauseTiming();
    lib.reset();
    state.ResumeTiming();
  }
}

Program_Library& opened(const Fixture& f) {
  static std::map<const Fixture*, std::unique_ptr<Program_Library>> libraries;
  auto& lib = libraries[&f];
  if (!lib) {
    lib = std::make_unique<Program_Library>();
    lib->open(f.library());
  }
  return *lib;
}

struct Query_Case {
  const char* text;
  bool playable;
  bool favourites;
};

// One query as the background thread runs it, over a snapshot.
void query(benchmark::State& state, Query_Case c) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  Program_Library& lib = opened(f);
  Library_Query q;
  q.text = c.text;
  q.only_playable = c.playable;
  q.playable = {0, 4};
  q.only_favourites = c.favourites;
  if (c.favourites && !lib.entries().front().favourite) {
    // One in a hundred marked.
    std::vector<int64_t> ids;
    for (std::size_t row = 0; row < lib.entries().size(); row += 100)  // the newest included
      ids.push_back(lib.entries()[row].id);
    lib.set_favourite(ids, true);
  }
  const auto entries = lib.snapshot();
  std::vector<uint32_t> rows;
  for (auto _ : state) {
    Library_Matching::run(*entries, q, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["entries"] = static_cast<double>(entries->size());
  state.counters["shown"] = static_cast<double>(rows.size());
}

void BM_query_letter(benchmark::State& state) { query(state, {"s", false, false}); }
void BM_query_word(benchmark::State& state) { query(state, {"str", false, false}); }
void BM_query_glob_playable(benchmark::State& state) {
  query(state, {"[a-m]*{pad,bass}?", true, false});
}
void BM_query_favourites(benchmark::State& state) { query(state, {"", false, true}); }
void BM_query_everything(benchmark::State& state) { query(state, {"", true, false}); }
// Lists of alternatives holding stars: the matcher's worst case.
void BM_query_nested_stars(benchmark::State& state) {
  query(state, {"{*{*{*{*{*{*{*~", false, false});
}

// From the submit to the result ready to be taken: what the user waits for
// the list after a keystroke (the worker reading in parts, where there are
// cores).
void background_query(benchmark::State& state, Query_Case c) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  Program_Library& lib = opened(f);
  Library_Query q;
  q.text = c.text;
  q.only_playable = c.playable;
  q.playable = {0, 4};
  std::mutex m;
  std::condition_variable ready;
  bool done = false;
  Library_Queries queries;
  queries.on_result([&] {
    std::lock_guard<std::mutex> lock(m);
    done = true;
    ready.notify_all();
  });
  const auto entries = lib.snapshot();
  std::size_t shown = 0;
  for (auto _ : state) {
    done = false;
    queries.submit(entries, q);
    std::unique_lock<std::mutex> lock(m);
    ready.wait(lock, [&] { return done; });
    lock.unlock();
    Library_Queries::Result r;
    queries.take_result(r);
    shown = r.rows.size();
  }
  state.counters["shown"] = static_cast<double>(shown);
}

void BM_background_query_word(benchmark::State& state) {
  background_query(state, {"str", false, false});
}
void BM_background_query_glob_playable(benchmark::State& state) {
  background_query(state, {"[a-m]*{pad,bass}?", true, false});
}
void BM_background_query_nested_stars(benchmark::State& state) {
  background_query(state, {"{*{*{*{*{*{*{*~", false, false});
}

// What the library's thread pays for a keystroke: a snapshot of the
// entries just changed (a program arrived) and the submit.
void BM_submit_after_change(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  Program_Library& lib = opened(f);
  Library_Queries queries;
  Library_Query q;
  q.text = "str";
  const int64_t id = lib.entries().front().id;
  bool on = false;
  for (auto _ : state) {
    lib.set_favourite(std::vector<int64_t>{id}, on = !on);
    benchmark::DoNotOptimize(queries.submit(lib.snapshot(), q));
  }
}

// One program arriving at a library of the given size, a snapshot taken
// after each as the window's next query would.
void BM_add_one(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  const std::string copy = f.root + "/add/library.sqlite";
  remove_folder(f.root + "/add");
  fs::create_directories(f.root + "/add");
  fs::copy_file(f.library(), copy);
  Program_Library lib;
  lib.open(copy);
  const Program_Library::Source source{Program_Origin::device, "Proteus 2000", ""};
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == f.more.size()) {
      state.SkipWithError("out of programs");
      break;
    }
    const std::vector<uint8_t>& image = f.more[next++];
    bool added = false;
    lib.add(image.data(), image.size(), source, &added);
    if (!added) state.SkipWithError("not added");
    benchmark::DoNotOptimize(lib.snapshot());
  }
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->Arg(250000); }

BENCHMARK(BM_import_bank_files)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_import_in_background)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_open)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_open_in_background_gui)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_query_letter)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_query_word)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_query_glob_playable)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_query_favourites)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_query_everything)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_query_nested_stars)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_background_query_word)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_background_query_glob_playable)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_background_query_nested_stars)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_submit_after_change)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_add_one)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
