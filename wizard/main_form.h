// The main window: a wizard of five pages between a header panel that names
// the stage and a bottom panel with the navigation buttons. The text entries
// of the pages, their start texts, readers and enabling come from the table
// of entries (engine/entries.h); each page is built when it is first shown.
#pragma once

#include "automation.h"
#include "entry_input.h"
#include "form_operations.h"
#include "gear_data.h"
#include "gear_input.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStatusBar;

namespace gear {
struct CalculatedPair;
} // namespace gear

class QScreen;

namespace korvel {

// The size the window opens at on `screen` (or its designed size without
// one): tall enough for the report, never beyond the screen.
QSize OpeningSize(const QScreen* screen);
// The same for a screen whose room for windows is `available`.
QSize OpeningSize(QSize available);

// The pages of `pages` ("Notbok") are FormOperations::Page, in the order of
// the wizard.
class TfMainForm : public QWidget, public FormOperations {
    Q_OBJECT
public:
    static constexpr int PageCount = List4 + 1;

    explicit TfMainForm(QWidget* parent = nullptr);
    ~TfMainForm() override;

    bool IsCalcByCentreDistance() const { return byCentreDistance; }
    bool IsTipModificationOn() const { return tipModified; }
    // The entries as the window holds them: the texts of the pages built, the
    // start texts of the others.
    gear::entries::TypedEntries Typed() const;
    // The record as the page readers last filled it.
    const gear::TGearInput& GearInput() const { return input; }
    // The automation server "MS Word" speaks to: the platform's own unless
    // another is set here (a test's recording server).
    void SetWordServer(std::unique_ptr<automation::Server> server) {
        wordServer = std::move(server);
    }
    // The operations of the parts attached to the window (form_operations.h).
    QWidget* Window() override { return this; }
    gear::entries::TypedEntries Entries() const override { return Typed(); }
    std::shared_ptr<const gear::CalculatedPair> Calculated() const override { return calculation; }
    void SetEntries(const gear::entries::TypedEntries& entries) override;
    Page CurrentPage() const override;
    bool GoToPage(Page page) override;
    QWidget* HeaderPanel() const override { return headerPanel; }
    QWidget* VariantGroup() override;
    QString ReportText() const override;
    void ShowStatus(const QString& text) override;
    void ShowBesideReport(const QString& text) override;
    void OnEntriesChanged(QObject* receiver, std::function<void()> run) override;
    void OnUserEdit(QObject* receiver, std::function<void()> run) override;
    void OnPageChanged(QObject* receiver, std::function<void()> run) override;

    // Builds every page not yet shown, so that all controls can be found by
    // their object names (tests, tools). Pages are otherwise built when first
    // shown.
    void BuildAllPages();

signals:
    // Any entry changed, by the user or the program.
    void EntriesChanged();
    // The user typed, chose or clicked in an entry.
    void UserEdited();

public slots:
    void bbNextClick();
    void bbPriorClick();
    void bbWordClick();
    void UpdateCalcVariant();
    void cbMChange();
    void cbPairChange();
    void chbP1Click();
    void chbP5Click();
    void cbN1Change();
    void cbN2Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The controls of one text entry of the table.
    struct EntryControls {
        const gear::entries::Entry* entry = nullptr;
        QLineEdit* edit = nullptr;
        // Its own caption, formula and unit labels, enabled with the edit.
        std::vector<QWidget*> labels;
    };

    QWidget* BuildHeaderPanel();
    QWidget* BuildButtonPanel();
    void EnsurePage(Page page);
    void BuildAboutPage(QWidget* content);
    void BuildGearDataPage(QWidget* content);
    void BuildRackPage(QWidget* content);
    void BuildSectionsPage(QWidget* content);
    void BuildResultsPage(QWidget* page);
    // Places the entries of the table typed on `page` into their groups.
    void BuildEntries(Page page, QWidget* content);
    // The group boxes of `page`, kept by their names for the builders.
    void AddGroups(Page page, QWidget* content);
    QWidget* GroupBox(std::string_view name) const;
    // Passes the changes of the entries built so far on as EntriesChanged
    // and UserEdited.
    void FollowControls();
    void UpdateEnabling();
    bool Applies(gear::entries::When when) const;

