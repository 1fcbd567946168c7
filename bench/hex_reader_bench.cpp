// The HEX reader on a firmware file held in memory: every line split, every
// digit checked, every record summed, the records sorted by address. Bytes
// per second of HEX text, on one core, without the file system.
//
//   weektimer_bench_reader FIRMWARE.hex [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "firmware/hex_reader.h"

namespace weektimer {
namespace {

std::string Text;

void ReadFirmwareText(benchmark::State& state) {
  for (auto _ : state) {
    auto file = ReadHexFile(Text);
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Text.size()));
}
BENCHMARK(ReadFirmwareText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace weektimer

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FIRMWARE.hex [benchmark flags]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  weektimer::Text = std::move(content).str();
  if (!in || weektimer::Text.empty()) {
    std::fprintf(stderr, "%s: could not be read\n", argv[1]);
    return 1;
  }
  try {
    weektimer::ReadHexFile(weektimer::Text);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
