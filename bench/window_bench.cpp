// Start-up cost of the window: from construction to its first frame on the
// offscreen platform, beside a bare window of the same toolkit as the floor.
#include "main_form.h"
#include "wizard_application.h"

#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

template <typename Window> void FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Window window;
        window.resize(547, 423);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window never exposed");
        window.repaint();
        benchmark::DoNotOptimize(window.winId());
    }
}

void BareWindowFirstFrame(benchmark::State& state) { FirstFrame<QWidget>(state); }
BENCHMARK(BareWindowFirstFrame)->Unit(benchmark::kMillisecond);

void WizardWindowFirstFrame(benchmark::State& state) { FirstFrame<korvel::TfMainForm>(state); }
BENCHMARK(WizardWindowFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // No display is needed: the numbers are for the window's own work.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns about size hints it cannot pass on, once
    // per window; the warnings would bury the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    korvel::WizardApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
