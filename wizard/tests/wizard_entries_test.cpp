// The first hour of a new user: the start values reach the report, entries
// are checked for meaning where they are typed, the measuring diameters
// start within their ranges, the shifts used are shown, the keyboard drives
// the wizard and the window grows.
#include "basic_geometry.h"
#include "entries.h"
#include "number_text.h"
#include "report.h"
#include "start_values.h"
#include "store_calculation.h"
#include "tooth_dimensions.h"
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace korvel::testing {

namespace {

QString Regional(const QString& pointText) { return RegionalText(pointText.toUtf8().constData()); }

std::string Diameter(double value) {
    return gear::FormatFixed(value, 7, 3, SystemDecimalSeparator());
}

gear::TGearResults StartBasicGeometry() {
    return gear::CalculateBasicGeometry(gear::testing::StartValues()).store;
}

} // namespace

class EntriesTest : public WizardFixture {
    Q_OBJECT
private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void startValuesReachReport();
    void entryRules_data();
    void entryRules();
    void pairThatCannotBeMade();
    void proposedMeasuringDiameterFollowsTheData();
    void eitherSeparator_data();
    void eitherSeparator();
    void enterOnButtons_data();
    void enterOnButtons();
    void measuringDiameterDefaults();
    void typedMeasuringDiameterKept();
    void measuringDiameterOutOfRangeKeepsText();
    void shiftsUsed_data();
    void shiftsUsed();
    void enterAndEscape();
    void mnemonics();
    void units();
    void windowGrows();
    void openingSizeShowsFortyReportLines();
    void internalPairShownWhole();
};

// Four presses of "Вперед" and nothing else: the report of the start pair,
// measured at the reference diameters.
void EntriesTest::startValuesReachReport() {
    for (int press = 0; press < 4; ++press)
        Next();
    QCOMPARE(Page(), int(TfMainForm::List4));
    QVERIFY(Boxes().isEmpty());
    const gear::TGearResults basic = StartBasicGeometry();
    QCOMPARE(Text("eDy1").toStdString(), Diameter(basic.D1));
    QCOMPARE(Text("eDy2").toStdString(), Diameter(basic.D2));

    const char separator = SystemDecimalSeparator();
    gear::TGearResults g;
    gear::CalcBasicGeometry(gear::testing::StartValues(), g);
    gear::SetMeasureDiameters(g, Diameter(basic.D1), Diameter(basic.D2), separator);
    gear::CalcToothDimensions(g);
    QStringList expected;
    for (const std::string& line : gear::ReportText(g, gear::ReportSections{}, separator))
        expected << QString::fromStdString(line);
    QCOMPARE(Text("mmPage4").split(QLatin1Char('\n')), expected);
}

void EntriesTest::entryRules_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("option"); // "rb1", "cbM" or empty
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text"); // with a point; typed with the regional separator
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("words"); // a part of the message
    struct Row {
        const char* tag;
        TfMainForm::Page page;
        const char* option;
        const char* edit;
        const char* text;
        bool refused;
        const char* words;
    };
    const Row rows[] = {
        {"Z1 0", TfMainForm::List1, "", "eZ1", "0", true, "от 1 до 100000"},
        {"Z1 1", TfMainForm::List1, "", "eZ1", "1", false, ""},
        {"Z1 25.9 not truncated", TfMainForm::List1, "", "eZ1", "25.9", true, "целое число"},
        {"Z1 -1", TfMainForm::List1, "", "eZ1", "-1", true, "Z1"},
        {"Z1 100000", TfMainForm::List1, "", "eZ1", "100000", false, ""},
        {"Z1 100001", TfMainForm::List1, "", "eZ1", "100001", true, "100000"},
        {"Z1 empty", TfMainForm::List1, "", "eZ1", "", true, "Ошибка конвертации числа!"},
        {"Z2 0", TfMainForm::List1, "", "eZ2", "0", true, "Z2"},
        {"Z2 25.9", TfMainForm::List1, "", "eZ2", "25.9", true, "целое число"},
        {"m 0", TfMainForm::List1, "", "eM", "0", true, "до 1000 мм"},
        {"m 0.00001", TfMainForm::List1, "", "eM", "0.00001", true, "до 1000 мм"},
        {"m 0.05", TfMainForm::List1, "", "eM", "0.05", false, ""},
        {"m -1", TfMainForm::List1, "", "eM", "-1", true, "Модуль"},
        {"m 1000", TfMainForm::List1, "", "eM", "1000", false, ""},
        {"m 1000.5", TfMainForm::List1, "", "eM", "1000.5", true, "1000"},
        {"beta 80", TfMainForm::List1, "", "eB", "80", false, ""},
        {"beta 80.5", TfMainForm::List1, "", "eB", "80.5", true, "от 0 до 80°"},
        {"beta -1 hints the directions", TfMainForm::List1, "", "eB", "-1", true, "Направление"},
        {"aw 0", TfMainForm::List1, "rb1", "eAw", "0", true, "Межосевое расстояние"},
        {"aw -1", TfMainForm::List1, "rb1", "eAw", "-1", true, "больше 0"},
        {"aw not read with shifts", TfMainForm::List1, "", "eAw", "-1", false, ""},
        {"x1 free", TfMainForm::List1, "", "eX1", "-1", false, ""},
        {"x2 free", TfMainForm::List1, "", "eX2", "1", false, ""},
        {"b1 0", TfMainForm::List1, "", "eB1", "0", true, "b1"},
        {"b2 -1", TfMainForm::List1, "", "eB2", "-1", true, "b2"},
        {"b2 empty", TfMainForm::List1, "", "eB2", "", true, "Ошибка конвертации числа!"},
        {"alpha 0", TfMainForm::List2, "", "eA", "0", true, "от 10 до 45°"},
        {"alpha 10", TfMainForm::List2, "", "eA", "10", false, ""},
        {"alpha 45", TfMainForm::List2, "", "eA", "45", false, ""},
        {"alpha 89.9", TfMainForm::List2, "", "eA", "89.9", true, "от 10 до 45°"},
        {"alpha 90", TfMainForm::List2, "", "eA", "90", true, "Угол профиля"},
        {"alpha -1", TfMainForm::List2, "", "eA", "-1", true, "Угол профиля"},
        {"ha* 0", TfMainForm::List2, "", "eHa", "0", true, "ha*"},
        {"hl* 0", TfMainForm::List2, "", "eHl", "0", true, "hl*"},
        {"c* -1", TfMainForm::List2, "", "eC", "-1", true, "0 или больше"},
        {"c* 0", TfMainForm::List2, "", "eC", "0", false, ""},
        {"hg* -1 with modification", TfMainForm::List2, "cbM", "eHg", "-1", true, "hg*"},
        {"hg* -1 without modification", TfMainForm::List2, "", "eHg", "-1", false, ""},
        {"D* -1 with modification", TfMainForm::List2, "cbM", "eD", "-1", true, "Δ*"},
        {"D* empty with modification", TfMainForm::List2, "cbM", "eD", "", true,
         "Ошибка конвертации числа!"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.tag) << int(row.page) << QString::fromLatin1(row.option)
                               << QString::fromLatin1(row.edit) << QString::fromLatin1(row.text)
                               << row.refused << QString::fromUtf8(row.words);
}

// A refused entry stops the reader on its page with the program's own
// message, naming the quantity and its range, the field focused with its
// text selected. An accepted boundary lets the page change.
void EntriesTest::entryRules() {
    QFETCH(int, page);
    QFETCH(QString, option);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QString, words);
    WalkTo(TfMainForm::Page(page));
    if (option == QLatin1String("cbM"))
        Arrow("cbM", Qt::Key_Down);
    else if (option == QLatin1String("rb1")) {
        Click("rb1");
        Type("eAw", QStringLiteral("290"));
    }
    const QByteArray name = edit.toLatin1();
    const QString typed = Regional(text);
    Type(name.constData(), typed);
    Next();
    if (!refused) {
        QVERIFY(Boxes().isEmpty());
        QCOMPARE(Page(), page + 1);
        return;
    }
    QCOMPARE(Page(), page);
    QCOMPARE(Boxes().size(), 1);
    const SeenBox& box = Boxes().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The message of the table, as it keeps it: lines broken by "\r".
    double value = 0;
    const auto expected = gear::entries::Read(*gear::entries::Find(name.toStdString()),
                                              typed.toStdString(), SystemDecimalSeparator(), value);
    QVERIFY(expected.has_value());
    const gear::entries::Entry* named = gear::entries::Find(name.toStdString());
    const QString field =
        QString::fromUtf8(named->quantity.data(), qsizetype(named->quantity.size()));
    // The conversion message names its field on a third line.
    QCOMPARE(box.stored,
             QString::fromStdString(*expected) + (expected->find("конвертации") != std::string::npos
                                                      ? QStringLiteral("\rПоле «%1».").arg(field)
                                                      : QString()));
    QVERIFY2(box.stored.contains(words), qPrintable(box.text));
    QVERIFY(!box.text.contains(QLatin1Char('\r')));
    for (const char* toolkit : {"Floating point", "Invalid", "Range check"})
        QVERIFY2(!box.text.contains(QLatin1String(toolkit)), qPrintable(box.text));
    if (!text.isEmpty()) {
        QVERIFY2(box.stored.startsWith(QStringLiteral("Недопустимое значение поля «")),
                 qPrintable(box.text));
        const gear::entries::Entry* entry = gear::entries::Find(name.toStdString());
        QVERIFY(box.stored.contains(
            QString::fromUtf8(entry->quantity.data(), qsizetype(entry->quantity.size()))));
    }
    QCOMPARE(form->focusWidget(), Edit(name.constData()));
    QCOMPARE(Edit(name.constData())->selectedText(), typed);
    QCOMPARE(Text(name.constData()), typed);
}

