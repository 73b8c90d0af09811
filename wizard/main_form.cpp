#include "main_form.h"

#include "calculation.h"
#include "entries.h"
#include "file_actions.h"

#include "pictures.h"
#include "widget_kit.h"
#include "wizard_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace korvel {

namespace {

// The designed client size: the smallest the window may be.
constexpr QSize DesignedSize(547, 423);
// The window opens tall enough for this many report lines where the screen
// allows it.
constexpr int OpeningReportLines = 40;

} // namespace

QSize OpeningSize(const QScreen* screen) {
    if (!screen) return DesignedSize;
    return OpeningSize(screen->availableGeometry().size());
}

QSize OpeningSize(QSize available) {
    // The report's line spacing without asking the font for it, which would
    // load it long before the report is shown: 15-pixel type, 2-pixel leading.
    constexpr int lineHeight = 17;
    // The tab bar of "Отчет" and "Зацепление" above the report, and the
    // report's frame and margins.
    constexpr int reportChrome = 30 + 12;
    const QSize opening(DesignedSize.width() + 120, DesignedSize.height() - 290 +
                                                        OpeningReportLines * lineHeight +
                                                        reportChrome);
    // The frame takes some of the available room too.
    const QSize room = available - QSize(16, 48);
    return opening.boundedTo(room).expandedTo(DesignedSize);
}

TfMainForm::TfMainForm(QWidget* parent) : QWidget(parent), separator(SystemDecimalSeparator()) {
    InitPictures();
    setObjectName(QStringLiteral("fMainForm"));
    setWindowTitle(QStringLiteral("Brenvo - Korvel - Зубчатая передача"));
    setWindowIcon(ProgramIcon());
    setFont(FormFont());

    for (const gear::entries::Entry& entry : gear::entries::Table())
        entryControls.push_back({&entry, nullptr, {}});

    auto* areas = new QVBoxLayout(this);
    areas->setContentsMargins(0, 0, 0, 0);
    areas->setSpacing(0);
    areas->addWidget(BuildHeaderPanel());
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("Notbok"));
    for (int page = 0; page < PageCount; ++page) {
        static const char* const Names[] = {"ListAbout", "List1", "List2", "List3", "List4"};
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(Names[page]));
        pages->addWidget(widget);
    }
    areas->addWidget(pages, 1);
    areas->addWidget(BuildButtonPanel());
    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("sbStatus"));
    statusBar->setSizeGripEnabled(false);
    areas->addWidget(statusBar);
    // Shown only while it has a word to say: at rest the window keeps the
    // room of its design.
    statusBar->hide();
    connect(statusBar, &QStatusBar::messageChanged, statusBar,
            [this](const QString& text) { statusBar->setVisible(!text.isEmpty()); });

    ShowPage(ListAbout);
    new FileActions(*this); // files, PDF and printing; owned by the form

    setMinimumSize(DesignedSize);
    if (const QScreen* display = screen()) {
        resize(OpeningSize(display));
        move(display->availableGeometry().center() - rect().center());
    } else {
        resize(DesignedSize);
    }
}

TfMainForm::~TfMainForm() = default;

void TfMainForm::BuildAllPages() {
    for (int page = 0; page < PageCount; ++page)
        EnsurePage(static_cast<Page>(page));
}

void TfMainForm::keyPressEvent(QKeyEvent* event) {
    const bool inReport = reportView && reportView->hasFocus();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & ~Qt::KeypadModifier) break;
        // A focused button is the one Enter means; "Вперед" otherwise.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->isEnabled() && button->isVisible()) {
            button->click();
            return;
        }
        if (!inReport && nextButton->isEnabled()) {
            nextButton->click();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (event->modifiers() != Qt::NoModifier) break;
        if (priorButton->isEnabled()) {
            priorButton->click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool TfMainForm::Applies(gear::entries::When when) const {
    // Without the sections page the chordal section's entries stay on.
    return gear::entries::TakesPart(
        when, {.centreDistanceGiven = byCentreDistance,
               .tipModified = tipModified,
               .chordalSection = !sectionBoxes[4] || sectionBoxes[4]->isChecked(),
               .internalPair = internalPair});
}

void TfMainForm::UpdateEnabling() {
    for (const EntryControls& controls : entryControls) {
        if (!controls.edit) continue;
        const bool on = Applies(controls.entry->when);
        controls.edit->setEnabled(on);
        for (QWidget* label : controls.labels)
            label->setEnabled(on);
    }
}

void TfMainForm::UpdateCalcVariant() {
    if (!centreDistanceChoice) return;
    byCentreDistance = centreDistanceChoice->isChecked();
    UpdateEnabling();
}

void TfMainForm::cbMChange() {
    if (!tipModification) return;
    // Any text that is not the first item, typed or chosen, is a modification.
    tipModified = tipModification->currentIndex() != 0;
    UpdateEnabling();
}

void TfMainForm::cbPairChange() {
    if (!pairKind) return;
    // Read as the entries read it: a typed text by its list.
    internalPair = gear::entries::ChoiceIndex(gear::entries::PairKinds,
                                              pairKind->currentText().toStdString()) == 1u;
    // The wheel's hand follows the pinion's by the rule of the new kind.
    if (pinionDirection && wheelDirection) cbN1Change();
    UpdateEnabling();
    ShowTitle();
}

void TfMainForm::chbP1Click() { sectionBoxes[0]->setChecked(true); }

void TfMainForm::chbP5Click() { UpdateEnabling(); }

namespace {

// The two tooth directions of a pair stay opposite: straight with straight,
// right-hand with left-hand; a ring gear's stays the pinion's own. A typed
// text (no item) leaves the other box.
void CoupleDirection(const QComboBox* changed, QComboBox* other, bool internal) {
    static constexpr int Opposite[] = {0, 2, 1};
    const int index = changed->currentIndex();
    if (index < 0 || index >= static_cast<int>(std::size(Opposite))) return;
    const QSignalBlocker quiet(other);
    other->setCurrentIndex(internal ? index : Opposite[index]);
}

} // namespace

void TfMainForm::cbN1Change() { CoupleDirection(pinionDirection, wheelDirection, internalPair); }

void TfMainForm::cbN2Change() { CoupleDirection(wheelDirection, pinionDirection, internalPair); }

const TfMainForm::EntryControls* TfMainForm::Controls(std::string_view name) const {
    const auto found = std::find_if(entryControls.begin(), entryControls.end(),
                                    [&](const EntryControls& c) { return c.entry->name == name; });
    return found == entryControls.end() ? nullptr : &*found;
}

QLineEdit* TfMainForm::EntryEdit(std::string_view name) const {
    const EntryControls* controls = Controls(name);
    return controls ? controls->edit : nullptr;
}

std::string TfMainForm::EntryText(std::string_view name) const {
    if (const QLineEdit* edit = EntryEdit(name)) return edit->text().toStdString();
    const gear::entries::Entry* entry = gear::entries::Find(name);
    return entry ? RegionalText(std::string(entry->startText).c_str()).toStdString()
                 : std::string();
}

} // namespace korvel
