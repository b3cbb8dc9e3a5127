/*
 * Times a Sysex_Assembler putting one 1021-byte SysEx message together from pieces, over and over,
 * with a sink that only counts what it is given. The count is compared with the expected total
 * after the timed loop, so lost messages turn the run into an error.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "midi/Midi_Filter.h"
#include "midi/Sysex_Assembler.h"

namespace {

class Counting_Sink : public Sysex_Assembler::Sink {
 public:
  void sysex_entry(const uint8_t* entry, std::size_t length) override {
    benchmark::DoNotOptimize(entry);
    bytes += length;
  }
  void channel_event(uint8_t, uint8_t, uint8_t) override { ++events; }
  std::size_t bytes = 0;
  std::size_t events = 0;
};

// The mask keeps the filler below 0x80, so no filler byte reads as a status byte inside the
// message: index 127 gives 0x7F, index 128 gives 0 again. Lengths 1 to 7 still give 8 bytes.
std::vector<uint8_t> message(std::size_t length) {
  std::vector<uint8_t> m{0xF0, 0x18, 0x0F, 0x00, 0x55, 0x10, 0x02};
  while (m.size() < length - 1) m.push_back(static_cast<uint8_t>(m.size() & 0x7F));
  m.push_back(0xF7);
  return m;
}

}  // namespace

// Assembly of device input handed over in pieces of the given size (1: byte
// by byte; 1021: whole messages).
static void BM_SysexAssembly(benchmark::State& state) {
  const std::size_t piece = static_cast<std::size_t>(state.range(0));
  const std::vector<uint8_t> m = message(1021);
  Counting_Sink sink;
  Sysex_Assembler assembler(sink, Midi_Filter::device_input);
  for (auto _ : state) {
    // The last piece is cut to what remains: pieces of 4 make 255 full calls and one of 1 byte.
    for (std::size_t at = 0; at < m.size(); at += piece)
      assembler.feed(m.data() + at, std::min(piece, m.size() - at), 0x00,
                     Midi_Filter::all_channels);
  }
  // Each message must reach the sink as 1024 bytes, three more than were fed.
  if (sink.bytes != state.iterations() * (m.size() + 3)) state.SkipWithError("messages lost");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m.size()));
}
BENCHMARK(BM_SysexAssembly)->Arg(1)->Arg(4)->Arg(256)->Arg(1021);

BENCHMARK_MAIN();
