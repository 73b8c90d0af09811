// The main window: a wizard of five pages between a header panel that names
// the stage and a bottom panel with the navigation buttons.
#pragma once

#include "automation.h"
#include "gear_input.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace gear {
struct Calculation;
}

namespace korvel {

class TfMainForm : public QWidget {
    Q_OBJECT
public:
    // The pages of `Notbok`, in the order of the wizard.
    enum Page { ListAbout, List1, List2, List3, List4 };

    explicit TfMainForm(QWidget* parent = nullptr);
    ~TfMainForm() override;

    bool IsCalcByCentreDistance() const { return CalcByCentreDistance; }
    bool IsTipModificationOn() const { return TipModificationOn; }
    // The record as the page readers last filled it.
    const gear::TGearInput& GearInput() const { return input; }
    // The automation server "MS Word" speaks to: the platform's own unless
    // another is set here (a test's recording server).
    void SetWordServer(std::unique_ptr<automation::Server> server) {
        wordServer = std::move(server);
    }

public slots:
    void bbNextClick();
    void bbPriorClick();
    void bbWordClick();
    void UpdateCalcVariant();
    void cbMChange();
    void chbP1Click();
    void chbP5Click();
    void cbN1Change();
    void cbN2Change();

private:
    void FormCreate();
    QWidget* BuildHeaderPanel();
    QWidget* BuildButtonPanel();
    void BuildAboutPage();
    void BuildGearDataPage();
    void BuildRackPage();
    void BuildSectionsPage();
    void BuildResultsPage();
    void ConnectHandlers();

    void ShowPage(Page page);
    bool ReadPage1();
    bool ReadPage2();
    bool CheckDy();
    bool LeaveRackPage();
    bool LeaveSectionsPage();
    // Focuses `edit`, converts its text into `field`; true when it failed.
    bool ReadField(QLineEdit* edit, double& field);
    // Converts the text of `edit` into `field`. A text that is no number
    // shows the message and focuses the edit; true when it failed.
    bool Convert(QLineEdit* edit, double& field);
    // Checks the measuring diameter of one gear against its tip and root
    // diameters; true when it failed.
    bool CheckOneDy(QLineEdit* da, QLineEdit* df, QLineEdit* dy);

    gear::TGearInput input;
    // The calculation the results page shows; empty until the first report.
    std::unique_ptr<gear::Calculation> calculation;
    // The regional decimal separator of every number text of this window.
    char separator = '.';
    bool CalcByCentreDistance = false;
    bool TipModificationOn = false;

    QLabel* LShapka = nullptr;
    QLabel* LMode = nullptr;
    QStackedWidget* Notbok = nullptr;
    QPushButton* bbPrior = nullptr;
    QPushButton* bbNext = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* bbWord = nullptr;

    QLineEdit *eZ1 = nullptr, *eZ2 = nullptr, *eB1 = nullptr, *eB2 = nullptr;
    QComboBox *cbN1 = nullptr, *cbN2 = nullptr;
    QLineEdit *eM = nullptr, *eB = nullptr;
    QRadioButton *rb1 = nullptr, *rb2 = nullptr;
    QLabel *L28 = nullptr, *L29 = nullptr, *L30 = nullptr, *L31 = nullptr, *L32 = nullptr;
    QLineEdit *eAw = nullptr, *eX1 = nullptr, *eX2 = nullptr;

    QLineEdit *eA = nullptr, *eHa = nullptr, *eHl = nullptr, *eC = nullptr;
    QComboBox* cbM = nullptr;
    QLabel *L24 = nullptr, *L25 = nullptr, *L26 = nullptr, *L27 = nullptr;
    QLineEdit *eHg = nullptr, *eD = nullptr;

    QCheckBox *chbP1 = nullptr, *chbP2 = nullptr, *chbP3 = nullptr, *chbP4 = nullptr;
    QCheckBox *chbP5 = nullptr, *chbP6 = nullptr, *chbP7 = nullptr, *chbP8 = nullptr;
    QLineEdit *eDa1 = nullptr, *eDa2 = nullptr, *eDf1 = nullptr, *eDf2 = nullptr;
    QLineEdit *eDy1 = nullptr, *eDy2 = nullptr;

    QPlainTextEdit* mmPage4 = nullptr;
    QPlainTextEdit* mmIshDat = nullptr;

    // Created at the first export and kept with the window.
    std::unique_ptr<automation::Server> wordServer;
};

} // namespace korvel
