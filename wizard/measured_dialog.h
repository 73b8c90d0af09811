// "По замерам…": a gear in the hand measured with a micrometer and a
// caliper, the gears that explain the measurements in a table, and the chosen
// one taken into the wizard as the pinion or the wheel.
#pragma once

#include "form_operations.h"
#include "measured_gear.h"

#include <QDialog>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace korvel {

// A gear found from its measurements, as the wizard takes it.
struct MeasuredGear {
    int z = 0;
    double m = 0, alpha = 0, beta = 0, x = 0;
};

// The gear as the pinion (wheel false) or the wheel of the pair: its teeth,
// module, angles and shift into the entries, the shifts given, and the first
// data page shown. The other gear keeps its entries.
void TakeMeasuredGear(FormOperations& form, const MeasuredGear& gear, bool wheel);
// The entries `typed` with the gear in them, as TakeMeasuredGear sets them.
gear::entries::TypedEntries WithMeasuredGear(gear::entries::TypedEntries typed,
                                             const MeasuredGear& gear, bool wheel);

class MeasuredDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeasuredDialog(FormOperations& form);

    // Reads the fields and fills the table; a field that does not read shows
    // its message and takes the focus. True when searched.
    bool Find();
    // The selected candidate into the wizard; true when taken.
    bool Take();

private:
    // The field's number, empty when left blank; a text that is no number
    // shows the message and gives false.
    bool ReadField(QLineEdit* edit, std::optional<double>& value);
    void ShowCandidates();
    // Before "Принять": the tip diameter the report will give the selected
    // gear with the mate now in the entries, beside the measured one.
    void ShowPreview();
    // After "Принять", under the report: what the report gives for the taken
    // gear beside what was measured; empty once the gear's entries changed.
    QString Beside(const gear::CalculatedPair& pair) const;

    // The gear taken in and the measurements it came from.
    struct Taken {
        MeasuredGear gear;
        bool wheel = false;
        gear::measured::Measurements measured;
    };
    std::optional<Taken> taken;

    FormOperations& form;
    char separator;
    QLineEdit *eZ, *eK, *eW1, *eW2, *eDa, *eDf, *eRollerD, *eRollerM, *eMateZ, *eAw;
    QLineEdit *eModule, *eAlpha, *eBeta;
    QTableWidget* table;
    QRadioButton* asPinion;
    QLabel* check;
    gear::measured::Measurements measured;
    std::vector<gear::measured::Candidate> candidates;
};

// The "По замерам…" action ("actMeasured") of `form`: opens the form's one
// dialog.
QAction* MeasuredAction(FormOperations& form);

} // namespace korvel
