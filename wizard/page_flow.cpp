// The page flow behind "Вперед" and "Назад", and the readers of the entry
// pages.
#include "basic_geometry.h"
#include "calculation.h"
#include "faults.h"
#include "main_form.h"
#include "mesh_view.h"
#include "messages.h"
#include "number_text.h"
#include "results_view.h"
#include "widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace korvel {

namespace {

// What the header says and how the buttons stand while a page is current.
struct PageState {
    const char* shapka;
    const char* mode;
    bool priorEnabled;
    bool nextEnabled;
    bool wordShown;
};

constexpr const char* StandardTitle = "Передачи зубчатые цилиндрические эвольвентные ГОСТ 16532-70";

constexpr PageState PageStates[] = {
    {"Передачи зубчаты эвольвентные", "Информация о программе", false, true, false}, // ListAbout
    {StandardTitle, "Исходные данные", true, true, false},                           // List1
    {StandardTitle, "Исходные данные", true, true, false},                           // List2
    {StandardTitle, "Параметры расчетов", true, true, false},                        // List3
    // The first letter of the results header is the Latin P.
    {StandardTitle, "Pезультаты расчетов", true, false, true}, // List4
};

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

} // namespace

void TfMainForm::bbNextClick() {
    // The work of leaving each page forward; true keeps the page.
    using LeaveStep = bool (TfMainForm::*)();
    static constexpr LeaveStep Leave[] = {
        nullptr,                        // ListAbout
        &TfMainForm::ReadPage1,         // List1
        &TfMainForm::LeaveRackPage,     // List2
        &TfMainForm::LeaveSectionsPage, // List3
    };
    const int page = Notbok->currentIndex();
    if (page < ListAbout || page >= List4) return;
    const LeaveStep leave = Leave[page];
    if (leave && (this->*leave)()) return;
    ShowPage(static_cast<Page>(page + 1));
}

void TfMainForm::bbPriorClick() {
    const int page = Notbok->currentIndex();
    if (page <= ListAbout || page > List4) return;
    ShowPage(static_cast<Page>(page - 1));
}

void TfMainForm::ShowPage(Page page) {
    const PageState& state = PageStates[page];
    Notbok->setCurrentIndex(page);
    LShapka->setText(QString::fromUtf8(state.shapka));
    LMode->setText(QString::fromUtf8(state.mode));
    bbPrior->setEnabled(state.priorEnabled);
    bbNext->setEnabled(state.nextEnabled);
    bbWord->setVisible(state.wordShown);
}

// Each calculation runs before the page changes: a fault leaves the wizard
// where it was, and no report is ever built from a half-computed store.
bool TfMainForm::LeaveRackPage() {
    if (ReadPage2()) return true;
    const gear::StoreCalculation basic = gear::CalculateBasicGeometry(input);
    if (!basic.Ok()) {
        ShowGeneralError(QString::fromStdString(basic.fault->message));
        return true;
    }
    const auto diameters = gear::FormatTipRootDiameters(basic.store, separator);
    QLineEdit* shown[] = {eDa1, eDa2, eDf1, eDf2};
    for (std::size_t i = 0; i < diameters.size(); ++i)
        shown[i]->setText(QString::fromStdString(diameters[i]));
    return false;
}

bool TfMainForm::LeaveSectionsPage() {
    if (CheckDy()) return true;
    // CheckDy has read both texts, or they are the program's own tip diameters.
    const gear::MeasuringDiameters dy{gear::TextToNumber(Text(eDy1), separator),
                                      gear::TextToNumber(Text(eDy2), separator)};
    gear::ReportSections sections;
    const QCheckBox* switches[] = {chbP2, chbP3, chbP4, chbP5, chbP6, chbP7, chbP8};
    for (int section = 2; section <= 8; ++section)
        sections.ticked[static_cast<std::size_t>(section)] = switches[section - 2]->isChecked();
    auto computed =
        std::make_unique<gear::Calculation>(gear::Calculate(input, dy, sections, separator));
    if (!computed->Ok()) {
        ShowGeneralError(QString::fromStdString(computed->fault->message));
        return true;
    }
    calculation = std::move(computed);
    ResultsView view(mmPage4);
    view.RemoveAllLines();
    for (const std::string& line : calculation->report)
        view.AppendLine(line);
    mmPage4->moveCursor(QTextCursor::Start);
    // By the control's name, which never changes: the tab and the list
    // are found however the pages come to be built.
    if (auto* mesh = findChild<MeshPanel*>()) {
        const auto* tip = findChild<QComboBox*>(QStringLiteral("cbM"));
        mesh->SetCalculation(calculation->store, TipModificationOf(tip ? tip->currentIndex() : 0));
    }
    return false;
}

bool TfMainForm::ReadField(QLineEdit* edit, double& field) {
    // Focused with its text selected: the highlight the message speaks of.
    edit->setFocus();
    edit->selectAll();
    return Convert(edit, field);
}

bool TfMainForm::Convert(QLineEdit* edit, double& field) {
    try {
        field = gear::TextToNumber(Text(edit), separator);
        return false;
    } catch (const gear::ConversionError&) {
        ShowEntryError(this, ConversionMessage);
        edit->setFocus();
        edit->selectAll();
        return true;
    }
}

bool TfMainForm::ReadPage1() {
    if (ReadField(eZ1, input.Z1) || ReadField(eZ2, input.Z2) || ReadField(eM, input.M) ||
        ReadField(eB, input.Beta))
        return true;
    if (CalcByCentreDistance) {
        if (ReadField(eAw, input.Aw)) return true;
        input.X1 = 0.0;
        input.X2 = 0.0;
    } else {
        input.Aw = 0.0;
        if (ReadField(eX1, input.X1) || ReadField(eX2, input.X2)) return true;
    }
    return ReadField(eB1, input.B1) || ReadField(eB2, input.B2);
}

bool TfMainForm::ReadPage2() {
    if (ReadField(eA, input.Alpha) || ReadField(eHa, input.HaStar) ||
        ReadField(eHl, input.HlStar) || ReadField(eC, input.CStar))
        return true;
    if (!TipModificationOn) {
        input.HgStar = 0.0;
        input.DeltaStar = 0.0;
        return false;
    }
    return ReadField(eHg, input.HgStar) || ReadField(eD, input.DeltaStar);
}

bool TfMainForm::CheckDy() {
    if (!chbP5->isChecked()) {
        // No chordal thickness wanted: measure at the tip circles.
        eDy1->setText(eDa1->text());
        eDy2->setText(eDa2->text());
        return false;
    }
    return CheckOneDy(eDa1, eDf1, eDy1) || CheckOneDy(eDa2, eDf2, eDy2);
}

bool TfMainForm::CheckOneDy(QLineEdit* da, QLineEdit* df, QLineEdit* dy) {
    // The bounds are the diameters as shown, rounded to three decimals. Their
    // texts come from the program, so a failure there is not the user's.
    const double tip = gear::TextToNumber(Text(da), separator);
    const double root = gear::TextToNumber(Text(df), separator);
    double measure = 0.0;
    if (Convert(dy, measure)) return true;
    if (measure <= tip && measure >= root) return false;
    ShowEntryError(this, DyRangeMessage);
    dy->setText(RegionalText("0.0"));
    dy->setFocus();
    return true;
}

} // namespace korvel
