// Calculation files in the window: every golden case opened and walked to its
// report (or its message), save and open giving back the same window, refused
// files that change nothing, saves that fail without harm, the question on
// exit, dropped files, recent files and the PDF of the results page.
#include "file_actions.h"
#include "messages.h"
#include "report_document.h"
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <csignal>
#include <sys/resource.h>

namespace korvel::testing {

namespace {

const QDir Cases(QStringLiteral(KORVEL_GOLDEN_CASES));

QString CasePath(const QString& name) { return Cases.filePath(name + QStringLiteral(".korvel")); }

QStringList ExpectedLines(const QString& name) {
    const QString suffix = SystemDecimalSeparator() == '.' ? QStringLiteral(".point.txt")
                                                           : QStringLiteral(".comma.txt");
    QFile file(Cases.filePath(name + suffix));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class FilesTest : public WizardFixture {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        QSettings(QStringLiteral("Brenvo"), QStringLiteral("Korvel")).clear();
        StartWindow();
        QVERIFY(folder.isValid());
    }
    void cleanup() { StopWindow(); }

    void goldenCase_data();
    void goldenCase();
    void saveAndOpenGiveTheSameWindow_data();
    void saveAndOpenGiveTheSameWindow();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void failedSaveLeavesTheOldFile();
    void failedWriteNamesItsReason_data();
    void failedWriteNamesItsReason();
    void saveWhereNoFolderCanBe();
    void titleShowsFileAndUnsavedMark();
    void untitledChangeMarksTitle();
    void pdfButtonNamesAndReports();
    void exitAsksOnce_data();
    void exitAsksOnce();
    void untitledExit_data();
    void untitledExit();
    void droppedFileOpens();
    void newCalculation_data();
    void newCalculation();
    void recentFilesOpen();
    void pdfOfTheResultsPage();
    void pdfEchoesTheEntriesOfItsReport();

private:
    FileActions* Files() const { return FileActions::Of(form.get()); }
    // Forward until the report or a page that stays.
    void WalkOn() {
        for (int step = 0; step < 4 && Page() < TfMainForm::List4; ++step) {
            const int before = Page();
            Next();
            // A refusal keeps the page or goes back to the entry to mend.
            if (Page() <= before) return;
        }
    }
    QTemporaryDir folder;
};

void FilesTest::goldenCase_data() {
    QTest::addColumn<QString>("name");
    for (const QString& file : Cases.entryList({QStringLiteral("*.korvel")}, QDir::Files))
        QTest::newRow(qPrintable(file)) << file.chopped(7);
}

// The window gives what the command line and the report tests give: the
// same expected files, under the locale's separator.
void FilesTest::goldenCase() {
    QFETCH(QString, name);
    QVERIFY(Files()->Open(CasePath(name)));
    QCOMPARE(Page(), int(TfMainForm::List1));
    WalkOn();
    const QStringList expected = ExpectedLines(name);
    QVERIFY(!expected.isEmpty());
    if (!name.startsWith(QLatin1String("fault_"))) {
        QVERIFY(Boxes().isEmpty());
        QCOMPARE(Page(), int(TfMainForm::List4));
        QCOMPARE(Text("mmPage4").split(QLatin1Char('\n')), expected);
        return;
    }
    if (name == QLatin1String("fault_dy_outside")) {
        // The window offers a measuring diameter within the range in place
        // of one outside it as the sections page opens; only a file read
        // without the window keeps the typed one and refuses it.
        QCOMPARE(Page(), int(TfMainForm::List4));
        const double dy = Text("eDy1").replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        QVERIFY(dy >= Text("eDf1").replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        QVERIFY(dy <= Text("eDa1").replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        return;
    }
    // The message without the line naming the entry: the window names it by
    // its focus, and a conversion message by its field on a third line.
    QStringList message = expected;
    QString field;
    if (message.first().startsWith(QStringLiteral("Поле "))) {
        field = message.first().section(QStringLiteral("«"), 1).section(QStringLiteral("»"), 0, 0);
        message.removeFirst();
    }
    QString wanted = message.join(QLatin1Char('\r'));
    // A file quotes a text that is no number; the window points at the
    // highlighted field instead, and names it on a line of its own.
    if (wanted.contains(QStringLiteral("не является числом")) && !field.isEmpty())
        wanted = QString::fromUtf8(ConversionMessage) + QStringLiteral("\rПоле «%1».").arg(field);
    QVERIFY(Page() < TfMainForm::List4);
    QCOMPARE(Boxes().size(), 1);
    QCOMPARE(Boxes().first().stored, wanted);
}

void FilesTest::saveAndOpenGiveTheSameWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("shifts given") << "helical_25_71";
    QTest::newRow("centre distance given") << "centre_distance_290";
    QTest::newRow("tip modification") << "tip_modification";
    QTest::newRow("sections off") << "sections_off";
}

void FilesTest::saveAndOpenGiveTheSameWindow() {
    QFETCH(QString, name);
    QVERIFY(Files()->Open(CasePath(name)));
    Type("eB1", Text("eB1") + QStringLiteral("0")); // an entry of this window's own
    WalkOn();
    const QString report = Text("mmPage4");
    QCOMPARE(Page(), int(TfMainForm::List4));
    // As the walk left them: without section 5 the window measures at the tips.
    const gear::file::CalcFile entries = Files()->Entries();
    const QString path = folder.filePath(QStringLiteral("copy.korvel"));
    QVERIFY(Files()->SaveTo(path));

    StopWindow();
    StartWindow();
    QVERIFY(Files()->Open(path));
    QVERIFY(Files()->Entries() == entries);
    WalkOn();
    QCOMPARE(Text("mmPage4"), report);
    QVERIFY(Boxes().isEmpty());
}

void FilesTest::refusedFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = Bytes(CasePath(QStringLiteral("start_pair")));
    QTest::newRow("truncated") << good.left(good.indexOf("\"eHl\": \"2") + 9)
                               << QStringLiteral("Файл поврежден или не является файлом расчета: "
                                                 "ошибка в строке 14: строка не закрыта — файл "
                                                 "обрезан?");
    QTest::newRow("not json") << QByteArray("Z1=18\n")
                              << QStringLiteral("Файл поврежден или не является файлом расчета: "
                                                "ошибка в строке 1: недопустимое значение.");
    QByteArray wrongType = good;
    wrongType.replace("\"eM\": \"7.0\"", "\"eM\": 7.0");
    QTest::newRow("wrong type") << wrongType
                                << QStringLiteral(
                                       "Поле «entries.eM» должно быть строкой, а не числом.");
    QByteArray newer = good;
    newer.replace("\"version\": 1", "\"version\": 7");
    QTest::newRow("newer version") << newer
                                   << QStringLiteral("Файл записан более новой версией программы "
                                                     "(формат 7, эта версия читает формат до "
                                                     "1). Обновите программу.");
}

void FilesTest::refusedFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The line of a syntax error is where the text breaks off.
    message.replace(QStringLiteral("строке 14"),
                    QStringLiteral("строке %1").arg(bytes.count('\n') + 1));
    const QString path = folder.filePath(QStringLiteral("bad.korvel"));
    WriteBytes(path, bytes);
    WalkTo(TfMainForm::List1);
    Type("eZ1", QStringLiteral("19"));
    const gear::file::CalcFile before = Files()->Entries();
    const QString title = form->windowTitle();
    QVERIFY(!Files()->Open(path));
    QCOMPARE(Boxes().size(), 1);
    QCOMPARE(Boxes().first().icon, QMessageBox::Critical);
    QCOMPARE(Boxes().first().text, QStringLiteral("Не удалось открыть файл «%1».\n%2")
                                       .arg(QDir::toNativeSeparators(path), message));
    QVERIFY(Files()->Entries() == before);
    QCOMPARE(form->windowTitle(), title);
    QVERIFY(Files()->FileName().isEmpty());
}

// Writes larger than a few bytes fail for this process, even for root: the
// new file cannot be completed, so the old one must stay.
void FilesTest::failedSaveLeavesTheOldFile() {
    const QTemporaryDir own;
    const QString path = own.filePath(QStringLiteral("pair.korvel"));
    QVERIFY(Files()->SaveTo(path));
    const QByteArray old = Bytes(path);
    QVERIFY(old.size() > 100);
    WalkTo(TfMainForm::List1);
    Type("eZ1", QStringLiteral("21"));

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{}, small{};
    getrlimit(RLIMIT_FSIZE, &limit);
    small = limit;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = Files()->SaveTo(path);
    setrlimit(RLIMIT_FSIZE, &limit);

    QVERIFY(!saved);
    QCOMPARE(Bytes(path), old);
    QCOMPARE(Boxes().size(), 1);
    QVERIFY(Boxes().first().text.endsWith(QStringLiteral("Прежний файл не изменен.")));
    QCOMPARE(Text("eZ1"), QStringLiteral("21"));
    QVERIFY(form->isWindowModified());
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("pair.korvel")});
}

