// The program library with ten thousand programs: importing them into a
// fresh database file (one bank file, and a folder of single program
// files), and one filter query over all entries, as the Library window runs
// it on every typed character.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/Program_Library.h"
#include "sim/Sim_Content.h"

namespace fs = std::filesystem;

namespace {

constexpr int programs = 10000;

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

// Ten thousand distinct programs, written once: a bank file holding all of
// them and a folder with one file each.
struct Fixture {
  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "tessaran-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    const Sim_Content content(5, {4}, Sim_Program_Form::standard, programs);
    std::vector<uint8_t> bank;
    fs::create_directory(root + "/folder");
    for (int n = 0; n < programs; ++n) {
      const std::vector<uint8_t> b = image_of(content.program(0, n));
      bank.insert(bank.end(), b.begin(), b.end());
      write(root + "/folder/" + std::to_string(n) + ".syx", b);
    }
    write(root + "/bank.syx", bank);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string database() const { return root + "/db/library.sqlite"; }
  void remove_database() const {
    std::error_code ec;
    fs::remove_all(root + "/db", ec);
  }
  std::string root;
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void import_into_fresh_library(benchmark::State& state, const std::string& what) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.remove_database();
    state.ResumeTiming();
    Program_Library lib;
    if (!lib.open(f.database())) state.SkipWithError(lib.error().c_str());
    const Program_Library::Import_Report r = lib.import_path(f.root + what);
    if (r.added != programs) state.SkipWithError("not every program was added");
    benchmark::DoNotOptimize(lib.entries().size());
  }
  state.counters["programs"] = programs;
}

void BM_import_bank_file(benchmark::State& state) { import_into_fresh_library(state, "/bank.syx"); }
BENCHMARK(BM_import_bank_file)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_import_folder(benchmark::State& state) { import_into_fresh_library(state, "/folder"); }
BENCHMARK(BM_import_folder)->Unit(benchmark::kMillisecond)->Iterations(3);

void filter(benchmark::State& state, const char* text, bool playable) {
  const Fixture& f = fixture();
  static Program_Library lib;
  if (!lib.is_open()) {
    f.remove_database();
    lib.open(f.database());
    lib.import_path(f.root + "/bank.syx");
  }
  Program_Library::Query q;
  q.text = text;
  q.only_playable = playable;
  q.playable = {0, 4};
  std::size_t shown = 0;
  for (auto _ : state) {
    std::vector<std::size_t> rows = lib.filter(q);
    shown = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["entries"] = static_cast<double>(lib.entries().size());
  state.counters["shown"] = static_cast<double>(shown);
}

// Start-up with a library of ten thousand programs: the file checked, the
// schema confirmed, every entry loaded.
void BM_open_library(benchmark::State& state) {
  const Fixture& f = fixture();
  const std::string path = f.root + "/open/library.sqlite";
  {
    Program_Library lib;
    lib.open(path);
    if (lib.entries().empty()) lib.import_path(f.root + "/bank.syx");
  }
  for (auto _ : state) {
    Program_Library lib;
    if (!lib.open(path) || lib.entries().size() != programs) state.SkipWithError("not opened");
    benchmark::DoNotOptimize(lib.entries().size());
  }
}
BENCHMARK(BM_open_library)->Unit(benchmark::kMillisecond);

void BM_filter_plain(benchmark::State& state) { filter(state, "str", false); }
BENCHMARK(BM_filter_plain)->Unit(benchmark::kMillisecond);

void BM_filter_glob(benchmark::State& state) { filter(state, "[a-m]*{pad,bass}?", true); }
BENCHMARK(BM_filter_glob)->Unit(benchmark::kMillisecond);

// Lists of alternatives holding stars: without remembering what was tried,
// time grows with the name's length to the power of their depth.
void BM_filter_nested_stars(benchmark::State& state) { filter(state, "{*{*{*{*{*{*{*~", false); }
BENCHMARK(BM_filter_nested_stars)->Unit(benchmark::kMillisecond);

void BM_filter_everything(benchmark::State& state) { filter(state, "", true); }
BENCHMARK(BM_filter_everything)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
