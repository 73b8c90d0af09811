// "По замерам…" through the real window: measurements typed into the dialog,
// the gear found, taken into the wizard as the pinion or the wheel, and the
// report of the pair giving back the measured common normal.
#include "measured_gear.h"
#include "messages.h"
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <optional>
#include <vector>

namespace korvel::testing {

namespace {

QString Typed(double value, int decimals = 3) {
    return RegionalText(QString::number(value, 'f', decimals).toLatin1().constData());
}

double Read(double value) { return std::round(value * 1000) / 1000; }

// The pinion's or the wheel's number of the report's value that `label`
// names: the wheel's is on the line below, after "колеса    = ".
std::optional<double> ReportValue(const QString& report, const QString& label, bool wheel) {
    const QStringList lines = report.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith(label + QStringLiteral("шестерни  = "))) {
            QString value = (wheel ? lines[i + 1] : lines[i]).mid(44).trimmed();
            value.replace(QLatin1Char(','), QLatin1Char('.'));
            return value.toDouble();
        }
    return std::nullopt;
}

} // namespace

class MeasuredTest : public WizardFixture {
    Q_OBJECT
private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void acceptGivesAReportWithTheMeasuredCommonNormal_data();
    void acceptGivesAReportWithTheMeasuredCommonNormal();
    void textThatIsNoNumberIsNamed();
    void measuredValuesStandBesideTheReport();
};

void MeasuredTest::acceptGivesAReportWithTheMeasuredCommonNormal_data() {
    QTest::addColumn<int>("z");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("wheel");
    QTest::newRow("spur_pinion_m2_z20_x0p3") << 20 << 2.0 << 0.0 << 0.3 << false;
    QTest::newRow("helical_wheel_m3_z41_b12_xm0p2") << 41 << 3.0 << 12.0 << -0.2 << true;
}

