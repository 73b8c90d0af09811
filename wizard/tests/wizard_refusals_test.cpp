// A bad entry is refused with the same field and message wherever it was
// typed: in the window, in a calculation file and on korvel-cli's command
// line.
#include "calc_file.h"
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace korvel::testing {

namespace {

// One bad entry: where it is typed in the window and its text there.
struct BadEntry {
    const char* tag;
    TfMainForm::Page page; // the page it is typed on
    const char* field;
    const char* text; // with a point; typed with the regional separator
};

constexpr BadEntry BadEntries[] = {
    {"choice outside its list", TfMainForm::List2, "cbM", "Кривая"},
    {"direction outside its list", TfMainForm::List1, "cbN1", "Кривое"},
    {"fraction in Z1", TfMainForm::List1, "eZ1", "18.5"},
    {"no number in the module", TfMainForm::List1, "eM", "2.5мм"},
    {"Dy out of range", TfMainForm::List3, "eDy1", "1.0"},
};

// What refused the entries: the field and the message, its lines joined.
struct Refused {
    QString field;
    QString message;
};

QString OneLine(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char(' ')); }

} // namespace

class RefusalsTest : public WizardFixture {
    Q_OBJECT
private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void sameFieldAndMessageEverywhere_data();
    void sameFieldAndMessageEverywhere();

private:
    Refused ThroughWindow(const BadEntry& bad);
    Refused ThroughFile(const BadEntry& bad) const;
    Refused ThroughCli(const BadEntry& bad) const;
    gear::file::CalcFile FileWith(const BadEntry& bad) const;
};

gear::file::CalcFile RefusalsTest::FileWith(const BadEntry& bad) const {
    gear::file::CalcFile file = gear::file::StartFile(SystemDecimalSeparator());
    *file.Text(bad.field) = RegionalText(bad.text).toStdString();
    return file;
}

Refused RefusalsTest::ThroughWindow(const BadEntry& bad) {
    WalkTo(bad.page);
    Type(bad.field, RegionalText(bad.text));
    Next();
    if (Page() != bad.page || Boxes().size() != 1) return {};
    // The field named is the one focused.
    QWidget* focused = form->focusWidget();
    QString field;
    for (QWidget* w = focused; w && field.isEmpty(); w = w->parentWidget())
        if (w->objectName() == QLatin1String(bad.field)) field = w->objectName();
    // The window puts the field's name under a message that does not name
    // it, as the file and the command line name it before the message.
    static const QRegularExpression named(QStringLiteral(" Поле «[^»]*»\\.$"));
    QString message = OneLine(Boxes().first().stored);
    message.remove(named);
    return {field, message};
}

Refused RefusalsTest::ThroughFile(const BadEntry& bad) const {
    const auto result = gear::file::Calculate(FileWith(bad));
    return {QString::fromStdString(result.field), OneLine(QString::fromStdString(result.message))};
}

Refused RefusalsTest::ThroughCli(const BadEntry& bad) const {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.korvel"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(QByteArray::fromStdString(gear::file::Write(FileWith(bad))));
    out.close();
    QProcess cli;
    const QString separator{QLatin1Char(SystemDecimalSeparator())};
    cli.start(QStringLiteral(KORVEL_CLI), {QStringLiteral("--separator"), separator, path});
    if (!cli.waitForFinished(kHangGuardMs) || cli.exitCode() != 1) return {};
    // "korvel-cli: FILE: поле eZ1 «Число зубьев шестерни Z1»: MESSAGE"; a
    // box's message names the box itself: "korvel-cli: FILE: поле cbM: MESSAGE"
    const QString err =
        QString::fromUtf8(cli.readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
    static const QRegularExpression line(
        QStringLiteral("^korvel-cli: .*: поле (\\w+)(?: «[^»]*»)?: (.*)$"));
    const auto match = line.match(err);
    if (!match.hasMatch()) return {QString(), err};
    return {match.captured(1), match.captured(2)};
}

void RefusalsTest::sameFieldAndMessageEverywhere_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(BadEntries)); ++row)
        QTest::newRow(BadEntries[row].tag) << row;
}

void RefusalsTest::sameFieldAndMessageEverywhere() {
    QFETCH(int, row);
    const BadEntry& bad = BadEntries[row];
    const Refused file = ThroughFile(bad);
    QCOMPARE(file.field, QLatin1String(bad.field));
    QVERIFY(!file.message.isEmpty());
    const Refused cli = ThroughCli(bad);
    QCOMPARE(cli.field, file.field);
    QCOMPARE(cli.message, file.message);
    const Refused window = ThroughWindow(bad);
    QCOMPARE(window.field, file.field);
    QCOMPARE(window.message, file.message);
}

} // namespace korvel::testing

KORVEL_WIZARD_TEST_MAIN(korvel::testing::RefusalsTest)
#include "wizard_refusals_test.moc"
