// The window's areas and pages, one builder each. Positions and sizes are the
// design's own, in pixels from the top left of the parent; each page's
// content keeps the designed size and stays in the middle of a larger
// window, while the results view takes all the room there is. The text
// entries come from the table of entries; only where they sit is said here.
#include "entries.h"
#include "main_form.h"

#include "export_target.h"
#include "mesh_panel.h"
#include "pictures.h"
#include "shift_map_window.h"
#include "version.h"
#include "widget_kit.h"
#include "wizard_application.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvel {

namespace {

namespace entries = gear::entries;

const QColor Navy(0, 0, 128);
// The designed size of a page: the window's client area between the panels.
constexpr QSize PageSize(547, 313);

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* AddPictureButton(QWidget* parent, const char* name, int x, int y, int width,
                              const QString& caption, const QIcon& picture, QSize pictureSize) {
    auto* button = new QPushButton(picture, caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconSize(pictureSize);
    button->setGeometry(x, y, width, 30);
    return button;
}

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

QString VersionText() {
    return QStringLiteral("Версия: %1.%2%3").arg(VersionMajor).arg(VersionMinor).arg(VersionPatch);
}

// Where the controls of one entry of the table sit in their group: caption
// label, formula label, edit and unit label. A name of nullptr: no such
// label (the caption of the centre distance is its radio button, the
// measuring diameters share the labels of their row). Labels sit 4 pixels
// below the top of the edit.
struct Placement {
    std::string_view entry;
    const char* captionName;
    int captionX;
    const char* symbolName;
    int symbolX, symbolWidth;
    int editX, editY, editWidth;
    const char* unitName;
    int unitX; // in the group; OutsideGroup: on the page, right of the group
};

constexpr int OutsideGroup = -1;

constexpr Placement Placements[] = {
    {"eZ1", "Label13", 10, "LZ1", 132, 30, 170, 18, 50, nullptr, 0},
    {"eZ2", "Label5", 10, "LZ2", 132, 30, 170, 18, 50, nullptr, 0},
    {"eM", "Label8", 7, "LM", 161, 25, 195, 10, 50, "LUnitM", 250},
    {"eB", "Label10", 283, "Label11", 435, 21, 465, 10, 50, "LUnitB", 517},
    {"eAw", nullptr, 0, "L28", 281, 32, 320, 20, 50, "LUnitAw", OutsideGroup},
    {"eX1", "L29", 210, "L30", 285, 28, 320, 50, 50, nullptr, 0},
    {"eX2", "L31", 210, "L32", 285, 28, 320, 80, 50, nullptr, 0},
    {"eB1", "Label2", 10, "LB1", 132, 30, 170, 45, 50, "LUnitB1", 224},
    {"eB2", "Label14", 10, "LB2", 132, 30, 170, 45, 50, "LUnitB2", 224},
    {"eA", "Label15", 10, "Label16", 284, 30, 320, 20, 50, "LUnitA", 372},
    {"eHa", "Label17", 10, "Label18", 270, 44, 320, 50, 50, nullptr, 0},
    {"eHl", "Label19", 10, "Label20", 275, 39, 320, 80, 50, nullptr, 0},
    {"eC", "Label21", 10, "Label22", 279, 35, 320, 110, 50, nullptr, 0},
    {"eHg", "L24", 10, "L25", 270, 44, 320, 50, 50, nullptr, 0},
    {"eD", "L26", 10, "L27", 276, 38, 320, 80, 50, nullptr, 0},
    {"eDy1", nullptr, 0, nullptr, 0, 0, 340, 180, 65, nullptr, 0},
    {"eDy2", nullptr, 0, nullptr, 0, 0, 420, 180, 65, "LUnitDy", 490},
    // The ring's cutter beside the kind of pair, its quantities in the tips.
    {"eZ0", nullptr, 0, "LZ0", 236, 30, 268, 6, 40, nullptr, 0},
    {"eX0", nullptr, 0, "LX0", 318, 28, 348, 6, 45, nullptr, 0},
    {"eDa0", nullptr, 0, "LDa0", 403, 36, 441, 6, 55, "LUnitDa0", 500},
    // The ring's rim under the shifts, its caption in the tip.
    {"eDr2", nullptr, 0, "LDr2", 380, 44, 430, 79, 65, "LUnitDr2", 500},
};

// A place for every text entry, in the order of the list of names.
static_assert(std::size(Placements) == entries::TextEntryCount);
static_assert([] {
    for (std::size_t i = 0; i < std::size(Placements); ++i)
        if (Placements[i].entry != entries::Names[i]) return false;
    return true;
}());

const Placement& PlacementOf(std::string_view entry) {
    const auto* found = std::find_if(std::begin(Placements), std::end(Placements),
                                     [&](const Placement& p) { return p.entry == entry; });
    if (found == std::end(Placements)) qFatal("no place for the entry %s", entry.data());
    return *found;
}

// The group boxes of the entry pages: name, place and title.
struct Group {
    TfMainForm::Page page;
    const char* name;
    int x, y, width, height;
    const char* title;
};

constexpr Group Groups[] = {
    {TfMainForm::List1, "gb1", 10, 5, 255, 103, " Шестерня "},
    {TfMainForm::List1, "gb2", 280, 5, 255, 103, " Колесо "},
    {TfMainForm::List1, "gb3", 10, 112, 526, 42, ""},
    // The kind of pair across the page: its choices are read whole, and the
    // cutter's entries stand beside them. No title: the choice names it.
    {TfMainForm::List1, "gb7", 10, 158, 526, 36, ""},
    {TfMainForm::List1, "gb6", 10, 198, 381, 112, " Вариант расчета "},
    {TfMainForm::List2, "gb5", 84, 10, 380, 146, " Нормальный исходный контур "},
    {TfMainForm::List2, "gb4", 84, 170, 380, 126, " Параметры модификации зуба "},
    {TfMainForm::List3, "GroupBox1", 10, 5, 525, 295, ""},
};

entries::Page TablePage(TfMainForm::Page page) {
    switch (page) {
    case TfMainForm::List1:
        return entries::Page::GearData;
    case TfMainForm::List2:
        return entries::Page::Rack;
    default:
        return entries::Page::Sections;
    }
}

// Three rows of the sections page's diameter block: row head, formula and
// the pinion's and wheel's edit.
struct DiameterRow {
    int y;
    const char* headName;
    const char* head;
    const char* formulaName;
    const char* formula;
};

} // namespace

QWidget* TfMainForm::BuildHeaderPanel() {
    auto* panel = new QFrame(this);
    headerPanel = panel;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(60);
    panel->resize(PageSize.width(), 60);
    panel->setFont(Bold(FormFont()));
    stageTitle = new QLabel(panel);
    stageTitle->setObjectName(QStringLiteral("LShapka"));
    stageTitle->setAlignment(Qt::AlignCenter);
    stageTitle->setGeometry(5, 10, 536, 16);
    AnchorRight(stageTitle, Anchor::Stretch);
    stageMode = new QLabel(panel);
    stageMode->setObjectName(QStringLiteral("LMode"));
    stageMode->setAlignment(Qt::AlignCenter);
    stageMode->setGeometry(5, 35, 536, 16);
    AnchorRight(stageMode, Anchor::Stretch);
    return panel;
}

QWidget* TfMainForm::BuildButtonPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(50);
    panel->resize(PageSize.width(), 50);
    panel->setFont(Bold(FormFont()));
    // Alt with the underlined letter presses a button; Qt underlines it while
    // Alt is held.
    priorButton = AddPictureButton(panel, "bbPrior", 15, 10, 100, QStringLiteral("&Назад"),
                                   HandLeftIcon(), QSize(24, 16));
    nextButton = AddPictureButton(panel, "bbNext", 130, 10, 100, QStringLiteral("В&перед"),
                                  HandRightIcon(), QSize(24, 16));
    nextButton->setLayoutDirection(Qt::RightToLeft); // the hand points away, right of the caption
    exitButton = AddPictureButton(panel, "BitBtn3", 430, 10, 100, QStringLiteral("&Выход"),
                                  ExitIcon(), QSize(18, 18));
    AnchorRight(exitButton, Anchor::Right);
    constexpr int wordGap = 10;
    wordButton = AddPictureButton(panel, "bbWord", 245, 10, 170, QStringLiteral("MS Word"),
                                  WordIcon(wordGap), QSize(18 + wordGap, 18));
    wordButton->setToolTip(QStringLiteral("Передать результаты в MS Word 97"));

