// The entry rules at their edges, one table through every way in: the
// window typed into, a calculation file, and korvel-cli on that file. Each
// refuses the same entry, naming it and why, or accepts it and reports.
#include "calc_file.h"
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace korvel::testing {

namespace {

// "eM=0.00001;cbN1=Прямое": the entries changed from the start values,
// numbers written with a point.
using Changes = QList<QPair<QString, QString>>;

Changes Parse(const QString& text) {
    Changes changes;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto equals = item.indexOf(QLatin1Char('='));
        changes.append({item.left(equals), item.mid(equals + 1)});
    }
    return changes;
}

bool IsCombo(const QString& name) { return name.startsWith(QStringLiteral("cb")); }

QString Regional(const QString& pointText) { return RegionalText(pointText.toUtf8().constData()); }

bool MeasuresChord(const Changes& changes) {
    return std::any_of(changes.begin(), changes.end(),
                       [](const auto& c) { return c.first.startsWith(QStringLiteral("eDy")); });
}

} // namespace

class RulesTest : public WizardFixture {
    Q_OBJECT
private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void everyWayIn_data();
    void everyWayIn();
    void toolkitSpeaksRussian();

private:
    // Runs the window with `changes`; the first message shown, or empty when
    // the report came.
    QString ThroughTheWindow(const Changes& changes, QWidget*& focused);
};

void RulesTest::everyWayIn_data() {
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("field"); // the entry refused; empty when accepted
    QTest::addColumn<QString>("words"); // a part of the message, numbers with a point
    struct Row {
        const char* tag;
        const char* changes;
        const char* field;
        const char* words;
    };
    const Row rows[] = {
        {"module tiny", "eM=0.00001", "eM", "Допустимо: от 0.05 до 1000 мм"},
        {"module below the smallest standard", "eM=0.049", "eM", "от 0.05 до 1000 мм"},
        {"module the smallest standard", "eM=0.05", "", ""},
        {"profile angle 89.9", "eA=89.9", "eA", "Допустимо: от 10 до 45°"},
        {"profile angle 9.9", "eA=9.9", "eA", "от 10 до 45°"},
        {"profile angle 10", "eA=10", "", ""},
        {"profile angle 45", "eA=45", "", ""},
        {"profile angle 25, full-round rack tip", "eA=25", "", ""},
        {"Dy below the involute", "eDy1=120", "eDy1",
         "диаметром вершин зубьев и диаметром начала эвольвенты"},
        {"Dy where the involute begins", "eDy1=122.778", "", ""},
        {"Dy just below where it begins", "eDy1=122.777", "eDy1", "Шестерня: от 122.778 до"},
        {"wheel Dy below its root", "eDy2=400", "eDy2", "Колесо: от"},
        {"straight with a helix", "cbN1=Прямое;cbN2=Прямое", "cbN1",
         "«Направление зубьев шестерни»"},
        {"helix with a straight wheel", "cbN2=Прямое;cbN1=Правое", "cbN2",
         "«Направление зубьев колеса»"},
        {"helix with both right", "cbN2=Правое;cbN1=Правое", "cbN2",
         "противоположным направлению шестерни"},
        {"helix left and right", "cbN1=Левое;cbN2=Правое", "", ""},
        {"spur with the helical directions", "eB=0", "cbN1", "β = 0 допустимо только «Прямое»"},
        {"spur with a left wheel", "eB=0;cbN2=Левое;cbN1=Прямое", "cbN2", "как у шестерни"},
        {"spur straight", "eB=0;cbN1=Прямое;cbN2=Прямое", "", ""},
    };
    for (const Row& row : rows)
        QTest::newRow(row.tag) << QString::fromUtf8(row.changes) << QString::fromLatin1(row.field)
                               << QString::fromUtf8(row.words);
}

