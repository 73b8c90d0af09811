// Pairs at the edges of the geometry in the real window: refused on the rack
// page with the entry that mends them focused, never reported with stand-in
// numbers; and a face width the calculation raised is said beside the report
// and under the mesh view.
#include "widget_kit.h"
#include "wizard_application.h"
#include "wizard_fixture.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace korvel::testing {

namespace {

// One entry typed on a page: its name and its text with a point.
struct Typed {
    const char* name;
    const char* text;
};

struct EdgePair {
    const char* tag;
    bool centreDistanceGiven;
    std::vector<Typed> gearPage;
    std::vector<Typed> rackPage;
    const char* focused;
    std::vector<const char*> said; // with a point
    const char* shot;              // picture's name for the README
};

const EdgePair EdgePairs[] = {
    {"tip inside its base circle",
     true,
     {{"eAw", "250"}, {"eB", "0"}, {"cbN1", "Прямое"}, {"cbN2", "Прямое"}},
     {{"eA", "25"}},
     "eAw",
     {"da1 = 94.000 мм не больше основного диаметра db1 = 114.195 мм",
      "Увеличьте межосевое расстояние"},
     "refused_tip_inside_base_circle.png"},
    {"centre distance below the base radii",
     true,
     {{"eAw", "200"}, {"eB", "0"}, {"cbN1", "Прямое"}, {"cbN2", "Прямое"}},
     {{"eA", "25"}},
     "eAw",
     {"aw = 200.000 мм не больше", "угла зацепления при нем нет"},
     "refused_centre_distance_200.png"},
    {"shifts without a working angle",
     false,
     {{"eX1", "-1.407"}, {"eX2", "-1.357"}},
     {},
     "eX1",
     {"x1 + x2 = -2.764 не больше", "угла зацепления при ней нет"},
     "refused_no_working_angle.png"},
};

} // namespace

class EdgesTest : public WizardFixture {
    Q_OBJECT
private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void edgePairRefused_data();
    void edgePairRefused();
    void raisedWidthSaidBesideTheReport();
    void nothingSaidWhenNothingRaised();

private:
    void TypeAll(const std::vector<Typed>& entries) {
        for (const Typed& t : entries)
            Type(t.name, RegionalText(t.text));
    }
    // With KORVEL_SHOTS naming a folder: the window with the message over it.
    void ShootBoxes(const char* name);
};

void EdgesTest::ShootBoxes(const char* name) {
    const QString folder = qEnvironmentVariable("KORVEL_SHOTS");
    if (folder.isEmpty()) return;
    // Ahead of the answerer: the box is pictured over the window, then answered.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer, folder, name] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        QImage picture = form->grab().toImage();
        const QImage message = box->grab().toImage();
        QPainter painter(&picture);
        const QPoint at((picture.width() - message.width()) / 2,
                        (picture.height() - message.height()) / 2);
        painter.drawImage(at, message);
        painter.setPen(Qt::black);
        painter.drawRect(QRect(at, message.size()).adjusted(0, 0, -1, -1));
        painter.end();
        picture.save(QDir(folder).filePath(QString::fromLatin1(name)));
        timer->deleteLater();
    });
    timer->start(1);
}

void EdgesTest::edgePairRefused_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(EdgePairs)); ++i)
        QTest::newRow(EdgePairs[i].tag) << i;
}

void EdgesTest::edgePairRefused() {
    QFETCH(int, row);
    const EdgePair& pair = EdgePairs[row];
    WalkTo(TfMainForm::List1);
    if (pair.centreDistanceGiven) Click("rb1");
    TypeAll(pair.gearPage);
    Next();
    QCOMPARE(Page(), int(TfMainForm::List2));
    TypeAll(pair.rackPage);
    if (qEnvironmentVariableIsSet("KORVEL_SHOTS")) {
        answerer.reset(); // the picture is taken before the box is answered
        ShootBoxes(pair.shot);
        answerer = std::make_unique<BoxAnswerer>();
    }
    Next();
    // Back on the gear-data page, at the entry that mends the pair.
    QCOMPARE(Page(), int(TfMainForm::List1));
    QCOMPARE(Boxes().size(), 1);
    QCOMPARE(Boxes().first().icon, QMessageBox::Critical);
    QCOMPARE(form->focusWidget(), Edit(pair.focused));
    const QString text = Boxes().first().text;
    for (const char* words : pair.said)
        QVERIFY2(text.contains(RegionalText(words)), qPrintable(text));
    // Numbers written out, never in the exponent form.
    QVERIFY2(!text.contains(QLatin1Char('E')), qPrintable(text));
    QCOMPARE(Text("mmPage4"), QString());
}

// β = 45°: the wheel's typed 100 mm is raised to 141 mm so that its common
// normal fits on the face. The report stays as it was; the window says it.
void EdgesTest::raisedWidthSaidBesideTheReport() {
    WalkTo(TfMainForm::List1);
    const int width = form->width();
    Type("eB", RegionalText("45"));
    WalkTo(TfMainForm::List4);
    QVERIFY(Text("mmPage4").contains(QStringLiteral("колеса    = ") + RegionalText("141.000")));
    auto* notice = Find<QLabel>("lNotice");
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains(
                 RegionalText("Ширина венца колеса b2 = 100.000 мм увеличена до 141.000 мм")),
             qPrintable(notice->text()));
    QVERIFY2(notice->text().contains(QStringLiteral("общая нормаль W2")),
             qPrintable(notice->text()));
    QVERIFY(!notice->text().contains(QStringLiteral("шестерни b1")));
    const QString widths = Text("lMeshWidths");
    QVERIFY2(widths.contains(RegionalText("колеса b2 = 141.000 мм (увеличена с 100.000 мм)")),
             qPrintable(widths));
    // The window no wider for the notice.
    QCOMPARE(form->width(), width);

    const QString folder = qEnvironmentVariable("KORVEL_SHOTS");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("raised_face_width.png")));
}

void EdgesTest::nothingSaidWhenNothingRaised() {
    WalkTo(TfMainForm::List4);
    QVERIFY(!Find<QLabel>("lNotice")->isVisible());
    QVERIFY(Text("lNotice").isEmpty());
    QVERIFY2(Text("lMeshWidths").contains(RegionalText("шестерни b1 = 105.000 мм")),
             qPrintable(Text("lMeshWidths")));
    QVERIFY(!Text("lMeshWidths").contains(QStringLiteral("увеличена")));
}

} // namespace korvel::testing

KORVEL_WIZARD_TEST_MAIN(korvel::testing::EdgesTest)
#include "wizard_edges_test.moc"