void EntriesTest::pairThatCannotBeMade() {
    WalkTo(TfMainForm::List1);
    Type("eZ1", QStringLiteral("2"));
    Next();
    QCOMPARE(Page(), int(TfMainForm::List2));
    Next();
    QCOMPARE(Boxes().size(), 1);
    QVERIFY(Boxes().first().stored.contains(QStringLiteral("df1 = ") + RegionalText("-2.936")));
    QVERIFY(Boxes().first().text.startsWith(
        QStringLiteral("Шестерню с такими данными изготовить нельзя:\n")));
    QCOMPARE(Text("eDa1"), QString()); // no diameters of it are shown
    // The entry that mends it is the pinion's teeth, not the last one read.
    QCOMPARE(Page(), int(TfMainForm::List1));
    QCOMPARE(form->focusWidget(), Edit("eZ1"));
}

// A measuring diameter the program proposed follows the data it came from;
// one the user typed stays (typedMeasuringDiameterKept).
void EntriesTest::proposedMeasuringDiameterFollowsTheData() {
    WalkTo(TfMainForm::List1);
    Type("eB", Regional(QStringLiteral("30")));
    WalkTo(TfMainForm::List3);
    QCOMPARE(Text("eDy1"), Regional(QStringLiteral("145.492")));
    Prior();
    Prior();
    Type("eB", Regional(QStringLiteral("16")));
    Type("eX1", Regional(QStringLiteral("0.5")));
    Next();
    Next();
    QCOMPARE(Page(), int(TfMainForm::List3));
    QCOMPARE(Text("eDy1").toStdString(), Diameter(StartBasicGeometry().D1));
}