QString RulesTest::ThroughTheWindow(const Changes& changes, QWidget*& focused) {
    const auto typeOn = [&](gear::entries::Page page) {
        for (const auto& [name, text] : changes) {
            const gear::entries::Entry* entry = gear::entries::Find(name.toStdString());
            const bool here = entry ? entry->page == page
                                    : page == gear::entries::Page::GearData && IsCombo(name);
            if (!here) continue;
            // The window keeps the two directions opposite as they are chosen
            // or typed; a pair that disagrees comes from a file opened in it,
            // which sets the boxes as they are written.
            if (IsCombo(name))
                Find<QComboBox>(name.toLatin1().constData())->setCurrentText(text);
            else
                Type(name.toLatin1().constData(), Regional(text));
        }
    };
    const gear::entries::Page pages[] = {gear::entries::Page::GearData, gear::entries::Page::Rack,
                                         gear::entries::Page::Sections};
    Next();
    for (const auto page : pages) {
        if (page == gear::entries::Page::Sections && !MeasuresChord(changes)) Click("chbP5");
        typeOn(page);
        const int before = Page();
        Next();
        if (!Boxes().isEmpty()) {
            focused = form->focusWidget();
            return Boxes().first().stored;
        }
        if (Page() == before) return QStringLiteral("the page stayed without a message");
    }
    return Page() == TfMainForm::List4 ? QString() : QStringLiteral("no report");
}

void RulesTest::everyWayIn() {
    QFETCH(QString, changes);
    QFETCH(QString, field);
    QFETCH(QString, words);
    const Changes changed = Parse(changes);
    const char separator = SystemDecimalSeparator();
    const QString regionalWords = Regional(words);

    // The window.
    QWidget* focused = nullptr;
    const QString shown = ThroughTheWindow(changed, focused);
    if (field.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    } else {
        QVERIFY2(shown.contains(regionalWords), qPrintable(shown));
        QCOMPARE(focused ? focused->objectName() : QString(), field);
    }

    // The calculation file.
    gear::file::CalcFile file = gear::file::StartFile(separator);
    file.sections[5] = MeasuresChord(changed);
    // The measuring diameters the window offered, unless typed.
    if (file.sections[5])
        for (const char* dy : {"eDy1", "eDy2"})
            *file.Text(dy) = Text(dy).toStdString();
    for (const auto& [name, text] : changed)
        *file.Text(name.toStdString()) = (IsCombo(name) ? text : Regional(text)).toStdString();
    const gear::file::FileCalculation result = gear::file::Calculate(file);
    QCOMPARE(QString::fromStdString(result.field), field);
    if (!field.isEmpty()) QCOMPARE(QString::fromStdString(result.message), shown); // word for word

    // korvel-cli on that file.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("pair.korvel"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(gear::file::Write(file)));
    out.close();
    QProcess cli;
    cli.start(QStringLiteral(KORVEL_CLI), {path});
    QVERIFY(cli.waitForFinished(kHangGuardMs));
    const QString errors = QString::fromUtf8(cli.readAllStandardError());
    if (field.isEmpty()) {
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(QString::fromUtf8(cli.readAllStandardOutput())
                    .startsWith(QStringLiteral("Основные геометрические параметры:")));
    } else {
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(errors.contains(QStringLiteral("поле ") + field), qPrintable(errors));
        QVERIFY2(errors.contains(regionalWords), qPrintable(errors));
    }
}

// Qt's own texts as the program shows them: the question's buttons, a
// field's context menu and the file dialog's labels.
void RulesTest::toolkitSpeaksRussian() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Несохраненные изменения"), QString(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, form.get());
    QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("Сохранить"));
    QCOMPARE(box.button(QMessageBox::Discard)->text(), QStringLiteral("Отклонить"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));

    std::unique_ptr<QMenu> menu(Edit("eZ1")->createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(items.contains(QStringLiteral("Вырезать")), qPrintable(items.join(QLatin1Char('|'))));
    QVERIFY(items.contains(QStringLiteral("Вставить")));

    QFileDialog dialog(form.get());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text().remove(QLatin1Char('&'));
    QVERIFY2(labels.contains(QStringLiteral("Имя файла:")),
             qPrintable(labels.join(QLatin1Char('|'))));
}

} // namespace korvel::testing

KORVEL_WIZARD_TEST_MAIN(korvel::testing::RulesTest)
#include "wizard_rules_test.moc"