    connect(nextButton, &QPushButton::clicked, this,
            [this] { RunHandler([this] { bbNextClick(); }); });
    connect(priorButton, &QPushButton::clicked, this,
            [this] { RunHandler([this] { bbPriorClick(); }); });
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(wordButton, &QPushButton::clicked, this,
            [this] { RunHandler([this] { bbWordClick(); }); });
    return panel;
}

void TfMainForm::EnsurePage(Page page) {
    if (pageBuilt[page]) return;
    pageBuilt[page] = true;
    QWidget* holder = pages->widget(page);
    if (page == List4) {
        BuildResultsPage(holder);
        return;
    }
    // The content at its designed size, in the middle of the page.
    auto* content = new QWidget(holder);
    content->setObjectName(holder->objectName() + QStringLiteral("Content"));
    content->setFixedSize(PageSize);
    auto* middle = new QGridLayout(holder);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(content, 0, 0, Qt::AlignCenter);
    switch (page) {
    case ListAbout:
        BuildAboutPage(content);
        break;
    case List1:
        BuildGearDataPage(content);
        break;
    case List2:
        BuildRackPage(content);
        break;
    case List3:
        BuildSectionsPage(content);
        break;
    case List4:
        break;
    }
    UpdateEnabling();
    FollowControls();
    if (page == List1) {
        // The map button beside the shifts reads the rack too, so that page
        // is made with this one (still after the first frame).
        EnsurePage(List2);
        AttachShiftMap(*this);
    }
}

