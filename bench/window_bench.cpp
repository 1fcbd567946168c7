// One keystroke in the calculator window: a digit typed into (or taken back
// from) the on-hour field of interval 3 through real Qt key events, each one
// a clamp, a recomputation, a rebuild pass, the summary line and the code
// rebuilt. Offscreen, and the event loop does not run while keys are timed,
// so nothing is painted in between.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "ui/main_window.h"
#include "ui/qt/qt_toolkit.h"

namespace weektimer {
namespace {

void KeystrokeInTheWindow(benchmark::State& state) {
  TQtToolkit toolkit;
  TMainWindow window(toolkit);
  window.Show();
  if (!QTest::qWaitFor([&] { return window.PassCounts().FromIntervals >= 8; }, 5000)) {
    state.SkipWithError("the start-up passes did not run");
    return;
  }
  auto* field =
      qobject_cast<QLineEdit*>(QtWidget(window.IntervalPanel(3).TimeField(ifOnHour).Field()));
  QTest::keyClick(field, Qt::Key_End);
  const int rebuildsBefore = window.PassCounts().CodeRebuilds;

  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(state.max_iterations));
  bool typeDigit = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // "0" becomes "07", then back to "0": each a change of the value.
    if (typeDigit)
      QTest::keyClick(field, Qt::Key_7);
    else
      QTest::keyClick(field, Qt::Key_Backspace);
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    typeDigit = !typeDigit;
  }
  if (window.PassCounts().CodeRebuilds - rebuildsBefore != static_cast<int>(times.size()))
    state.SkipWithError("a keystroke did not rebuild the code once");
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  state.counters["median_us"] = *middle;
}
BENCHMARK(KeystrokeInTheWindow)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace weektimer

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  QApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
