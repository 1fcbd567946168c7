// Settings to the 338-byte code text, in process: what the window does after
// every change and `weektimer encode` once.
//
//   weektimer_bench_code SETTINGS.json [benchmark flags]
//
// The settings are read as `weektimer encode SETTINGS.json` reads them, so
// the peer can be handed the same 48 bytes (`encode -f image`).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>

#include "cli/setting_options.h"
#include "code_output/code_text.h"

namespace weektimer {
namespace {

TTimerSettings Settings;

void SettingsToCodeText(benchmark::State& state) {
  for (auto _ : state) {
    auto text = CodeText(MakeCode(BuildEepromImage(Settings)));
    benchmark::DoNotOptimize(text);
  }
  if (CodeText(MakeCode(BuildEepromImage(Settings))).size() != CodeTextSize)
    state.SkipWithError("the code text is not 338 bytes");
}
BENCHMARK(SettingsToCodeText);

}  // namespace
}  // namespace weektimer

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SETTINGS.json [benchmark flags]\n", argv[0]);
    return 2;
  }
  try {
    weektimer::TSettingOptions options;
    options.SettingsFile = argv[1];
    weektimer::Settings = weektimer::ResolveSettings(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
