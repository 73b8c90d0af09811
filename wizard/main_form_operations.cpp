// The window's operations for the parts attached to it: its entries as one
// record, the pages, the places for their controls and word of changes.
#include "main_form.h"

#include <QLabel>
#include <QStatusBar>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

namespace korvel {

namespace {

// A drop-down box's text; the start choice before its page is built.
std::string BoxText(const QComboBox* box, std::string_view start) {
    return box ? box->currentText().toStdString() : std::string(start);
}

} // namespace

gear::entries::TypedEntries TfMainForm::Typed() const {
    gear::entries::TypedEntries typed;
    for (std::size_t i = 0; i < gear::entries::TextEntryCount; ++i)
        typed.texts[i] = EntryText(gear::entries::Names[i]);
    *typed.Text("cbN1") = BoxText(pinionDirection, gear::entries::Directions[1]);
    *typed.Text("cbN2") = BoxText(wheelDirection, gear::entries::Directions[2]);
    *typed.Text("cbM") = BoxText(tipModification, gear::entries::Modifications[0]);
    *typed.Text("cbPair") = BoxText(pairKind, gear::entries::PairKinds[0]);
    typed.centreDistanceGiven = byCentreDistance;
    for (int n = 2; n <= 8; ++n)
        if (const QCheckBox* box = sectionBoxes[std::size_t(n - 1)])
            typed.sections[std::size_t(n)] = box->isChecked();
    typed.separator = separator;
    return typed;
}

QWidget* TfMainForm::FieldWidget(std::string_view name) const {
    if (name == "cbN1") return pinionDirection;
    if (name == "cbN2") return wheelDirection;
    if (name == "cbM") return tipModification;
    if (name == "cbPair") return pairKind;
    return EntryEdit(name);
}

void TfMainForm::SetEntries(const gear::entries::TypedEntries& entries) {
    BuildAllPages();
    for (std::size_t i = 0; i < gear::entries::TextEntryCount; ++i)
        EntryEdit(gear::entries::Names[i])->setText(QString::fromStdString(entries.texts[i]));
    const std::pair<std::string_view, QComboBox*> boxes[] = {{"cbN1", pinionDirection},
                                                             {"cbN2", wheelDirection},
                                                             {"cbM", tipModification},
                                                             {"cbPair", pairKind}};
    for (const auto& [name, box] : boxes) {
        const QString text = QString::fromStdString(*entries.Text(name));
        // The boxes keep each other opposite only when the user picks; the
        // entries set hold both as they were.
        int index = box->findText(text, Qt::MatchExactly);
        // Entries from before the kind of pair: an external one.
        if (box == pairKind && text.isEmpty()) index = 0;
        box->setCurrentIndex(index);
        if (index < 0) box->setEditText(text);
    }
    cbMChange();
    // As the entries hold it: the hands are not coupled anew.
    internalPair = gear::entries::ChoiceIndex(gear::entries::PairKinds,
                                              pairKind->currentText().toStdString()) == 1u;
    ShowTitle();
    (entries.centreDistanceGiven ? centreDistanceChoice : shiftsChoice)->setChecked(true);
    UpdateCalcVariant();
    for (int n = 2; n <= 8; ++n)
        sectionBoxes[std::size_t(n - 1)]->setChecked(entries.sections[std::size_t(n)]);
    chbP5Click();
}

FormOperations::Page TfMainForm::CurrentPage() const {
    return static_cast<Page>(pages->currentIndex());
}

bool TfMainForm::GoToPage(Page page) {
    while (CurrentPage() < page) {
        const Page before = CurrentPage();
        bbNextClick();
        if (CurrentPage() == before) return false;
    }
    while (CurrentPage() > page)
        bbPriorClick();
    return true;
}

QWidget* TfMainForm::VariantGroup() {
    EnsurePage(List1);
    return GroupBox("gb6");
}

void TfMainForm::ShowStatus(const QString& text) {
    // Long enough to be read after the dialog closes.
    constexpr int ShownMs = 10000;
    statusBar->showMessage(text, ShownMs);
}

void TfMainForm::ShowBesideReport(const QString& text) {
    if (!besideLabel) return;
    besideLabel->setText(text);
    besideLabel->setVisible(!text.isEmpty());
}

QString TfMainForm::ReportText() const {
    return reportView ? reportView->toPlainText() : QString();
}

void TfMainForm::OnEntriesChanged(QObject* receiver, std::function<void()> run) {
    connect(this, &TfMainForm::EntriesChanged, receiver, std::move(run));
}

void TfMainForm::OnUserEdit(QObject* receiver, std::function<void()> run) {
    connect(this, &TfMainForm::UserEdited, receiver, std::move(run));
}

void TfMainForm::OnPageChanged(QObject* receiver, std::function<void()> run) {
    connect(pages, &QStackedWidget::currentChanged, receiver, [run = std::move(run)] { run(); });
}

void TfMainForm::FollowControls() {
    const auto first = [this](QObject* control) {
        if (!control || std::find(followed.begin(), followed.end(), control) != followed.end())
            return false;
        followed.push_back(control);
        return true;
    };
    const auto changed = [this] { emit EntriesChanged(); };
    const auto edited = [this] { emit UserEdited(); };
    for (const EntryControls& controls : entryControls) {
        if (!first(controls.edit)) continue;
        connect(controls.edit, &QLineEdit::textChanged, this, changed);
        connect(controls.edit, &QLineEdit::textEdited, this, edited);
    }
    for (QComboBox* box : {pinionDirection, wheelDirection, tipModification}) {
        if (!first(box)) continue;
        connect(box, &QComboBox::currentTextChanged, this, changed);
        connect(box, &QComboBox::activated, this, edited);
        if (box->lineEdit()) connect(box->lineEdit(), &QLineEdit::textEdited, this, edited);
    }
    for (QRadioButton* choice : {centreDistanceChoice, shiftsChoice}) {
        if (!first(choice)) continue;
        connect(choice, &QRadioButton::toggled, this, changed);
        connect(choice, &QRadioButton::clicked, this, edited);
    }
    // Section 1 is always on: it is no entry.
    for (std::size_t i = 1; i < sectionBoxes.size(); ++i) {
        if (!first(sectionBoxes[i])) continue;
        connect(sectionBoxes[i], &QCheckBox::toggled, this, changed);
        connect(sectionBoxes[i], &QCheckBox::clicked, this, edited);
    }
}

} // namespace korvel
