// The instrument list of a sound ROM (1280 names) narrowed on each typed
// character of a query, as the "F " field does it: the budget is 5 ms per
// character. Needs an X display.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Context.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "model/Param.h"
#include "ui/Device_Link.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Widget_Host.h"

namespace {

constexpr int instruments = 1280;
constexpr int rom_id = 4;
constexpr int name_type_instrument = 2;

std::string record(const std::string& text) {
  std::string r = text;
  r.resize(16, ' ');
  return r;
}

const char* const words[] = {"Strings", "Piano", "Organ", "Brass", "Choir", "Bass", "Lead", "Pad"};

// The browser reads the names from the device object as in the program.
struct Device_Host : Widget_Host {
  Widget_Device& device() override { return link; }
  Device_Link link;
};

struct Browser_Fixture {
  Process process;
  Browser_Fixture() {
    previous_host = widget_host;
    set_widget_host(&host);
    process.replace_device();
    pxk->identity().set_rom(1, std::make_unique<ROM>(rom_id, 0, instruments));
    pxk->identity().set_rom_id(1, rom_id);
    for (int n = 0; n < instruments; ++n)
      pxk->identity().rom(1)->set_name(
          name_type_instrument, n,
          record(std::string(words[n % 8]) + " " + std::to_string(n)).c_str());
    window = new Fl_Double_Window(300, 400);
    browser = new Browser(10, 10, 280, 380);
    window->end();
    browser->set_id(Param::instrument, 0);
    browser->load(name_type_instrument, rom_id);
    browser->set_value(640);
    window->show();
    for (int i = 0; i < 10; ++i) Fl::wait(0.01);
  }
  ~Browser_Fixture() { set_widget_host(previous_host); }
  Device_Host host;
  Widget_Host* previous_host = nullptr;
  Fl_Double_Window* window;
  Browser* browser;
};

Browser_Fixture& fixture() {
  static Browser_Fixture f;
  return f;
}

// Each iteration types one character more of the query (and starts again
// after the whole query), applying the filter as a key press does.
void BM_filter_per_typed_character(benchmark::State& state) {
  Browser_Fixture& f = fixture();
  const std::string query = "stri*4";
  std::size_t typed = 0;
  for (auto _ : state) {
    typed = typed % query.size() + 1;
    f.browser->set_filter(query.substr(0, typed).c_str());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_filter_per_typed_character)->Unit(benchmark::kMillisecond);

// The same with the list drawn again after each character.
void BM_filter_and_draw(benchmark::State& state) {
  Browser_Fixture& f = fixture();
  const std::string query = "stri*4";
  std::size_t typed = 0;
  for (auto _ : state) {
    typed = typed % query.size() + 1;
    f.browser->set_filter(query.substr(0, typed).c_str());
    Fl::flush();
  }
}
BENCHMARK(BM_filter_and_draw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
