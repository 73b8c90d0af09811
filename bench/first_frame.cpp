// One program's whole start, to its first painted frame, then it quits: timed
// from outside as a process by bench/window_start.sh. Built twice: as the
// window starts in app/main.cpp (korvel_first_frame), and as a Qt window with
// one label linked to Qt Widgets alone (label_first_frame), the yardstick.
#ifdef KORVEL_FIRST_FRAME_WIZARD
#include "debug_log.h"
#include "main_form.h"
#include "wizard_application.h"
#else
#include <QApplication>
#include <QLabel>
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends the event loop once the window has painted its first frame, and says
// its size, so that the label window can be given the same.
class FirstPaintQuits : public QObject {
public:
    explicit FirstPaintQuits(QWidget* window) : window_(window) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [this] {
                std::printf("%dx%d\n", window_->width(), window_->height());
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
#ifdef KORVEL_FIRST_FRAME_WIZARD
    gear::file::RouteToolkitMessagesToDebugLog();
    korvel::WizardApplication app(argc, argv);
    korvel::TfMainForm window;
#else
    QApplication app(argc, argv);
    QWidget window;
    // The size the window under comparison opened at: `--size 786x727`.
    int width = 640, height = 480;
    if (argc == 3 && std::strcmp(argv[1], "--size") == 0)
        std::sscanf(argv[2], "%dx%d", &width, &height);
    window.resize(width, height);
    QLabel label(QStringLiteral("Вперед"), &window);
    label.move(10, 10);
#endif
    FirstPaintQuits quits(&window);
    window.installEventFilter(&quits);
    window.show();
    return app.exec();
}