    void ShowPage(Page page);
    // The header's title: the standard of the chosen kind of pair.
    void ShowTitle();
    bool LeaveRackPage();
    bool LeaveSectionsPage();
    // The entries read up to `upto` into `input`; a refusal shows its message
    // with its field focused, nothing then.
    std::optional<gear::entries::InputRecord> ReadEntries(gear::entries::Upto upto);
    // The entries as typed, either decimal mark made the window's own.
    gear::entries::TypedEntries TypedAsRead() const;
    // Shows what reading `typed` up to `upto` gave: the entries read as the
    // window keeps them, a refusal's message with its field focused. True
    // when nothing was refused.
    bool ShowRead(const gear::entries::TypedEntries& typed, gear::entries::Upto upto,
                  const gear::TGearInput& got, const gear::entries::Refusal* refused);
    // Sets the measuring diameters and their ranges for the pair just
    // calculated.
    void OfferMeasuringDiameters(const gear::entries::InputRecord& record);

    const EntryControls* Controls(std::string_view name) const;
    // The edit or drop-down box of an entry by its name; nullptr before its
    // page is built.
    QWidget* FieldWidget(std::string_view name) const;
    QLineEdit* EntryEdit(std::string_view name) const;
    // The entry's text as the program keeps it: the edit's text once its page
    // is built, the start text before.
    std::string EntryText(std::string_view name) const;

    gear::TGearInput input;
    // The calculation the results page shows; empty until the first report.
    std::shared_ptr<const gear::CalculatedPair> calculation;
    // The regional decimal separator of every number text of this window.
    char separator = '.';
    bool byCentreDistance = false;
    bool tipModified = false;
    bool internalPair = false; // the second choice of cbPair

    QWidget* headerPanel = nullptr; // Panel1
    QStatusBar* statusBar = nullptr;
    QHash<QString, QWidget*> groups;
    std::vector<QObject*> followed; // the controls FollowControls has connected
    QLabel* stageTitle = nullptr;   // LShapka
    QLabel* stageMode = nullptr;    // LMode
    QStackedWidget* pages = nullptr;
    std::array<bool, PageCount> pageBuilt{};
    QPushButton* priorButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* wordButton = nullptr;

    std::vector<EntryControls> entryControls; // in the order of the table

    QComboBox* pinionDirection = nullptr;         // cbN1
    QComboBox* wheelDirection = nullptr;          // cbN2
    QRadioButton* centreDistanceChoice = nullptr; // rb1
    QRadioButton* shiftsChoice = nullptr;         // rb2
    QComboBox* tipModification = nullptr;         // cbM
    QComboBox* pairKind = nullptr;                // cbPair

    std::array<QCheckBox*, 8> sectionBoxes{};  // chbP1 .. chbP8
    std::array<QLineEdit*, 2> tipDiameters{};  // eDa1, eDa2
    std::array<QLineEdit*, 2> rootDiameters{}; // eDf1, eDf2
    std::array<QLabel*, 2> dyRanges{};         // LDyRange1, LDyRange2
    std::array<QLineEdit*, 2> shiftsUsed{};    // eX1Used, eX2Used
    // The measuring diameters as the program last proposed them; a text
    // still equal to one was not typed by the user.
    std::array<QString, 2> proposedDy;

    QPlainTextEdit* reportView = nullptr; // mmPage4
    // What the calculation changed of the entries unasked (a raised face
    // width), beside the report; hidden when nothing was.
    QLabel* noticeLabel = nullptr;         // lNotice
    QLabel* besideLabel = nullptr;         // lBesideReport
    QPlainTextEdit* stagingView = nullptr; // mmIshDat

    // Created at the first export and kept with the window.
    std::unique_ptr<automation::Server> wordServer;
};

} // namespace korvel
