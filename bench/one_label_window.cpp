// The floor of the window's start: a Qt window with one label of one line,
// built on its own, with nothing of the program linked in. It quits once its
// first frame is painted; bench/compare.sh times it as a whole process beside
// `window_bench --first-frame wizard`. Built by that script alone:
//   c++ -O2 -fPIC one_label_window.cpp $(pkg-config --cflags --libs Qt6Widgets)
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintQuits : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    // The size the wizard opens at: room for forty report lines, within the
    // screen less its frame (on the offscreen screen, 667 x 552).
    const QSize room = app.primaryScreen()->availableGeometry().size() - QSize(16, 48);
    window.resize(QSize(667, 855).boundedTo(room).expandedTo(QSize(547, 423)));
    auto* label = new QLabel(QStringLiteral("Вперед"), &window);
    label->move(10, 10);
    FirstPaintQuits quits;
    window.installEventFilter(&quits);
    window.show();
    return app.exec();
}
