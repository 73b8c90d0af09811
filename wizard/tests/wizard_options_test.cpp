// The window at start and its option controls.
#include "version.h"
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace korvel::testing {

// Runs the wizard window from its start state through page moves, clicks, arrow keys and typed
// text, then checks which controls are enabled, checked or filled in. Qt Test calls init and
// cleanup around each test function and each data row, so a case depends only on the steps it
// takes itself. A slot ending in _data fills the table from which the test of the same name
// fetches its rows. Input goes through the fixture's helpers, and results are read from the
// widgets and from the form's own query methods.
class OptionsTest : public WizardFixture {
    Q_OBJECT
private slots:
    void init() { StartWindow(); }
    // Runs even when a check fails, since a failed check only returns early from the test
    // function.
    void cleanup() { StopWindow(); }

    void startPage();
    void aboutTextsFitTheirPlaces();
    void startTexts_data();
    void startTexts();
    void startOptions();
    void calcVariant();
    void tipModification_data();
    void tipModification();
    void sectionSwitches();
    void directionCoupling_data();
    void directionCoupling();
};

void OptionsTest::startPage() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Brenvo - Korvel - Зубчатая передача"));
    QCOMPARE(Page(), int(TfMainForm::ListAbout));
    QCOMPARE(Text("LShapka"), QStringLiteral("Передачи зубчаты эвольвентные"));
    QCOMPARE(Text("LMode"), QStringLiteral("Информация о программе"));
    QVERIFY(!Find<QPushButton>("bbPrior")->isEnabled());
    QVERIFY(Find<QPushButton>("bbNext")->isEnabled());
    // isVisible is also false while a parent is hidden, so this tests what the user can see, not
    // just the button's own flag.
    QVERIFY(!Find<QPushButton>("bbWord")->isVisible());
    QCOMPARE(Text("bbWord"), QStringLiteral("MS Word"));
    QCOMPARE(Find<QPushButton>("bbWord")->toolTip(),
             QStringLiteral("Передать результаты в MS Word 97"));
    // The label and the application carry the version in different forms, so a new version means
    // changing both expected strings.
    QCOMPARE(Text("Label4"), QStringLiteral("Версия: 2.01"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.0.1.0"));
    QCOMPARE(QString::fromUtf8(FileDescription),
             QStringLiteral("Расчет геометрии зубчатых передач"));
    QVERIFY(!Find<QPlainTextEdit>("mmIshDat")->isVisible());
    QVERIFY(!form->IsCalcByCentreDistance());
    QVERIFY(!form->IsTipModificationOn());
}

// The first page places its texts without measuring them; each place must
// still hold its text whole in the type it is shown in, and no two overlap.
void OptionsTest::aboutTextsFitTheirPlaces() {
    const QList<QLabel*> labels = Find<QWidget>("ListAbout")->findChildren<QLabel*>();
    // The fixed count keeps the loops below from passing on an empty or partial list; a label
    // added to the page must be counted here.
    QCOMPARE(labels.size(), 7);
    // Where a text is drawn: its label's top left, as wide and high as the
    // text in the label's type.
    const auto drawn = [](const QLabel* label) {
        // Width is that of the text on one line and height that of one line of the font, so
        // wrapping is not allowed for.
        const QFontMetrics metrics(label->font());
        return QRect(label->pos(),
                     QSize(metrics.boundingRect(label->text()).width(), metrics.height()));
    };
    for (const QLabel* label : labels) {
        QVERIFY2(drawn(label).width() <= label->width() && drawn(label).height() <= label->height(),
                 qPrintable(label->objectName()));
        // QRect::right() is left + width - 1, hence the strict comparison: a label at x 10 and 90
        // wide ends at 99 and still fits a parent 100 wide.
        QVERIFY2(label->geometry().right() < label->parentWidget()->width(),
                 qPrintable(label->objectName()));
        // A label always intersects itself, so that pair is let through; a failure names both
        // labels.
        for (const QLabel* other : labels)
            QVERIFY2(other == label || !drawn(label).intersects(drawn(other)),
                     qPrintable(label->objectName() + QLatin1Char('/') + other->objectName()));
    }
}

void OptionsTest::startTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pointText");
    const char* rows[][2] = {
        {"eZ1", "18"},   {"eZ2", "60"},      {"eB1", "105"},    {"eB2", "100"},
        {"eM", "7.0"},   {"eB", "16.0"},     {"eA", "20.0"},    {"eHa", "1.0"},
        {"eHl", "2.0"},  {"eC", "0.25"},     {"eHg", "0.0"},    {"eD", "0.0"},
        {"eAw", "0.0"},  {"eX1", "0.0"},     {"eX2", "0.0"},    {"eDy1", "0.0"},
        {"eDy2", "0.0"}, {"cbN1", "Правое"}, {"cbN2", "Левое"}, {"cbM", "Без модификации"},
        {"eDa1", ""},    {"eDf2", ""}};
    // The control name doubles as the row name, so a failure shows which control is wrong. Values
    // hold Cyrillic text and need UTF-8.
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
}

// Fractions follow the regional decimal separator, so that the start values
// convert wherever the program runs.
void OptionsTest::startTexts() {
    QFETCH(QString, name);
    QFETCH(QString, pointText);
    QCOMPARE(Text(name.toLatin1().constData()), RegionalText(pointText.toUtf8().constData()));
}

// Controls of later pages are checked without walking there, because enabled and checked states do
// not depend on a widget being shown.
void OptionsTest::startOptions() {
    Next();
    QVERIFY(Find<QRadioButton>("rb2")->isChecked());
    QVERIFY(!Find<QRadioButton>("rb1")->isChecked());
    for (const char* off : {"eAw", "L28"})
        QVERIFY2(!Find<QWidget>(off)->isEnabled(), off);
    for (const char* on : {"eX1", "eX2", "L29", "L30", "L31", "L32"})
        QVERIFY2(Find<QWidget>(on)->isEnabled(), on);
    QCOMPARE(Find<QComboBox>("cbN1")->currentIndex(), 1);
    QCOMPARE(Find<QComboBox>("cbN2")->currentIndex(), 2);
    QCOMPARE(Find<QComboBox>("cbM")->currentIndex(), 0);
    for (const char* off :
         {"eHg", "eD", "L24", "L25", "L26", "L27", "eDa1", "eDa2", "eDf1", "eDf2"})
        QVERIFY2(!Find<QWidget>(off)->isEnabled(), off);
    // Builds the names chbP1 to chbP8; all eight boxes start checked, which sectionSwitches relies
    // on.
    for (int n = 1; n <= 8; ++n) {
        const QByteArray name = "chbP" + QByteArray::number(n);
        QVERIFY2(Find<QCheckBox>(name.constData())->isChecked(), name.constData());
    }
    QVERIFY(Edit("eDy1")->isEnabled());
    QVERIFY(Edit("eDy2")->isEnabled());
}

// The two radio buttons swap groups: rb1 enables eAw with its label and disables eX1, eX2 and
// theirs, and rb2 reverses it.
void OptionsTest::calcVariant() {
    Next();
    Click("rb1");
    QVERIFY(form->IsCalcByCentreDistance());
    QVERIFY(Edit("eAw")->isEnabled());
    QVERIFY(Find<QLabel>("L28")->isEnabled());
    for (const char* off : {"eX1", "eX2", "L29", "L30", "L31", "L32"})
        QVERIFY2(!Find<QWidget>(off)->isEnabled(), off);
    QCOMPARE(Text("eX1"), RegionalText("0.0")); // no option handler touches a text

    Click("rb2");
    QVERIFY(!form->IsCalcByCentreDistance());
    QVERIFY(!Edit("eAw")->isEnabled());
    QVERIFY(Edit("eX1")->isEnabled());
}

void OptionsTest::tipModification_data() {
    QTest::addColumn<QList<int>>("downs"); // arrow presses: 1 down, -1 up
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("on");
    QTest::newRow("straight line") << QList<int>{1} << QString() << true;
    QTest::newRow("rounded line") << QList<int>{1, 1} << QString() << true;
    QTest::newRow("back to none") << QList<int>{1, -1} << QString() << false;
    // Only the first item counts as off, so a text that matches no item leaves the modification
    // on.
    QTest::newRow("typed text, no item") << QList<int>{} << QStringLiteral("abc") << true;
    // The arrow press turns the modification on first; otherwise the row would pass on the start
    // state alone.
    QTest::newRow("typed first item")
        << QList<int>{1} << QStringLiteral("Без модификации") << false;
}

void OptionsTest::tipModification() {
    QFETCH(QList<int>, downs);
    QFETCH(QString, typed);
    QFETCH(bool, on);
    WalkTo(TfMainForm::List2);
    for (int move : downs)
        Arrow("cbM", move > 0 ? Qt::Key_Down : Qt::Key_Up);
    if (!typed.isEmpty()) Type("cbM", typed);
    QCOMPARE(form->IsTipModificationOn(), on);
    // Comparing with the expected flag covers both directions: the controls must be enabled when
    // on and disabled when off.
    for (const char* name : {"eHg", "eD", "L24", "L25", "L26", "L27"})
        QVERIFY2(Find<QWidget>(name)->isEnabled() == on, name);
    QCOMPARE(Text("eHg"), RegionalText("0.0"));
}

void OptionsTest::sectionSwitches() {
    WalkTo(TfMainForm::List3);
    // The box starts checked, so an ordinary toggle would clear it; this one must stay checked
    // after a click. chbP3 below does toggle.
    Click("chbP1");
    QVERIFY(Find<QCheckBox>("chbP1")->isChecked());
    // chbP5 governs both eDy fields, so they are checked after switching it off and again after
    // switching it on.
    Click("chbP5");
    QVERIFY(!Find<QCheckBox>("chbP5")->isChecked());
    QVERIFY(!Edit("eDy1")->isEnabled());
    QVERIFY(!Edit("eDy2")->isEnabled());
    Click("chbP5");
    QVERIFY(Edit("eDy1")->isEnabled());
    QVERIFY(Edit("eDy2")->isEnabled());
    Click("chbP3");
    QVERIFY(!Find<QCheckBox>("chbP3")->isChecked());
}

// Expected indexes start from 1 for cbN1 and 2 for cbN2. Index 0 pairs with 0, and 1 with 2:
// pressing Down in cbN1 moves it to 2 and the other box to 1. A key of 0 means no arrow press.
void OptionsTest::directionCoupling_data() {
    QTest::addColumn<QString>("changed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pinion");
    QTest::addColumn<int>("wheel");
    QTest::newRow("pinion straight") << "cbN1" << int(Qt::Key_Up) << QString() << 0 << 0;
    QTest::newRow("pinion left") << "cbN1" << int(Qt::Key_Down) << QString() << 2 << 1;
    QTest::newRow("wheel right") << "cbN2" << int(Qt::Key_Up) << QString() << 2 << 1;
    // The text is only the beginning of an item, so no item matches and the index becomes -1,
    // while the other box keeps its start index.
    QTest::newRow("pinion typed") << "cbN1" << 0 << QStringLiteral("Пр") << -1 << 2;
    QTest::newRow("wheel typed") << "cbN2" << 0 << QStringLiteral("x") << 1 << -1;
}

// The other box follows without a change event of its own, so the coupling
// never echoes back.
void OptionsTest::directionCoupling() {
    QFETCH(QString, changed);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, pinion);
    QFETCH(int, wheel);
    Next();
    auto* pinionBox = Find<QComboBox>("cbN1");
    auto* wheelBox = Find<QComboBox>("cbN2");
    QComboBox* other = changed == QLatin1String("cbN1") ? wheelBox : pinionBox;
    // The spies are attached after the page move and before the input, so they count only what the
    // input causes. QComboBox emits activated for user choices but currentIndexChanged for index
    // changes made in code too, so the second spy catches a follow-up that is not silent.
    QSignalSpy otherActivated(other, &QComboBox::activated);
    QSignalSpy otherIndexChanged(other, &QComboBox::currentIndexChanged);
    const QByteArray name = changed.toLatin1();
    if (key) Arrow(name.constData(), Qt::Key(key));
    if (!typed.isEmpty()) Type(name.constData(), typed);
    QCOMPARE(pinionBox->currentIndex(), pinion);
    QCOMPARE(wheelBox->currentIndex(), wheel);
    QCOMPARE(otherActivated.count(), 0);
    QCOMPARE(otherIndexChanged.count(), 0);
    // Typed text must stay as entered. After an arrow press the other box must also show the text
    // of its new index, not just hold the index.
    if (!typed.isEmpty())
        QCOMPARE(Text(name.constData()), typed);
    else
        QCOMPARE(other->currentText(), other->itemText(other->currentIndex()));
}

} // namespace korvel::testing

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file; without it
// the class's meta-object code would be missing.
KORVEL_WIZARD_TEST_MAIN(korvel::testing::OptionsTest)
#include "wizard_options_test.moc"