// A number is read as meant with either decimal mark, and then shows the
// window's own.
void EntriesTest::eitherSeparator_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("point") << QStringLiteral("7.5");
    QTest::newRow("comma") << QStringLiteral("7,5");
}
void EntriesTest::eitherSeparator() {
    QFETCH(QString, typed);
    WalkTo(TfMainForm::List1);
    Type("eM", typed);
    Next();
    QVERIFY(Boxes().isEmpty());
    QCOMPARE(Page(), int(TfMainForm::List2));
    QCOMPARE(form->GearInput().M, 7.5);
    QCOMPARE(Text("eM"), Regional(QStringLiteral("7.5")));
}

// Enter presses the focused button; anywhere else it means "Вперед".
void EntriesTest::enterOnButtons_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("mapOpen");
    QTest::newRow("Назад") << int(TfMainForm::List2) << "bbPrior" << int(TfMainForm::List1)
                           << false;
    QTest::newRow("Вперед") << int(TfMainForm::List2) << "bbNext" << int(TfMainForm::List3)
                            << false;
    QTest::newRow("an entry") << int(TfMainForm::List2) << "eA" << int(TfMainForm::List3) << false;
    QTest::newRow("a check box") << int(TfMainForm::List3) << "chbP5" << int(TfMainForm::List4)
                                 << false;
    QTest::newRow("the map button")
        << int(TfMainForm::List1) << "bbShiftMap" << int(TfMainForm::List1) << true;
}
void EntriesTest::enterOnButtons() {
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(int, after);
    QFETCH(bool, mapOpen);
    WalkTo(TfMainForm::Page(page));
    if (page == TfMainForm::List3) {
        Type("eDy1", Text("eDa1"));
        Type("eDy2", Text("eDa2"));
    }
    QWidget* widget = Find<QWidget>(focused.toLatin1().constData());
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
    QCOMPARE(Page(), after);
    QCOMPARE(form->findChild<QWidget*>(QStringLiteral("fShiftMap")) != nullptr, mapOpen);
    QVERIFY(Boxes().isEmpty());
}