// The save and the PDF of the results page where they cannot write: one
// message naming the file and the reason, an existing file as it was, and
// the entries kept.
void FilesTest::failedWriteNamesItsReason_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("target"); // {dir} is a scratch folder
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QString>("reason");
    for (const bool pdf : {false, true}) {
        const QString kind = pdf ? QStringLiteral("pdf ") : QStringLiteral("save ");
        QTest::newRow(qPrintable(kind + "to dev full"))
            << pdf << QStringLiteral("/dev/full") << qint64(-1)
            << QStringLiteral("на диске нет места");
        QTest::newRow(qPrintable(kind + "onto a folder"))
            << pdf << QStringLiteral("{dir}/folder") << qint64(-1)
            << QStringLiteral("это папка, а не файл");
        QTest::newRow(qPrintable(kind + "over the file size limit"))
            << pdf << QStringLiteral("{dir}/kept") << qint64(64)
            << QStringLiteral("превышен допустимый размер файла");
        QTest::newRow(qPrintable(kind + "into a missing folder"))
            << pdf << QStringLiteral("{dir}/missing/file") << qint64(-1)
            << QStringLiteral("папка не найдена");
    }
}

void FilesTest::failedWriteNamesItsReason() {
    QFETCH(bool, pdf);
    QFETCH(QString, target);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, reason);
    const QTemporaryDir own;
    QVERIFY(QDir(own.path()).mkdir(QStringLiteral("folder")));
    const QString path = QString(target).replace(QStringLiteral("{dir}"), own.path());
    const QByteArray old("the old bytes\n");
    if (path.endsWith(QLatin1String("kept"))) WriteBytes(path, old);
    QVERIFY(Files()->Open(CasePath(QStringLiteral("start_pair"))));
    if (pdf) WalkOn();
    Type("eZ1", QStringLiteral("19"));

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{}, small{};
    getrlimit(RLIMIT_FSIZE, &limit);
    small = limit;
    if (sizeLimit > 0) small.rlim_cur = rlim_t(sizeLimit);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = pdf ? Files()->WritePdf(path) : Files()->SaveTo(path);
    setrlimit(RLIMIT_FSIZE, &limit);

    QVERIFY(!written);
    QCOMPARE(Boxes().size(), 1);
    const QString text = Boxes().first().text;
    QVERIFY2(text.contains(QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(": ") + reason + QLatin1Char('.')), qPrintable(text));
    // The toolkit's words looked for in the reason, not in the file's name: a
    // temporary folder's random name may hold "Qt" by chance.
    QString reasonOnly = text;
    reasonOnly.remove(QDir::toNativeSeparators(path));
    QVERIFY2(!reasonOnly.contains(QLatin1String("Qt")) &&
                 !reasonOnly.contains(QLatin1String("error")),
             qPrintable(text));
    if (path.endsWith(QLatin1String("kept"))) QCOMPARE(Bytes(path), old);
    QCOMPARE(Text("eZ1"), QStringLiteral("19"));
}