void TfMainForm::BuildEntries(Page page, QWidget* content) {
    for (EntryControls& controls : entryControls) {
        const entries::Entry& entry = *controls.entry;
        if (entry.page != TablePage(page)) continue;
        QWidget* group = GroupBox(entry.group);
        if (!group) qFatal("no group for the entry %s", entry.name.data());
        const Placement& place = PlacementOf(entry.name);
        const QByteArray name(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        const int labelY = place.editY + 4;
        if (place.captionName)
            controls.labels.push_back(
                AddLabel(group, place.captionName, place.captionX, labelY, Utf8(entry.caption)));
        if (place.symbolName)
            controls.labels.push_back(AddFormulaLabel(group, place.symbolName, place.symbolX,
                                                      labelY, place.symbolWidth,
                                                      Utf8(entry.symbol)));
        controls.edit = AddEdit(group, name.constData(), place.editX, place.editY, place.editWidth);
        controls.edit->setText(RegionalText(std::string(entry.startText).c_str()));
        if (place.unitName && !entry.unit.empty()) {
            QLabel* unit = nullptr;
            if (place.unitX == OutsideGroup) {
                const QPoint at = group->mapTo(content, QPoint(group->width() + 4, labelY));
                unit = AddLabel(content, place.unitName, at.x(), at.y(), Utf8(entry.unit));
            } else {
                unit = AddLabel(group, place.unitName, place.unitX, labelY, Utf8(entry.unit));
            }
            controls.labels.push_back(unit);
        }
    }
}

void TfMainForm::BuildAboutPage(QWidget* page) {
    auto* logo = new QToolButton(page);
    logo->setObjectName(QStringLiteral("SpeedButton1"));
    logo->setAutoRaise(true);
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setIcon(LogoIcon());
    logo->setIconSize(QSize(165, 110));
    logo->setGeometry(15, 15, 180, 125);

    auto* name = new QLabel(QStringLiteral("Korvel"), page);
    name->setObjectName(QStringLiteral("Label1"));
    name->setFont(NameFont());
    Paint(name, QPalette::WindowText, Navy);
    name->setGeometry(225, 15, 275, 65);

    auto* rule = new QFrame(page);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setGeometry(225, 75, 281, 2);

    // The texts of the first page get their type before anything measures
    // them and a place wide enough for any of the listed families, so that
    // the window's own type is never loaded for them and no text is laid out
    // twice before the first frame: fonts are most of the start-up.
    const QFont aboutFont = VersionFont();
    const auto addText = [page](const char* objectName, QRect place, const QString& text,
                                const QFont& font) {
        auto* label = new QLabel(page);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setFont(font);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(place);
        label->setText(text);
        return label;
    };
    constexpr int textWidth = 310; // to the right edge of the rule and beyond
    constexpr int lineHeight = 22;
    addText("Label4", QRect(225, 90, textWidth, lineHeight), VersionText(), aboutFont);
    const char* lines[] = {"Расчет геометрии цилиндрических", "эвольвентных передач внешнего",
                           "зацепления. Разработка Brenvo."};
    int y = 125;
    for (const char* line : lines) {
        const QByteArray lineName = "LAbout" + QByteArray::number(y);
        addText(lineName.constData(), QRect(225, y, textWidth, lineHeight), QString::fromUtf8(line),
                aboutFont);
        y += 22;
    }
    addText("LContactHead", QRect(225, y + 6, 62, lineHeight), QStringLiteral("Связь:"), aboutFont);
    // The bold face of the window's own type, already loaded for the panels.
    QFont contactFont = Bold(FormFont());
    contactFont.setUnderline(true);
    QLabel* contact = addText("LContact", QRect(290, y + 8, 245, lineHeight),
                              QStringLiteral("korvel@brenvo.example"), contactFont);
    Paint(contact, QPalette::WindowText, Navy);
    contact->setCursor(Qt::PointingHandCursor);
}

namespace {

QStringList Choices(std::span<const std::string_view> choices) {
    QStringList items;
    for (std::string_view choice : choices)
        items << Utf8(choice);
    return items;
}

} // namespace

void TfMainForm::AddGroups(Page page, QWidget* content) {
    for (const Group& group : Groups)
        if (group.page == page)
            groups.insert(QString::fromLatin1(group.name),
                          AddGroup(content, group.name, group.x, group.y, group.width, group.height,
                                   QString::fromUtf8(group.title)));
}

QWidget* TfMainForm::GroupBox(std::string_view name) const {
    return groups.value(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

void TfMainForm::BuildGearDataPage(QWidget* page) {
    AddGroups(List1, page);
    BuildEntries(List1, page);
    QWidget* gb1 = GroupBox("gb1");
    QWidget* gb2 = GroupBox("gb2");
    QWidget* gb6 = GroupBox("gb6");
    const QStringList directions = Choices(entries::Directions);
    AddLabel(gb1, "Label12", 10, 76, QStringLiteral("Направление"));
    pinionDirection = AddCombo(gb1, "cbN1", 170, 72, 75, directions);
    AddLabel(gb2, "Label24", 10, 76, QStringLiteral("Направление"));
    wheelDirection = AddCombo(gb2, "cbN2", 170, 72, 75, directions);
    centreDistanceChoice =
        AddRadio(gb6, "rb1", 10, 25, 211, 14, Utf8(entries::Find("eAw")->caption));
    shiftsChoice = AddRadio(gb6, "rb2", 10, 54, 191, 14, QStringLiteral("- коэффициент смещения"));
    QWidget* gb7 = GroupBox("gb7");
    // Wide enough for the longer choice in the window's own type; a test
    // holds it to the box's own size hint.
    pairKind = AddCombo(gb7, "cbPair", 6, 6, 220, Choices(entries::PairKinds));
    pairKind->setCurrentIndex(0);
    // The cutter's captions are longer than its group: they are the tips.
    for (const std::string_view name : {"eZ0", "eX0", "eDa0"})
        EntryEdit(name)->setToolTip(Utf8(entries::Find(name)->caption));

    // Tab order: within each group as listed, the groups as they stand on
    // the page: gb1, gb2, gb3, gb7, gb6.
    const QList<QWidget*> order{EntryEdit("eZ1"),     EntryEdit("eB1"), pinionDirection,
                                EntryEdit("eZ2"),     EntryEdit("eB2"), wheelDirection,
                                EntryEdit("eM"),      EntryEdit("eB"),  pairKind,
                                EntryEdit("eZ0"),     EntryEdit("eX0"), EntryEdit("eDa0"),
                                centreDistanceChoice, shiftsChoice,     EntryEdit("eAw"),
                                EntryEdit("eX1"),     EntryEdit("eX2")};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The start choices: right-hand pinion, left-hand wheel, shifts given.
    pinionDirection->setCurrentIndex(1);
    wheelDirection->setCurrentIndex(2);
    shiftsChoice->setChecked(!byCentreDistance);
    centreDistanceChoice->setChecked(byCentreDistance);

    // rb1Click and rb2Click: either button changing state changes the variant.
    for (QRadioButton* choice : {centreDistanceChoice, shiftsChoice})
        connect(choice, &QRadioButton::toggled, this,
                [this] { RunHandler([this] { UpdateCalcVariant(); }); });
    OnUserChange(pinionDirection, this, [this] { RunHandler([this] { cbN1Change(); }); });
    OnUserChange(wheelDirection, this, [this] { RunHandler([this] { cbN2Change(); }); });
    OnUserChange(pairKind, this, [this] { RunHandler([this] { cbPairChange(); }); });
}

void TfMainForm::BuildRackPage(QWidget* page) {
    AddGroups(List2, page);
    BuildEntries(List2, page);
    QWidget* gb4 = GroupBox("gb4");
    AddLabel(gb4, "Label23", 10, 24, QStringLiteral("Линия модификации головки"));
    tipModification = AddCombo(gb4, "cbM", 225, 20, 145, Choices(entries::Modifications));
    tipModification->setCurrentIndex(0);

    const QList<QWidget*> order{EntryEdit("eA"), EntryEdit("eHa"), EntryEdit("eHl"),
                                EntryEdit("eC"), tipModification,  EntryEdit("eHg"),
                                EntryEdit("eD")};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    OnUserChange(tipModification, this, [this] { RunHandler([this] { cbMChange(); }); });
}

void TfMainForm::BuildSectionsPage(QWidget* page) {
    AddGroups(List3, page);
    QWidget* box = GroupBox("GroupBox1");
    struct Section {
        int y;
        int width;
        const char* caption;
    };
    const Section sections[] = {
        {20, 480, "- Основные геометрические параметры"},
        {40, 480, "- Параметры торцевого профиля"},
        {60, 480, "- Постоянная хорда и высота до постоянной хорды"},
        // Short of the ring's rim diameter, right of it.
        {80, 300, "- Длина общей нормали"},
        {100, 296, "- Толщина по хорде и высота до хорды"},
        {210, 480, "- Размер по роликам"},
        {230, 480, "- Размеры для контроля взаимного положения одноименных"},
        {270, 480, "- Проверка качества зацепления по  геометрическим показателям"},
    };
    for (std::size_t i = 0; i < std::size(sections); ++i) {
        const Section& s = sections[i];
        const int number = static_cast<int>(i) + 1;
        const QString labelName = QStringLiteral("Label%1").arg(31 + number);
        AddLabel(box, labelName.toLatin1().constData(), 10, s.y + 1,
                 QStringLiteral("%1.").arg(number));
        const QString checkName = QStringLiteral("chbP%1").arg(number);
        sectionBoxes[i] = AddCheck(box, checkName.toLatin1().constData(), 30, s.y, s.width, 16,
                                   QString::fromUtf8(s.caption));
        sectionBoxes[i]->setChecked(true);
    }
    AddLabel(box, "Label3", 55, 250, QStringLiteral("профилей зубьев"));

    AddLabel(box, "Label7", 340, 99, QStringLiteral("Шестерня"));
    AddLabel(box, "Label9", 420, 99, QStringLiteral("Колесо"));
    AddLabel(box, "Label31", 55, 140, QStringLiteral("Диаметр:"));
    const DiameterRow rows[] = {
        {120, "Label6", "- вершин зубьев", "Label28", "da ="},
        {150, "Label25", "- впадин зубьев", "Label29", "df ="},
        {180, "Label27", "- заданной окружности", "Label30", "Dy ="},
    };
    for (const DiameterRow& row : rows) {
        AddLabel(box, row.headName, 130, row.y + 4, QString::fromUtf8(row.head));
        AddFormulaLabel(box, row.formulaName, 290, row.y + 4, 42, QString::fromUtf8(row.formula));
    }
    const char* shownNames[2][2] = {{"eDa1", "eDa2"}, {"eDf1", "eDf2"}};
    for (int gear = 0; gear < 2; ++gear) {
        const int x = gear == 0 ? 340 : 420;
        tipDiameters[gear] = AddEdit(box, shownNames[0][gear], x, rows[0].y, 65);
        rootDiameters[gear] = AddEdit(box, shownNames[1][gear], x, rows[1].y, 65);
        tipDiameters[gear]->setEnabled(false);
        rootDiameters[gear]->setEnabled(false);
    }
    BuildEntries(List3, page);

    // The range each measuring diameter must lie in, in two short lines
    // under its edit, in the gap the design leaves beside "Размер по роликам".
    QFont small = FormFont();
    small.setPixelSize(10);
    for (int gear = 0; gear < 2; ++gear) {
        const QString name = QStringLiteral("LDyRange%1").arg(gear + 1);
        dyRanges[gear] = AddLabel(box, name.toLatin1().constData(), 0, 0, QString());
        dyRanges[gear]->setFont(small);
        dyRanges[gear]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        dyRanges[gear]->setGeometry(gear == 0 ? 340 : 420, 205, 78, 25);
    }

    // The shift coefficients the calculation used: given, or found from the
    // centre distance.
    for (int gear = 0; gear < 2; ++gear) {
        const int y = 17 + 30 * gear;
        const QString label = QStringLiteral("LX%1Used").arg(gear + 1);
        const QString edit = QStringLiteral("eX%1Used").arg(gear + 1);
        QLabel* symbol = AddFormulaLabel(box, label.toLatin1().constData(), 378, y + 4, 35,
                                         QStringLiteral("x%1 =").arg(gear + 1));
        shiftsUsed[gear] = AddEdit(box, edit.toLatin1().constData(), 420, y, 65);
        shiftsUsed[gear]->setReadOnly(true);
        shiftsUsed[gear]->setFocusPolicy(Qt::ClickFocus);
        const QString tip = gear == 0 ? QStringLiteral("Коэффициент смещения шестерни в расчете")
                                      : QStringLiteral("Коэффициент смещения колеса в расчете");
        symbol->setToolTip(tip);
        shiftsUsed[gear]->setToolTip(tip);
    }

    connect(sectionBoxes[0], &QCheckBox::clicked, this,
            [this] { RunHandler([this] { chbP1Click(); }); });
    connect(sectionBoxes[4], &QCheckBox::toggled, this,
            [this] { RunHandler([this] { chbP5Click(); }); });
    EntryEdit("eDr2")->setToolTip(Utf8(entries::Find("eDr2")->caption));
}

void TfMainForm::BuildResultsPage(QWidget* page) {
    // A layout of its own, so that the view can later sit in a tab widget
    // beside other views of the results.
    auto* area = new QVBoxLayout(page);
    area->setObjectName(QStringLiteral("resultsArea"));
    area->setContentsMargins(10, 10, 12, 13);
    reportView = new QPlainTextEdit(page);
    reportView->setObjectName(QStringLiteral("mmPage4"));
    reportView->setReadOnly(true);
    reportView->setFont(ReportFont());
    // Value lines fit the width; only the longest section title wraps, as
    // the text view of the design did, and no horizontal scroll bar is needed.
    reportView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    reportView->setWordWrapMode(QTextOption::WordWrap);
    reportView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reportView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Paint(reportView, QPalette::Base, palette().color(QPalette::Button));
    area->addWidget(reportView);
    MeshPanel* mesh = AddMeshTab(reportView, separator);
    noticeLabel = new QLabel(page);
    noticeLabel->setObjectName(QStringLiteral("lNotice"));
    noticeLabel->setWordWrap(true);
    noticeLabel->setTextFormat(Qt::PlainText);
    noticeLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    noticeLabel->setStyleSheet(QStringLiteral("color: #8a4b00;"));
    noticeLabel->hide();
    area->addWidget(noticeLabel);
    besideLabel = new QLabel(page);
    besideLabel->setObjectName(QStringLiteral("lBesideReport"));
    besideLabel->setWordWrap(true);
    besideLabel->setTextFormat(Qt::PlainText);
    besideLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    besideLabel->hide();
    area->addWidget(besideLabel);
    connect(mesh, &MeshPanel::exported, this, [this](const QString& path, bool ok) {
        if (ok) ShowStatus(WrittenMessage(path));
    });

    stagingView = new QPlainTextEdit(page);
    stagingView->setObjectName(QStringLiteral("mmIshDat"));
    stagingView->setGeometry(355, 285, 185, 24);
    stagingView->hide();
}

} // namespace korvel