void MeasuredTest::acceptGivesAReportWithTheMeasuredCommonNormal() {
    QFETCH(int, z);
    QFETCH(double, m);
    QFETCH(double, beta);
    QFETCH(double, x);
    QFETCH(bool, wheel);
    // What a micrometer and a caliper read on the gear: W over 3 to 6 teeth,
    // so that the report's own span is among them, and the tip diameter.
    const int firstK = 3;
    std::vector<double> w;
    for (int k = firstK; k <= firstK + 3; ++k)
        w.push_back(Read(gear::measured::CommonNormalOf(z, m, 20, beta, x, k)));
    const double da = Read(z * m / std::cos(beta * M_PI / 180) + 2 * (1 + x) * m);

    Find<QAction>("actMeasured")->trigger();
    auto* dialog = Find<QDialog>("fMeasured");
    QVERIFY(dialog->isVisible());
    // Two spans a time, as the dialog takes them: the first two for the search.
    Type("eMeasZ", QString::number(z));
    Type("eMeasK", QString::number(firstK));
    Type("eMeasW1", Typed(w[0]));
    Type("eMeasW2", Typed(w[1]));
    Type("eMeasDa", Typed(da));
    Click("bbMeasuredFind");
    QCOMPARE(Boxes().size(), 0);
    auto* table = Find<QTableWidget>("tblCandidates");
    QVERIFY(table->rowCount() > 0);
    QCOMPARE(table->item(0, 0)->text(), RegionalText(QString::number(m, 'f', 4).toLatin1()));
    if (wheel) Click("rbAsWheel");
    Click("bbMeasuredAccept");
    // The README's picture of the dialog, taken by hand: see README.
    if (const QString dir = qEnvironmentVariable("KORVEL_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog->grab().save(dir + QStringLiteral("/measured-") + QTest::currentDataTag() +
                            QStringLiteral(".png"));
    QVERIFY(Text("LMeasuredCheck")
                .contains(QStringLiteral("по расчету ") + Typed(w[0]) +
                          QStringLiteral(" мм, измерено ") + Typed(w[0])));

    WalkTo(TfMainForm::List4);
    const QString report = Text("mmPage4");
    const auto span =
        ReportValue(report, QStringLiteral("общей нормали                   "), wheel);
    const auto length =
        ReportValue(report, QStringLiteral("Длина общей нормали             "), wheel);
    QVERIFY2(span && length, qPrintable(report));
    const int k = int(*span);
    QVERIFY2(k >= firstK && k <= firstK + 3, qPrintable(report));
    QVERIFY(std::fabs(*length - w[std::size_t(k - firstK)]) <= 0.001);
}

void MeasuredTest::textThatIsNoNumberIsNamed() {
    Find<QAction>("actMeasured")->trigger();
    Type("eMeasZ", QStringLiteral("20"));
    Type("eMeasK", QStringLiteral("3"));
    Type("eMeasW1", QStringLiteral("7x66"));
    Click("bbMeasuredFind");
    QCOMPARE(Boxes().size(), 1);
    QCOMPARE(Boxes()[0].stored, QString::fromUtf8(ConversionMessage));
    QCOMPARE(Find<QDialog>("fMeasured")->focusWidget(), Edit("eMeasW1"));
    QCOMPARE(Find<QTableWidget>("tblCandidates")->rowCount(), 0);
}

void MeasuredTest::measuredValuesStandBesideTheReport() {
    // A wheel measured alone: its tip diameter is the one without the pair's
    // equalising shift, which the mate in the entries then takes off.
    Find<QAction>("actMeasured")->trigger();
    auto* dialog = Find<QDialog>("fMeasured");
    Type("eMeasZ", QStringLiteral("41"));
    Type("eMeasK", QStringLiteral("3"));
    Type("eMeasW1", Typed(23.565));
    Type("eMeasW2", Typed(32.422));
    Type("eMeasDa", Typed(130.548));
    Click("bbMeasuredFind");
    QCOMPARE(Boxes().size(), 0);
    Click("rbAsWheel");
    // Before "Принять": the da the report will give, and why.
    const QString preview = Text("LMeasuredCheck");
    QVERIFY2(preview.startsWith(QStringLiteral("Если принять: da: измерено ") + Typed(130.548) +
                                QStringLiteral(" мм, в отчете ")),
             qPrintable(preview));
    QVERIFY2(preview.contains(QStringLiteral("уравнительное смещение пары Δy")),
             qPrintable(preview));
    const QString shownDa = preview.section(QStringLiteral("в отчете "), 1).section(' ', 0, 0);
    const QString screenshots = qEnvironmentVariable("KORVEL_SCREENSHOT_DIR");
    if (!screenshots.isEmpty())
        dialog->grab().save(screenshots + QStringLiteral("/measured-preview.png"));
    Click("bbMeasuredAccept");
    dialog->close();

    WalkTo(TfMainForm::List4);
    auto* beside = Find<QLabel>("lBesideReport");
    QVERIFY(beside->isVisible());
    const QString text = beside->text();
    QVERIFY2(text.contains(QStringLiteral("W по 3 зубьям: измерено ") + Typed(23.565)),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("W по 4 зубьям: измерено ") + Typed(32.422)),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("da: измерено ") + Typed(130.548) +
                           QStringLiteral(" мм, в отчете ") + shownDa),
             qPrintable(text));
    // The da beside is the report's own.
    QVERIFY2(Text("mmPage4").contains(shownDa), qPrintable(shownDa));
    if (!screenshots.isEmpty())
        beside->window()->grab().save(screenshots + QStringLiteral("/measured-beside.png"));

    // The wheel's entries changed: the values beside belong to no gear now.
    while (Page() > TfMainForm::List1)
        Prior();
    Type("eX2", QStringLiteral("0"));
    WalkTo(TfMainForm::List4);
    QVERIFY2(!Find<QLabel>("lBesideReport")->isVisible(), qPrintable(Text("lBesideReport")));
}

} // namespace korvel::testing

KORVEL_WIZARD_TEST_MAIN(korvel::testing::MeasuredTest)
#include "wizard_measured_test.moc"
