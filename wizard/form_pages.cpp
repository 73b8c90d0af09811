// The window's areas and pages, one builder each. Positions and sizes are the
// design's own, in pixels from the top left of the parent.
#include "main_form.h"
#include "mesh_view.h"
#include "pictures.h"
#include "version.h"
#include "widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

namespace korvel {

namespace {

const QColor Navy(0, 0, 128);

QWidget* AddPage(QStackedWidget* book, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    book->addWidget(page);
    return page;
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

// A label in a type of its own, sized to its text in that type.
QLabel* InType(QLabel* label, const QFont& font) {
    label->setFont(font);
    label->adjustSize();
    return label;
}

QString VersionText() {
    return QStringLiteral("Версия: %1.%2%3").arg(VersionMajor).arg(VersionMinor).arg(VersionPatch);
}

// Three rows of the sections page's diameter block: row head, formula and
// the pinion's and wheel's edit.
struct DiameterRow {
    int y;
    const char* headName;
    const char* head;
    const char* formulaName;
    const char* formula;
    const char* pinion;
    const char* wheel;
};

} // namespace

QWidget* TfMainForm::BuildHeaderPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(60);
    panel->setFont(Bold(FormFont()));
    LShapka = new QLabel(panel);
    LShapka->setObjectName(QStringLiteral("LShapka"));
    LShapka->setAlignment(Qt::AlignCenter);
    LShapka->setGeometry(5, 10, 536, 16);
    LMode = new QLabel(panel);
    LMode->setObjectName(QStringLiteral("LMode"));
    LMode->setAlignment(Qt::AlignCenter);
    LMode->setGeometry(5, 35, 536, 16);
    return panel;
}

QWidget* TfMainForm::BuildButtonPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(50);
    panel->setFont(Bold(FormFont()));
    bbPrior = AddPictureButton(panel, "bbPrior", 15, 10, 100, QStringLiteral("Назад"),
                               HandLeftIcon(), QSize(24, 16));
    bbNext = AddPictureButton(panel, "bbNext", 130, 10, 100, QStringLiteral("Вперед"),
                              HandRightIcon(), QSize(24, 16));
    bbNext->setLayoutDirection(Qt::RightToLeft); // the hand points away, right of the caption
    BitBtn3 = AddPictureButton(panel, "BitBtn3", 430, 10, 100, QStringLiteral("Выход"), ExitIcon(),
                               QSize(18, 18));
    constexpr int wordGap = 10;
    bbWord = AddPictureButton(panel, "bbWord", 245, 10, 170, QStringLiteral("MS Word"),
                              WordIcon(wordGap), QSize(18 + wordGap, 18));
    bbWord->setToolTip(QStringLiteral("Передать результаты в MS Word 97"));
    return panel;
}

