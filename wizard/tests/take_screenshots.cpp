// Walks the wizard with its start values and saves a picture of each page:
//   xvfb-run -a -s "-screen 0 1280x1024x24" wizard_screenshots docs/screenshots
// Under a real X server (Xvfb) the pictures show the window as the user sees
// it, fonts and all.
#include "main_form.h"
#include "wizard_application.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

void Save(QWidget& window, const QDir& folder, const QString& name) {
    QTest::qWait(200);
    QPixmap shot = window.screen()->grabWindow(window.winId());
    if (shot.isNull() || shot.size() != window.size()) shot = window.grab();
    shot.save(folder.filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv) {
    korvel::WizardApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    korvel::TfMainForm window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    // The pages at the designed size, the smallest the window may be.
    window.resize(window.minimumSize());
    auto* next = window.findChild<QPushButton*>(QStringLiteral("bbNext"));
    const char* pages[] = {"1-information", "2-gear-data", "3-rack-profile", "4-sections"};
    for (const char* page : pages) {
        if (page != pages[0]) QTest::mouseClick(next, Qt::LeftButton);
        Save(window, folder, QString::fromLatin1(page));
    }
    // The measuring diameters start at the reference diameters: four presses
    // of "Вперед" reach the report.
    QTest::mouseClick(next, Qt::LeftButton);
    Save(window, folder, QStringLiteral("5-results"));
    // The end of the report: the meshing checks with their verdicts.
    auto* view = window.findChild<QPlainTextEdit*>(QStringLiteral("mmPage4"));
    const QTextCursor checks = view->document()->find(QStringLiteral("Проверка качества"));
    view->verticalScrollBar()->setValue(checks.blockNumber() - 1);
    Save(window, folder, QStringLiteral("6-results-checks"));
    // The window enlarged to the whole of a 1280 x 1024 screen: the report
    // takes the room, the buttons keep to their corners.
    window.move(0, 0);
    window.resize(1280, 1024);
    view->verticalScrollBar()->setValue(0);
    Save(window, folder, QStringLiteral("8-results-large"));
    auto* prior = window.findChild<QPushButton*>(QStringLiteral("bbPrior"));
    QTest::mouseClick(prior, Qt::LeftButton);
    Save(window, folder, QStringLiteral("9-sections-large"));

    // An internal pair: the gear-data page with «Внутреннее зацепление»
    // chosen and the cutter's fields enabled, then its report.
    window.resize(window.minimumSize());
    QTest::mouseClick(prior, Qt::LeftButton);
    QTest::mouseClick(prior, Qt::LeftButton);
    auto* pair = window.findChild<QComboBox*>(QStringLiteral("cbPair"));
    QTest::keyClick(pair, Qt::Key_Down);
    Save(window, folder, QStringLiteral("10-gear-data-internal"));
    for (int page = 0; page < 3; ++page) {
        QTest::mouseClick(next, Qt::LeftButton);
        // The sections page with the ring's rim diameter enabled.
        if (page == 1) Save(window, folder, QStringLiteral("12-sections-internal"));
    }
    const QTextCursor cutter = view->document()->find(QStringLiteral("Станочное зацепление"));
    view->verticalScrollBar()->setValue(cutter.blockNumber() - 8);
    Save(window, folder, QStringLiteral("11-results-internal"));
    return 0;
}
