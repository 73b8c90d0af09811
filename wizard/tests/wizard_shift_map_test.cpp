// The map of shift coefficients on the real window: opened from the
// gear-data page, a click on it sets x1 and x2, and the report is that of the
// point clicked.
#include "calculation.h"
#include "number_text.h"
#include "shift_map_canvas.h"
#include "shift_map_window.h"
#include "start_values.h"
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace korvel::testing {

class ShiftMapWindowTest : public WizardFixture {
    Q_OBJECT
private:
    TfShiftMap* OpenMap() {
        WalkTo(TfMainForm::List1);
        auto* button = Find<QPushButton>("bbShiftMap");
        if (!button->isEnabled()) return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        auto* map = form->findChild<TfShiftMap*>(QStringLiteral("fShiftMap"));
        if (!map) return nullptr;
        // The map is computed off the window's thread; the events keep coming.
        for (int waited = 0; !map->Finished() && waited < 120000; waited += 50)
            QTest::qWait(50);
        return map->Finished() ? map : nullptr;
    }

    // Pictures for the README when KORVEL_SHOTS names a folder.
    void Shoot(TfShiftMap* map, const char* name) {
        const QString folder = qEnvironmentVariable("KORVEL_SHOTS");
        if (folder.isEmpty()) return;
        map->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void ButtonNeedsReadableEntries() {
        WalkTo(TfMainForm::List1);
        Type("eM", QStringLiteral("abc"));
        QVERIFY(!Find<QPushButton>("bbShiftMap")->isEnabled());
        Type("eM", RegionalText("7.0"));
        QVERIFY(Find<QPushButton>("bbShiftMap")->isEnabled());
    }

    void ClickSetsTheShiftsAndTheReportIsThatOfThePoint() {
        TfShiftMap* map = OpenMap();
        QVERIFY(map);
        QVERIFY(map->Map() && !map->Map()->lines.empty());
        Shoot(map, "shift_map_start_pair.png");
        ShiftMapCanvas* canvas = map->Canvas();
        const QPoint pixel = canvas->ToPixel(QPointF(0.3, 0.25)).toPoint();
        const QPointF plane = canvas->ToPlane(pixel);
        const double x1 = std::round(plane.x() * 1e4) / 1e4;
        const double x2 = std::round(plane.y() * 1e4) / 1e4;
        QTest::mouseClick(canvas, Qt::LeftButton, {}, pixel);
        QVERIFY(Find<QRadioButton>("rb2")->isChecked());
        const char separator = SystemDecimalSeparator();
        QCOMPARE(Text("eX1"), QString::fromStdString(gear::FormatFixed(x1, 7, 4, separator)));
        QCOMPARE(Text("eX2"), QString::fromStdString(gear::FormatFixed(x2, 7, 4, separator)));

        WalkTo(TfMainForm::List4);
        QCOMPARE(Page(), int(TfMainForm::List4));
        gear::TGearInput expected = gear::testing::StartValues();
        expected.X1 = x1;
        expected.X2 = x2;
        const gear::MeasuringDiameters dy{
            gear::TextToNumber(Text("eDy1").toStdString(), separator),
            gear::TextToNumber(Text("eDy2").toStdString(), separator)};
        const gear::Calculation calc = gear::Calculate(expected, dy, {}, separator);
        QVERIFY(calc.Ok());
        QStringList lines;
        for (const std::string& line : calc.report)
            lines << QString::fromStdString(line);
        QCOMPARE(Find<QPlainTextEdit>("mmPage4")->toPlainText(), lines.join(QLatin1Char('\n')));
    }

    void ChangedEntryStartsTheMapAgain() {
        TfShiftMap* map = OpenMap();
        QVERIFY(map);
        const double before = map->Map()->pair.Z1;
        Type("eZ1", QStringLiteral("12"));
        Type("eZ2", QStringLiteral("30"));
        Type("eB", RegionalText("0.0"));
        Type("eM", RegionalText("5.0"));
        QTRY_VERIFY_WITH_TIMEOUT(map->Finished() && map->Map()->pair.Z1 == 12, 120000);
        QVERIFY(before != 12);
        Shoot(map, "shift_map_twelve_teeth.png");
    }

    void SavesPngSvgAndPdf() {
        TfShiftMap* map = OpenMap();
        QVERIFY(map);
        // A folder of its own: the suite runs in two locales at once.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString folder = scratch.path();
        for (const char* name : {"map.png", "map.svg", "map.pdf"}) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(name));
            QFile::remove(path);
            QVERIFY(map->SaveTo(path));
            QVERIFY(QFileInfo(path).size() > 1000);
        }
        QFile svg(QDir(folder).filePath(QStringLiteral("map.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }
};

} // namespace korvel::testing

KORVEL_WIZARD_TEST_MAIN(korvel::testing::ShiftMapWindowTest)
#include "wizard_shift_map_test.moc"
