// "MS Word" in the window: the entry texts as they stand, the results view,
// the staging control and the boxes, with a recording server for Word.
#include "export_fakes.h"
#include "main_form.h"
#include "wizard_application.h"
#include "wizard_fixture.h"
#include "word_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace korvel;
using gear::testing::Failure;
using gear::testing::RecordingServer;

class ExportWindowTest : public testing::WizardFixture {
    Q_OBJECT

    RecordingServer* server = nullptr; // owned by the window

    void ExportWith(int failingOperation = 0, Failure kind = Failure::None) {
        auto recording = std::make_unique<RecordingServer>(
            [] { return QGuiApplication::clipboard()->text().toStdString(); });
        recording->FailAt(failingOperation, kind);
        server = recording.get();
        form->SetWordServer(std::move(recording));
        Click("bbWord");
    }

    std::string ReportText() const {
        std::vector<std::string> lines;
        for (const QString& line : Text("mmPage4").split(u'\n'))
            lines.push_back(line.toStdString());
        return gear::JoinCrLf(lines);
    }

    std::string Clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }

    // The start texts of the window, with the changes the tests type.
    gear::EntryTexts StartEntries() const {
        gear::EntryTexts e;
        e.eZ1 = "18", e.eZ2 = "60", e.eB1 = "105", e.eB2 = "100";
        e.cbN1 = "Правое", e.cbN2 = "Левое", e.eM = "7.0", e.eB = "16.0";
        e.eAw = "0.0", e.eX1 = "0.0", e.eX2 = "0.0";
        e.eA = "20.0", e.eHa = "1.0", e.eHl = "2.0", e.eC = "0.25";
        e.cbM = "Без модификации", e.eHg = "0.0", e.eD = "0.0";
        return e;
    }

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void echoesEveryEntryAsTypedAndPastesTheReport() {
        WalkTo(TfMainForm::List1);
        Type("eB1", "110");
        Type("eB2", "95");
        Type("eX1", "0.30");
        // Typed, not chosen: a text of the list is echoed as typed (one
        // outside the list is refused before any report).
        Type("cbN2", "Левое");
        WalkTo(TfMainForm::List2);
        Arrow("cbM", Qt::Key_Down); // "Прямая" opens the modification fields
        Type("eHg", "0.3");
        Type("eD", "0.02");
        Arrow("cbM", Qt::Key_Up); // and "Без модификации" closes them again
        WalkTo(TfMainForm::List4);
        const QString report = Text("mmPage4");
        QVERIFY(!report.isEmpty());

        ExportWith();

        gear::EntryTexts expected = StartEntries();
        expected.eB1 = "110", expected.eB2 = "95", expected.eX1 = "0.30", expected.cbN2 = "Левое";
        expected.eHg = "0.3", expected.eD = "0.02";
        QCOMPARE(server->pasted.size(), 2u);
        QCOMPARE(server->pasted[0], gear::JoinCrLf(gear::HeaderBlock(expected)));
        QCOMPARE(server->pasted[1], ReportText());
        QCOMPARE(Clipboard(), ReportText());
        QCOMPARE(Text("mmPage4"), report);
        QCOMPARE(Text("mmIshDat"), QString());
        QCOMPARE(server->liveReferences, 0);
        QVERIFY(Boxes().isEmpty());
    }

    void centreDistanceGivenEchoesItAlone() {
        WalkTo(TfMainForm::List1);
        Click("rb1");
        Type("eAw", "290");
        WalkTo(TfMainForm::List4);
        ExportWith();
        gear::EntryTexts expected = StartEntries();
        expected.rb1 = true, expected.eAw = "290";
        QCOMPARE(server->pasted.size(), 2u);
        QCOMPARE(server->pasted[0], gear::JoinCrLf(gear::HeaderBlock(expected)));
    }

    void failuresWarnAndLeaveTheViewAlone_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reportCopied");
        const QString unavailable = QString::fromUtf8(gear::CallFailedMessage.data(),
                                                      qsizetype(gear::CallFailedMessage.size()));
        const QString exception = QString::fromUtf8(gear::ServerExceptionMessage.data(),
                                                    qsizetype(gear::ServerExceptionMessage.size()));
        QTest::newRow("no Word") << 1 << int(Failure::CallFailed) << unavailable << false;
        QTest::newRow("exception on the first paste")
            << 5 << int(Failure::ServerException) << exception << false;
        QTest::newRow("call fails on showing Word")
            << 16 << int(Failure::CallFailed) << unavailable << true;
    }
    void failuresWarnAndLeaveTheViewAlone() {
        QFETCH(int, operation);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, reportCopied);
        WalkTo(TfMainForm::List4);
        const QString report = Text("mmPage4");
        ExportWith(operation, Failure(kind));

        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Boxes()[0].icon, QMessageBox::Warning);
        QCOMPARE(Boxes()[0].stored, message);
        QCOMPARE(Boxes()[0].text, QString(message).replace("\r\n", "\n"));
        QCOMPARE(Boxes()[0].buttons, 1);
        QCOMPARE(Text("mmPage4"), report);
        QCOMPARE(Text("mmIshDat"), QString());
        QCOMPARE(Clipboard(),
                 reportCopied ? ReportText() : gear::JoinCrLf(gear::HeaderBlock(StartEntries())));
        QCOMPARE(server->liveReferences, 0);
    }

    void unknownNameGoesToTheGeneralErrorReport() {
        WalkTo(TfMainForm::List4);
        const QString report = Text("mmPage4");
        ExportWith(2, Failure::UnknownMember);
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Boxes()[0].icon, QMessageBox::Critical);
        QVERIFY2(Boxes()[0].text.contains("documents"), qPrintable(Boxes()[0].text));
        QCOMPARE(Text("mmPage4"), report);
        QCOMPARE(server->liveReferences, 0);
    }
};

KORVEL_WIZARD_TEST_MAIN(ExportWindowTest)
#include "export_window_qtest.moc"
