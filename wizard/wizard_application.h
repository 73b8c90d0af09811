// The application object of the program, with the general error report.
#pragma once

#include <QApplication>

namespace korvel {

// An error that no handler catches (an arithmetic fault of a calculation, an
// entry that overflows a double) ends the running handler here: a modal
// error box shows its message and the event loop goes on. Tests create this
// object too, so that they see the same behaviour as the program.
class WizardApplication : public QApplication {
    Q_OBJECT
public:
    WizardApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Hands the decimal separator of the user's regional settings to the number
// texts of the engine. A separator that is not a single ASCII character
// (which the engine cannot read) leaves the point.
void ApplySystemDecimalSeparator();

} // namespace korvel