// The measuring diameters start at the reference diameters, with the range of
// each shown beside it.
void EntriesTest::measuringDiameterDefaults() {
    WalkTo(TfMainForm::List3);
    const gear::TGearResults basic = StartBasicGeometry();
    QCOMPARE(Text("eDy1").toStdString(), Diameter(basic.D1));
    QCOMPARE(Text("eDy2").toStdString(), Diameter(basic.D2));
    // In two lines under the edit.
    // From where the involute begins, above the root circle.
    for (int gear : {1, 2}) {
        const auto range = gear::entries::MeasuringRangeOf(basic, gear, SystemDecimalSeparator());
        QVERIFY(range.fromInvolute);
        const QByteArray label = "LDyRange" + QByteArray::number(gear);
        QCOMPARE(Text(label.constData()).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 QStringLiteral("от %1 до %2 мм")
                     .arg(QString::fromStdString(range.from), QString::fromStdString(range.to)));
    }
    QCOMPARE(Text("LDyRange1").replace(QLatin1Char('\n'), QLatin1Char(' ')),
             RegionalText("от 122.778 до 145.078 мм"));
    QVERIFY(Find<QLabel>("LDyRange1")->isVisible());
}

void EntriesTest::typedMeasuringDiameterKept() {
    WalkTo(TfMainForm::List3);
    Type("eDy1", RegionalText("125.5"));
    Prior();
    Next();
    QCOMPARE(Page(), int(TfMainForm::List3));
    QCOMPARE(Text("eDy1"), RegionalText("125.5"));
    Next();
    QCOMPARE(Page(), int(TfMainForm::List4));
    QVERIFY(Boxes().isEmpty());
    QVERIFY(Text("mmPage4").contains(RegionalText("125.500")));
}

void EntriesTest::measuringDiameterOutOfRangeKeepsText() {
    WalkTo(TfMainForm::List3);
    Type("eDy2", RegionalText("500.25"));
    Next();
    QCOMPARE(Page(), int(TfMainForm::List3));
    QCOMPARE(Boxes().size(), 1);
    QCOMPARE(Boxes().first().stored,
             QString::fromStdString(gear::entries::MeasuringRangeMessage(
                 2, gear::entries::MeasuringRangeOf(StartBasicGeometry(), 2,
                                                    SystemDecimalSeparator()))));
    QCOMPARE(Text("eDy2"), RegionalText("500.25"));
    QCOMPARE(form->focusWidget(), Edit("eDy2"));
    QCOMPARE(Edit("eDy2")->selectedText(), RegionalText("500.25"));
}

void EntriesTest::shiftsUsed_data() {
    QTest::addColumn<QString>("aw"); // empty: the shifts given
    QTest::addColumn<QString>("x1");
    QTest::addColumn<QString>("x2");
    QTest::newRow("centre distance 290") << "290"
                                         << "0.500"
                                         << "0.416";
    QTest::newRow("shifts given") << ""
                                  << "0.000"
                                  << "0.000";
}

void EntriesTest::shiftsUsed() {
    QFETCH(QString, aw);
    QFETCH(QString, x1);
    QFETCH(QString, x2);
    WalkTo(TfMainForm::List1);
    if (!aw.isEmpty()) {
        Click("rb1");
        Type("eAw", aw);
    }
    WalkTo(TfMainForm::List3);
    QCOMPARE(Text("eX1Used"), Regional(x1));
    QCOMPARE(Text("eX2Used"), Regional(x2));
    QVERIFY(Edit("eX1Used")->isReadOnly());
    QVERIFY(Find<QLabel>("LX1Used")->isVisible());
}

