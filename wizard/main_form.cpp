#include "main_form.h"

#include "calculation.h"
#include "file_actions.h"

#include "pictures.h"
#include "widget_kit.h"
#include "wizard_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvel {

TfMainForm::TfMainForm(QWidget* parent) : QWidget(parent), separator(SystemDecimalSeparator()) {
    InitPictures();
    setObjectName(QStringLiteral("fMainForm"));
    setWindowTitle(QStringLiteral("Brenvo - Korvel - Зубчатая передача"));
    setWindowIcon(ProgramIcon());
    setFont(FormFont());

    auto* areas = new QVBoxLayout(this);
    areas->setContentsMargins(0, 0, 0, 0);
    areas->setSpacing(0);
    areas->addWidget(BuildHeaderPanel());
    Notbok = new QStackedWidget(this);
    Notbok->setObjectName(QStringLiteral("Notbok"));
    areas->addWidget(Notbok, 1);
    BuildAboutPage();
    BuildGearDataPage();
    BuildRackPage();
    BuildSectionsPage();
    BuildResultsPage();
    areas->addWidget(BuildButtonPanel());

    ConnectHandlers();
    FormCreate();
    new FileActions(this); // files, PDF and printing; owned by the form

    resize(547, 423);
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
}

TfMainForm::~TfMainForm() = default;

namespace {

// Connects `signal` of `sender` to the handler `slot` of the form, through the
// general error report.
template <typename Sender, typename Signal>
void Handle(Sender* sender, Signal signal, TfMainForm* form, void (TfMainForm::*slot)()) {
    QObject::connect(sender, signal, form,
                     [form, slot] { RunHandler([form, slot] { (form->*slot)(); }); });
}

} // namespace

void TfMainForm::ConnectHandlers() {
    Handle(bbNext, &QPushButton::clicked, this, &TfMainForm::bbNextClick);
    Handle(bbPrior, &QPushButton::clicked, this, &TfMainForm::bbPriorClick);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    Handle(bbWord, &QPushButton::clicked, this, &TfMainForm::bbWordClick);
    // rb1Click and rb2Click: either button changing state changes the variant.
    Handle(rb1, &QRadioButton::toggled, this, &TfMainForm::UpdateCalcVariant);
    Handle(rb2, &QRadioButton::toggled, this, &TfMainForm::UpdateCalcVariant);
    OnUserChange(cbM, this, [this] { RunHandler([this] { cbMChange(); }); });
    OnUserChange(cbN1, this, [this] { RunHandler([this] { cbN1Change(); }); });
    OnUserChange(cbN2, this, [this] { RunHandler([this] { cbN2Change(); }); });
    Handle(chbP1, &QCheckBox::clicked, this, &TfMainForm::chbP1Click);
    Handle(chbP5, &QCheckBox::toggled, this, &TfMainForm::chbP5Click);
}

void TfMainForm::FormCreate() {
    ShowPage(ListAbout);

    struct StartText {
        QLineEdit* edit;
        const char* text;
    };
    const StartText entries[] = {
        {eZ1, "18"},  {eZ2, "60"},  {eB1, "105"}, {eB2, "100"},  {eM, "7.0"},  {eB, "16.0"},
        {eA, "20.0"}, {eHa, "1.0"}, {eHl, "2.0"}, {eC, "0.25"},  {eHg, "0.0"}, {eD, "0.0"},
        {eAw, "0.0"}, {eX1, "0.0"}, {eX2, "0.0"}, {eDy1, "0.0"}, {eDy2, "0.0"}};
    for (const StartText& entry : entries)
        entry.edit->setText(RegionalText(entry.text));

    cbN1->setCurrentIndex(1);
    cbN2->setCurrentIndex(2);
    cbM->setCurrentIndex(0);
    cbMChange();
    rb2->setChecked(true);
    UpdateCalcVariant();
    chbP5Click();
}

void TfMainForm::UpdateCalcVariant() {
    CalcByCentreDistance = rb1->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(eAw), static_cast<QWidget*>(L28)})
        w->setEnabled(CalcByCentreDistance);
    for (QWidget* w : std::initializer_list<QWidget*>{eX1, eX2, L29, L30, L31, L32})
        w->setEnabled(!CalcByCentreDistance);
}

void TfMainForm::cbMChange() {
    // Any text that is not the first item, typed or chosen, is a modification.
    TipModificationOn = cbM->currentIndex() != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{eHg, eD, L24, L25, L26, L27})
        w->setEnabled(TipModificationOn);
}

void TfMainForm::chbP1Click() { chbP1->setChecked(true); }

void TfMainForm::chbP5Click() {
    eDy1->setEnabled(chbP5->isChecked());
    eDy2->setEnabled(chbP5->isChecked());
}

namespace {

// The two tooth directions of a pair stay opposite: straight with straight,
// right-hand with left-hand. A typed text (no item) leaves the other box.
void CoupleDirection(const QComboBox* changed, QComboBox* other) {
    static constexpr int Opposite[] = {0, 2, 1};
    const int index = changed->currentIndex();
    if (index < 0 || index >= static_cast<int>(std::size(Opposite))) return;
    const QSignalBlocker quiet(other);
    other->setCurrentIndex(Opposite[index]);
}

} // namespace

void TfMainForm::cbN1Change() { CoupleDirection(cbN1, cbN2); }

void TfMainForm::cbN2Change() { CoupleDirection(cbN2, cbN1); }

} // namespace korvel