void FilesTest::saveWhereNoFolderCanBe() {
    const QString plain = folder.filePath(QStringLiteral("plain"));
    WriteBytes(plain, "x");
    QVERIFY(!Files()->SaveTo(plain + QStringLiteral("/pair.korvel")));
    QCOMPARE(Boxes().size(), 1);
    QCOMPARE(Bytes(plain), QByteArray("x"));
    QVERIFY(Files()->FileName().isEmpty());
}

// An untitled calculation the user changed shows the mark too; back at the
// start values it goes.
void FilesTest::untitledChangeMarksTitle() {
    const QString plain = form->windowTitle();
    QVERIFY(!form->isWindowModified());
    WalkTo(TfMainForm::List1);
    Type("eZ1", QStringLiteral("21"));
    QVERIFY(form->isWindowModified());
    QCOMPARE(form->windowTitle(), plain + QStringLiteral("[*]"));
    Type("eZ1", QStringLiteral("18"));
    QVERIFY(!form->isWindowModified());
    QCOMPARE(form->windowTitle(), plain);
}

void FilesTest::titleShowsFileAndUnsavedMark() {
    const QString plain = form->windowTitle();
    QVERIFY(Files()->Open(CasePath(QStringLiteral("spur_20_40"))));
    QCOMPARE(form->windowTitle(), QStringLiteral("spur_20_40.korvel[*] — ") + plain);
    QVERIFY(!form->isWindowModified());
    Type("eZ1", QStringLiteral("21"));
    QVERIFY(form->isWindowModified());
    Type("eZ1", QStringLiteral("20"));
    QVERIFY(!form->isWindowModified()); // back as the file holds it
}

