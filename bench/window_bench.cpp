// Start-up cost of the window: from construction to its first frame on the
// offscreen platform, beside a bare window of the same toolkit as the floor.
#include "main_form.h"
#include "wizard_application.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>

namespace {

template <typename Window> void FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Window window;
        window.resize(547, 423);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, 600000))
            state.SkipWithError("window never exposed");
        window.repaint();
        benchmark::DoNotOptimize(window.winId());
    }
}

void BareWindowFirstFrame(benchmark::State& state) { FirstFrame<QWidget>(state); }
BENCHMARK(BareWindowFirstFrame)->Unit(benchmark::kMillisecond);

void WizardWindowFirstFrame(benchmark::State& state) { FirstFrame<korvel::TfMainForm>(state); }
BENCHMARK(WizardWindowFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Ends the event loop once `window` has painted its first frame.
class FirstPaintQuits : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [] {
                // The memory map once the first frame is painted, for a look
                // at what it holds.
                if (qEnvironmentVariableIsSet("KORVEL_BENCH_SMAPS")) {
                    QFile maps(QStringLiteral("/proc/self/smaps"));
                    QFile copy(qEnvironmentVariable("KORVEL_BENCH_SMAPS"));
                    if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
                        copy.write(maps.readAll());
                }
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};

double Milliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The whole process from start to first frame, measured from outside:
//   /usr/bin/time -v window_bench --first-frame wizard   (or bare)
// With KORVEL_BENCH_PHASES set it also tells how long the application, the
// window and the event loop up to the first frame took inside.
int FirstFrameProcess(int argc, char** argv, bool wizard) {
    const double start = Milliseconds();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    korvel::WizardApplication app(argc, argv);
    const double applicationMade = Milliseconds();
    std::unique_ptr<QWidget> window;
    if (wizard) {
        window = std::make_unique<korvel::TfMainForm>();
    } else {
        window = std::make_unique<QWidget>();
        // The size the wizard opens at on this screen, so that both fill
        // and hold the same number of pixels.
        window->resize(korvel::OpeningSize(QGuiApplication::primaryScreen()));
        if (qEnvironmentVariableIsSet("KORVEL_BENCH_LABEL")) {
            auto* l = new QLabel(QStringLiteral("Вперед"), window.get());
            l->move(10, 10);
        }
    }
    FirstPaintQuits quits;
    window->installEventFilter(&quits);
    window->show();
    const double windowShown = Milliseconds();
    const int status = app.exec();
    if (qEnvironmentVariableIsSet("KORVEL_BENCH_PHASES"))
        std::fprintf(stderr, "application %.2f ms, window %.2f ms, to the first frame %.2f ms\n",
                     applicationMade - start, windowShown - applicationMade,
                     Milliseconds() - windowShown);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0)
        return FirstFrameProcess(argc, argv, std::strcmp(argv[2], "wizard") == 0);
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