void TfMainForm::BuildAboutPage() {
    QWidget* page = AddPage(Notbok, "ListAbout");
    auto* logo = new QToolButton(page);
    logo->setObjectName(QStringLiteral("SpeedButton1"));
    logo->setAutoRaise(true);
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setIcon(QIcon(LogoPicture()));
    logo->setIconSize(QSize(165, 110));
    logo->setGeometry(15, 15, 180, 125);

    auto* name = new QLabel(QStringLiteral("Korvel"), page);
    name->setObjectName(QStringLiteral("Label1"));
    QFont nameFont;
    nameFont.setFamilies({QStringLiteral("Vineta BT"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("DejaVu Serif")});
    nameFont.setStyleHint(QFont::Serif);
    nameFont.setPixelSize(48);
    nameFont.setItalic(true);
    name->setFont(nameFont);
    Paint(name, QPalette::WindowText, Navy);
    name->setGeometry(225, 15, 275, 65);

    auto* rule = new QFrame(page);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setGeometry(225, 75, 281, 2);

    InType(AddLabel(page, "Label4", 225, 90, VersionText()), VersionFont());
    const char* lines[] = {"Расчет геометрии цилиндрических", "эвольвентных передач внешнего",
                           "зацепления. Разработка Brenvo."};
    int y = 125;
    for (const char* line : lines) {
        const QString lineName = QStringLiteral("LAbout%1").arg(y);
        InType(AddLabel(page, lineName.toLatin1().constData(), 225, y, QString::fromUtf8(line)),
               VersionFont());
        y += 22;
    }
    InType(AddLabel(page, "LContactHead", 225, y + 6, QStringLiteral("Связь:")), VersionFont());
    QLabel* contact =
        AddLabel(page, "LContact", 290, y + 8, QStringLiteral("korvel@brenvo.example"));
    QFont contactFont = ReportFont();
    contactFont.setPixelSize(13);
    contactFont.setBold(true);
    contactFont.setUnderline(true);
    InType(contact, contactFont);
    Paint(contact, QPalette::WindowText, Navy);
    contact->setCursor(Qt::PointingHandCursor);
}

void TfMainForm::BuildGearDataPage() {
    QWidget* page = AddPage(Notbok, "List1");
    const QStringList directions{QStringLiteral("Прямое"), QStringLiteral("Правое"),
                                 QStringLiteral("Левое")};

    QWidget* gb1 = AddGroup(page, "gb1", 10, 10, 255, 115, QStringLiteral(" Шестерня "));
    AddLabel(gb1, "Label13", 10, 24, QStringLiteral("Число зубьев"));
    AddFormulaLabel(gb1, "LZ1", 132, 24, 30, QStringLiteral("Z1 ="));
    eZ1 = AddEdit(gb1, "eZ1", 170, 20);
    AddLabel(gb1, "Label2", 10, 54, QStringLiteral("Ширина венца"));
    AddFormulaLabel(gb1, "LB1", 132, 54, 30, QStringLiteral("b1 ="));
    eB1 = AddEdit(gb1, "eB1", 170, 50);
    AddLabel(gb1, "Label12", 10, 84, QStringLiteral("Направление"));
    cbN1 = AddCombo(gb1, "cbN1", 170, 80, 75, directions);

    QWidget* gb2 = AddGroup(page, "gb2", 280, 10, 255, 115, QStringLiteral(" Колесо "));
    AddLabel(gb2, "Label5", 10, 24, QStringLiteral("Число зубьев"));
    AddFormulaLabel(gb2, "LZ2", 132, 24, 30, QStringLiteral("Z2 ="));
    eZ2 = AddEdit(gb2, "eZ2", 170, 20);
    AddLabel(gb2, "Label14", 10, 54, QStringLiteral("Ширина венца"));
    AddFormulaLabel(gb2, "LB2", 132, 54, 30, QStringLiteral("b2 ="));
    eB2 = AddEdit(gb2, "eB2", 170, 50);
    AddLabel(gb2, "Label24", 10, 84, QStringLiteral("Направление"));
    cbN2 = AddCombo(gb2, "cbN2", 170, 80, 75, directions);

    QWidget* gb3 = AddGroup(page, "gb3", 10, 130, 526, 50, QString());
    AddLabel(gb3, "Label8", 7, 19, QStringLiteral("Модуль зацепления"));
    AddFormulaLabel(gb3, "LM", 161, 19, 25, QStringLiteral("m ="));
    eM = AddEdit(gb3, "eM", 195, 15);
    AddLabel(gb3, "Label10", 283, 19, QStringLiteral("Угол наклона зуба"));
    AddFormulaLabel(gb3, "Label11", 435, 19, 21, QStringLiteral("β ="));
    eB = AddEdit(gb3, "eB", 465, 15);

    QWidget* gb6 = AddGroup(page, "gb6", 10, 185, 381, 116, QStringLiteral(" Вариант расчета "));
    rb1 = AddRadio(gb6, "rb1", 10, 25, 211, 14, QStringLiteral("- межосевое расстояние"));
    rb2 = AddRadio(gb6, "rb2", 10, 54, 191, 14, QStringLiteral("- коэффициент смещения"));
    L28 = AddFormulaLabel(gb6, "L28", 281, 24, 32, QStringLiteral("aw ="));
    eAw = AddEdit(gb6, "eAw", 320, 20);
    L29 = AddLabel(gb6, "L29", 210, 54, QStringLiteral("Шестерни"));
    L30 = AddFormulaLabel(gb6, "L30", 285, 54, 28, QStringLiteral("x1 ="));
    eX1 = AddEdit(gb6, "eX1", 320, 50);
    L31 = AddLabel(gb6, "L31", 210, 84, QStringLiteral("Колеса"));
    L32 = AddFormulaLabel(gb6, "L32", 285, 84, 28, QStringLiteral("x2 ="));
    eX2 = AddEdit(gb6, "eX2", 320, 80);

    // Tab order: within each group as listed, the groups gb1, gb2, gb3, gb6.
    const QList<QWidget*> order{eZ1, eB1, cbN1, eZ2, eB2, cbN2, eM, eB, rb1, rb2, eAw, eX1, eX2};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfMainForm::BuildRackPage() {
    QWidget* page = AddPage(Notbok, "List2");
    QWidget* gb5 =
        AddGroup(page, "gb5", 84, 10, 380, 146, QStringLiteral(" Нормальный исходный контур "));
    AddLabel(gb5, "Label15", 10, 24, QStringLiteral("Угол профиля"));
    AddFormulaLabel(gb5, "Label16", 284, 24, 30, QStringLiteral("α ="));
    eA = AddEdit(gb5, "eA", 320, 20);
    AddLabel(gb5, "Label17", 10, 54, QStringLiteral("Коэффициент высоты головки"));
    AddFormulaLabel(gb5, "Label18", 270, 54, 44, QStringLiteral("ha* ="));
    eHa = AddEdit(gb5, "eHa", 320, 50);
    AddLabel(gb5, "Label19", 10, 84, QStringLiteral("Коэффициент граничной высоты"));
    AddFormulaLabel(gb5, "Label20", 275, 84, 39, QStringLiteral("hl* ="));
    eHl = AddEdit(gb5, "eHl", 320, 80);
    AddLabel(gb5, "Label21", 10, 114, QStringLiteral("Коэффициент радиального зазора"));
    AddFormulaLabel(gb5, "Label22", 279, 114, 35, QStringLiteral("с* ="));
    eC = AddEdit(gb5, "eC", 320, 110);

    QWidget* gb4 =
        AddGroup(page, "gb4", 84, 170, 380, 126, QStringLiteral(" Параметры модификации зуба "));
    AddLabel(gb4, "Label23", 10, 24, QStringLiteral("Линия модификации головки"));
    cbM = AddCombo(gb4, "cbM", 225, 20, 145,
                   {QStringLiteral("Без модификации"), QStringLiteral("Прямая"),
                    QStringLiteral("Закругленная")});
    L24 = AddLabel(gb4, "L24", 10, 54, QStringLiteral("Коэф. высоты модификации головки"));
    L25 = AddFormulaLabel(gb4, "L25", 270, 54, 44, QStringLiteral("hg* ="));
    eHg = AddEdit(gb4, "eHg", 320, 50);
    L26 = AddLabel(gb4, "L26", 10, 84, QStringLiteral("Коэф. глубины модификации головки"));
    L27 = AddFormulaLabel(gb4, "L27", 276, 84, 38, QStringLiteral("Δ* ="));
    eD = AddEdit(gb4, "eD", 320, 80);
}

void TfMainForm::BuildSectionsPage() {
    QWidget* page = AddPage(Notbok, "List3");
    QWidget* box = AddGroup(page, "GroupBox1", 10, 5, 525, 295, QString());
    struct Section {
        QCheckBox** check;
        const char* name;
        int y;
        int width;
        const char* caption;
    };
    const Section sections[] = {
        {&chbP1, "chbP1", 20, 480, "- Основные геометрические параметры"},
        {&chbP2, "chbP2", 40, 480, "- Параметры торцевого профиля"},
        {&chbP3, "chbP3", 60, 480, "- Постоянная хорда и высота до постоянной хорды"},
        {&chbP4, "chbP4", 80, 480, "- Длина общей нормали"},
        {&chbP5, "chbP5", 100, 296, "- Толщина по хорде и высота до хорды"},
        {&chbP6, "chbP6", 210, 480, "- Размер по роликам"},
        {&chbP7, "chbP7", 230, 480, "- Размеры для контроля взаимного положения одноименных"},
        {&chbP8, "chbP8", 270, 480,
         "- Проверка качества зацепления по  геометрическим показателям"},
    };
    int number = 1;
    for (const Section& s : sections) {
        const QString labelName = QStringLiteral("Label%1").arg(31 + number);
        AddLabel(box, labelName.toLatin1().constData(), 10, s.y + 1,
                 QStringLiteral("%1.").arg(number));
        *s.check = AddCheck(box, s.name, 30, s.y, s.width, 16, QString::fromUtf8(s.caption));
        (*s.check)->setChecked(true);
        ++number;
    }
    AddLabel(box, "Label3", 55, 250, QStringLiteral("профилей зубьев"));

    AddLabel(box, "Label7", 340, 99, QStringLiteral("Шестерня"));
    AddLabel(box, "Label9", 420, 99, QStringLiteral("Колесо"));
    AddLabel(box, "Label31", 55, 140, QStringLiteral("Диаметр:"));
    const DiameterRow rows[] = {
        {120, "Label6", "- вершин зубьев", "Label28", "da =", "eDa1", "eDa2"},
        {150, "Label25", "- впадин зубьев", "Label29", "df =", "eDf1", "eDf2"},
        {180, "Label27", "- заданной окружности", "Label30", "Dy =", "eDy1", "eDy2"},
    };
    QLineEdit** edits[][2] = {{&eDa1, &eDa2}, {&eDf1, &eDf2}, {&eDy1, &eDy2}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const DiameterRow& row = rows[i];
        AddLabel(box, row.headName, 130, row.y + 4, QString::fromUtf8(row.head));
        AddFormulaLabel(box, row.formulaName, 290, row.y + 4, 42, QString::fromUtf8(row.formula));
        *edits[i][0] = AddEdit(box, row.pinion, 340, row.y, 65);
        *edits[i][1] = AddEdit(box, row.wheel, 420, row.y, 65);
    }
    for (QLineEdit* shown : {eDa1, eDa2, eDf1, eDf2})
        shown->setEnabled(false);
}

void TfMainForm::BuildResultsPage() {
    QWidget* page = AddPage(Notbok, "List4");
    mmPage4 = new QPlainTextEdit(page);
    mmPage4->setObjectName(QStringLiteral("mmPage4"));
    mmPage4->setReadOnly(true);
    mmPage4->setFont(ReportFont());
    // Value lines fit the width; only the longest section title wraps, as
    // the text view of the design did, and no horizontal scroll bar is needed.
    mmPage4->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmPage4->setWordWrapMode(QTextOption::WordWrap);
    mmPage4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmPage4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Paint(mmPage4, QPalette::Base, palette().color(QPalette::Button));
    mmPage4->setGeometry(10, 10, 525, 290);
    AddMeshTab(mmPage4, separator);

    mmIshDat = new QPlainTextEdit(page);
    mmIshDat->setObjectName(QStringLiteral("mmIshDat"));
    mmIshDat->setGeometry(355, 285, 185, 24);
    mmIshDat->hide();
}

} // namespace korvel