void FilesTest::exitAsksOnce_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("saved"); // eZ1 in the file afterwards
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << "20";
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << "20";
    QTest::newRow("save") << int(QMessageBox::Save) << true << "23";
}

void FilesTest::exitAsksOnce() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, saved);
    const QString path = folder.filePath(QStringLiteral("spur.korvel"));
    WriteBytes(path, Bytes(CasePath(QStringLiteral("spur_20_40"))));
    QVERIFY(Files()->Open(path));
    WalkTo(TfMainForm::List1);
    Type("eZ1", QStringLiteral("23"));
    answerer.reset(); // this box is answered below, not with OK
    QuestionAnswerer question{QMessageBox::StandardButton(answer)};
    Click("BitBtn3");
    QCOMPARE(question.asked.size(), 1);
    QCOMPARE(question.asked.first(),
             QStringLiteral("Данные файла «spur.korvel» изменены. Сохранить изменения?"));
    QCOMPARE(!form->isVisible(), closed);
    const auto read = gear::file::Read(Bytes(path).toStdString(), '.');
    QCOMPARE(QString::fromStdString(*std::get<gear::file::CalcFile>(read).Text("eZ1")), saved);
}

void FilesTest::untitledExit_data() {
    QTest::addColumn<QString>("typed"); // into eZ1; empty: nothing typed
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs"); // the file chosen in the dialog; empty: cancelled
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    const int cancel = QMessageBox::Cancel, discard = QMessageBox::Discard,
              save = QMessageBox::Save;
    QTest::newRow("start values") << "" << cancel << "" << false << true;
    QTest::newRow("typed back to the start value") << "18" << cancel << "" << false << true;
    QTest::newRow("changed, cancel") << "23" << cancel << "" << true << false;
    QTest::newRow("changed, discard") << "23" << discard << "" << true << true;
    QTest::newRow("changed, save as") << "23" << save << "pair.korvel" << true << true;
    QTest::newRow("changed, save as cancelled") << "23" << save << "" << true << false;
}