void EntriesTest::enterAndEscape() {
    QTest::keyClick(form.get(), Qt::Key_Return);
    QCOMPARE(Page(), int(TfMainForm::List1));
    Type("eZ1", QStringLiteral("19"));
    QTest::keyClick(Edit("eZ1"), Qt::Key_Return); // the reader runs as for the button
    QCOMPARE(Page(), int(TfMainForm::List2));
    QCOMPARE(form->GearInput().Z1, 19.0);
    QTest::keyClick(Edit("eA"), Qt::Key_Escape);
    QCOMPARE(Page(), int(TfMainForm::List1));
    Type("eM", QStringLiteral("x"));
    QTest::keyClick(Edit("eM"), Qt::Key_Enter); // refused as for the button
    QCOMPARE(Page(), int(TfMainForm::List1));
    QCOMPARE(Boxes().size(), 1);
    Type("eM", QStringLiteral("7"));
    QTest::keyClick(Find<QComboBox>("cbN1"), Qt::Key_Return);
    QCOMPARE(Page(), int(TfMainForm::List2));
    QTest::keyClick(Find<QComboBox>("cbM"), Qt::Key_Return);
    QCOMPARE(Page(), int(TfMainForm::List3));
    QTest::keyClick(Edit("eDy1"), Qt::Key_Return);
    QCOMPARE(Page(), int(TfMainForm::List4));
    // In the results view Enter does nothing; Escape goes back.
    auto* view = Find<QPlainTextEdit>("mmPage4");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(Page(), int(TfMainForm::List4));
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(Page(), int(TfMainForm::List3));
    QCOMPARE(Boxes().size(), 1);
}

void EntriesTest::mnemonics() {
    const char* names[][2] = {{"bbPrior", "Назад"}, {"bbNext", "Вперед"}, {"BitBtn3", "Выход"}};
    for (const auto& [name, caption] : names) {
        auto* button = Find<QPushButton>(name);
        QCOMPARE(Text(name), QString::fromUtf8(caption));
        QVERIFY2(!QKeySequence::mnemonic(button->text()).isEmpty(), name);
    }
    Next();
    QCOMPARE(Page(), int(TfMainForm::List1));
    auto* prior = Find<QPushButton>("bbPrior");
    const QKeyCombination alt = QKeySequence::mnemonic(prior->text())[0];
    QCOMPARE(alt.keyboardModifiers(), Qt::AltModifier);
    const QString letter = QString(QChar(alt.key())).toLower();
    QTest::sendKeyEvent(QTest::Click, form->windowHandle(), alt.key(), letter, Qt::AltModifier);
    // A mnemonic presses its button as the user sees it: pressed, then released.
    QTRY_COMPARE_WITH_TIMEOUT(Page(), int(TfMainForm::ListAbout), kHangGuardMs);
}

void EntriesTest::units() {
    const char* units[][2] = {{"LUnitM", "мм"},  {"LUnitB", "°"},   {"LUnitAw", "мм"},
                              {"LUnitB1", "мм"}, {"LUnitB2", "мм"}, {"LUnitA", "°"},
                              {"LUnitDy", "мм"}};
    for (const auto& [name, unit] : units)
        QCOMPARE(Text(name), QString::fromUtf8(unit));
    // The centre distance's unit follows its edit.
    Next();
    QVERIFY(!Find<QLabel>("LUnitAw")->isEnabled());
    Click("rb1");
    QVERIFY(Find<QLabel>("LUnitAw")->isEnabled());
}