// An untitled window loses nothing typed: with the user's own entries it asks
// once, as a window with a file does, and "Сохранить" goes to "Сохранить как".
void FilesTest::untitledExit() {
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QVERIFY(Files()->FileName().isEmpty());
    WalkTo(TfMainForm::List1);
    if (!typed.isEmpty()) Type("eZ1", typed);
    answerer.reset(); // this box is answered below, not with OK
    QuestionAnswerer question{QMessageBox::StandardButton(answer)};
    const QString path = saveAs.isEmpty() ? QString() : folder.filePath(saveAs);
    FileDialogAnswerer dialog{path};
    Click("BitBtn3");
    QCOMPARE(question.asked.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(question.asked.first(), QStringLiteral("Данные расчета изменены и не сохранены "
                                                        "в файл. Сохранить их?"));
    QCOMPARE(dialog.shown, answer == QMessageBox::Save ? 1 : 0);
    QCOMPARE(!form->isVisible(), closed);
    if (!closed) QCOMPARE(Text("eZ1"), typed); // still there to be saved
    if (!path.isEmpty()) {
        const auto read = gear::file::Read(Bytes(path).toStdString(), '.');
        QCOMPARE(QString::fromStdString(*std::get<gear::file::CalcFile>(read).Text("eZ1")), typed);
    }
}

void FilesTest::newCalculation_data() {
    QTest::addColumn<QString>("typed"); // into eZ1; empty: nothing typed
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("reset");
    const int cancel = QMessageBox::Cancel, discard = QMessageBox::Discard;
    QTest::newRow("start values") << "" << cancel << false << true;
    QTest::newRow("changed, cancel") << "23" << cancel << true << false;
    QTest::newRow("changed, discard") << "23" << discard << true << true;
}

// "Новый расчет" in the "Файл" menu asks about unsaved changes as leaving
// does, then puts the start values back on the first entry page.
void FilesTest::newCalculation() {
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, reset);
    WalkTo(TfMainForm::List1);
    Type("eM", RegionalText("5.0"));
    Type("eM", RegionalText("7.0"));
    if (!typed.isEmpty()) Type("eZ1", typed);
    answerer.reset(); // this box is answered below, not with OK
    QuestionAnswerer question{QMessageBox::StandardButton(answer)};
    auto* action = form->findChild<QAction*>(QStringLiteral("actNew"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Новый расчет"));
    action->trigger();
    QCOMPARE(question.asked.size(), asked ? 1 : 0);
    QCOMPARE(Text("eZ1"), reset ? QStringLiteral("18") : typed);
    QCOMPARE(Page(), int(TfMainForm::List1));
    QCOMPARE(Files()->Modified(), !reset);
}

void FilesTest::droppedFileOpens() {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(CasePath(QStringLiteral("spur_20_40")))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QCOMPARE(Text("eZ2"), QStringLiteral("40"));
    QVERIFY(Files()->FileName().endsWith(QStringLiteral("spur_20_40.korvel")));
    delete data;
}

void FilesTest::recentFilesOpen() {
    QVERIFY(Files()->Open(CasePath(QStringLiteral("spur_20_40"))));
    QVERIFY(Files()->Open(CasePath(QStringLiteral("helical_25_71"))));
    auto* menu = form->findChild<QMenu*>(QStringLiteral("mnFile"));
    QVERIFY(menu);
    emit menu->aboutToShow();
    auto* second = form->findChild<QAction*>(QStringLiteral("actRecent2"));
    QVERIFY(second);
    QVERIFY(second->text().endsWith(QStringLiteral("spur_20_40.korvel")));
    second->trigger();
    QCOMPARE(Text("eZ2"), QStringLiteral("40"));
    QVERIFY(Boxes().isEmpty());
}

void FilesTest::pdfOfTheResultsPage() {
    QVERIFY(!Find<QPushButton>("bbPdf")->isVisible());
    QVERIFY(Files()->Open(CasePath(QStringLiteral("start_pair"))));
    WalkOn();
    QCOMPARE(Page(), int(TfMainForm::List4));
    QVERIFY(Find<QPushButton>("bbPdf")->isVisible());
    QVERIFY(Find<QPushButton>("bbPrint")->isVisible());
    const QString pdf = folder.filePath(QStringLiteral("results.pdf"));
    QVERIFY(Files()->WritePdf(pdf));
    const QString text = folder.filePath(QStringLiteral("results.txt"));
    QCOMPARE(std::system(qPrintable(QStringLiteral("pdftotext -layout '%1' '%2'").arg(pdf, text))),
             0);
    const QString printed = QString::fromUtf8(Bytes(text)).simplified();
    qsizetype at = 0;
    for (const QString& line : Text("mmPage4").split(QLatin1Char('\n'))) {
        const QString wanted = line.simplified();
        if (wanted.isEmpty()) continue;
        const qsizetype found = printed.indexOf(wanted, at);
        QVERIFY2(found >= 0, qPrintable(wanted));
        at = found + wanted.size();
    }
}

// An entry typed after the report is no part of it: the PDF's header block
// and title echo the entries the report was calculated from.
void FilesTest::pdfEchoesTheEntriesOfItsReport() {
    QVERIFY(Files()->Open(CasePath(QStringLiteral("start_pair"))));
    WalkOn();
    QCOMPARE(Page(), int(TfMainForm::List4));
    Type("eZ1", QStringLiteral("19"));
    const QString pdf = folder.filePath(QStringLiteral("typed_after.pdf"));
    QVERIFY(Files()->WritePdf(pdf));
    const QString text = folder.filePath(QStringLiteral("typed_after.txt"));
    QCOMPARE(std::system(qPrintable(QStringLiteral("pdftotext -layout '%1' '%2'").arg(pdf, text))),
             0);
    const QString printed = QString::fromUtf8(Bytes(text)).simplified();
    QVERIFY2(printed.contains(QStringLiteral("Z1 = 18,")), qPrintable(printed.left(200)));
    QVERIFY(printed.contains(QStringLiteral("Число зубьев шестерни = 18")));
    QVERIFY(!printed.contains(QStringLiteral("= 19")));
}

// "PDF" proposes the calculation's name, adds the extension to a name typed
// without one, and says in the status bar what it wrote.
void FilesTest::pdfButtonNamesAndReports() {
    QVERIFY(Files()->Open(CasePath(QStringLiteral("start_pair"))));
    WalkOn();
    QString proposed;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->selectFile(folder.filePath(QStringLiteral("отчет")));
        static_cast<QDialog*>(dialog)->accept();
    });
    poll.start(5);
    Click("bbPdf");
    QCOMPARE(proposed, QStringLiteral("start_pair.pdf"));
    const QString written = folder.filePath(QStringLiteral("отчет.pdf"));
    QVERIFY(Bytes(written).startsWith("%PDF-"));
    QCOMPARE(Find<QStatusBar>("sbStatus")->currentMessage(),
             QStringLiteral("Файл «%1» записан.").arg(QDir::toNativeSeparators(written)));
    QVERIFY(Boxes().isEmpty());
}

} // namespace korvel::testing

KORVEL_WIZARD_TEST_MAIN(korvel::testing::FilesTest)
#include "wizard_files_test.moc"