// At the designed size everything is where the design put it; larger, the
// report takes the room and "Выход" stays in its corner.
void EntriesTest::windowGrows() {
    QCOMPARE(form->minimumSize(), QSize(547, 423));
    form->resize(form->minimumSize());
    QTest::qWait(20);
    WalkTo(TfMainForm::List1);
    QCOMPARE(Edit("eZ1")->mapTo(form.get(), QPoint(0, 0)), QPoint(10 + 170, 60 + 5 + 18));
    QCOMPARE(Find<QPushButton>("BitBtn3")->geometry(), QRect(430, 10, 100, 30));
    WalkTo(TfMainForm::List4);
    // The report in its tab, the tabs where the design put the report.
    auto* view = Find<QTabWidget>("tabResults");
    QVERIFY(view->isAncestorOf(Find<QPlainTextEdit>("mmPage4")));
    QCOMPARE(view->geometry(), QRect(10, 10, 525, 290));

    form->resize(1280, 1000);
    QTest::qWait(20);
    QCOMPARE(view->geometry(), QRect(10, 10, 1280 - 22, 1000 - 110 - 23));
    QCOMPARE(Find<QPushButton>("BitBtn3")->geometry(), QRect(1280 - 117, 10, 100, 30));
    QCOMPARE(Find<QPushButton>("bbPrior")->geometry().topLeft(), QPoint(15, 10));
    Prior();
    Prior();
    Prior();
    // The page's content keeps its designed size in the middle of the page.
    const QPoint z1 = Edit("eZ1")->mapTo(form.get(), QPoint(0, 0));
    QCOMPARE(z1, QPoint((1280 - 547) / 2 + 180, 60 + (1000 - 110 - 313) / 2 + 23));
}

// On a 1280 x 1024 screen (a task bar of 40 pixels) the window opens tall
// enough for 40 lines of the report, counted in the report's own font.
void EntriesTest::openingSizeShowsFortyReportLines() {
    form->resize(OpeningSize(QSize(1280, 1024 - 40)));
    QTest::qWait(20);
    WalkTo(TfMainForm::List4);
    auto* report = Find<QPlainTextEdit>("mmPage4");
    const int lines = report->viewport()->height() / QFontMetrics(report->font()).lineSpacing();
    QVERIFY2(lines >= 40, qPrintable(QString::number(lines)));
}

// The kind of pair is read whole at the designed size, either choice, and an
// internal pair's pages carry its own standard in the title; back to the
// external pair, the title is the one it always was.
void EntriesTest::internalPairShownWhole() {
    form->resize(form->minimumSize());
    QTest::qWait(20);
    WalkTo(TfMainForm::List1);
    const QString external = Text("LShapka");
    QCOMPARE(external,
             QStringLiteral("Передачи зубчатые цилиндрические эвольвентные ГОСТ 16532-70"));
    auto* pair = Find<QComboBox>("cbPair");
    const QWidget* page = pair->parentWidget()->parentWidget();
    for (int choice : {1, 0, 1}) {
        Arrow("cbPair", choice == 1 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(pair->currentIndex(), choice);
        // The box's own hint is the width its longest choice needs.
        QVERIFY2(
            pair->width() >= pair->sizeHint().width(),
            qPrintable(QStringLiteral("%1 < %2").arg(pair->width()).arg(pair->sizeHint().width())));
        const QFontMetrics metrics(pair->lineEdit()->font());
        QVERIFY(pair->lineEdit()->width() >= metrics.horizontalAdvance(pair->currentText()) + 4);
        // Every group of the page lies inside it, the cutter's fields inside
        // their group, clear of the box.
        for (const QGroupBox* group : page->findChildren<QGroupBox*>())
            QVERIFY2(page->rect().contains(group->geometry()), qPrintable(group->objectName()));
        for (const char* name : {"eZ0", "eX0", "eDa0", "LUnitDa0"}) {
            const QWidget* field = Find<QWidget>(name);
            QVERIFY2(pair->parentWidget()->rect().contains(field->geometry()), name);
            QVERIFY2(!field->geometry().intersects(pair->geometry()), name);
        }
        QCOMPARE(Text("LShapka"),
                 choice == 1
                     ? QStringLiteral("Передачи зубчатые цилиндрические эвольвентные ГОСТ 19274-73")
                     : external);
    }
    // The title of the next pages follows the kind chosen.
    Next();
    QCOMPARE(Text("LShapka"),
             QStringLiteral("Передачи зубчатые цилиндрические эвольвентные ГОСТ 19274-73"));
}

} // namespace korvel::testing

KORVEL_WIZARD_TEST_MAIN(korvel::testing::EntriesTest)
#include "wizard_entries_test.moc"
