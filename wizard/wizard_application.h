// The application object of the program, with the general error report.
#pragma once

#include <QApplication>

#include <functional>

namespace korvel {

// Runs one handler of the window. An error it does not catch (an arithmetic
// fault of a calculation, an entry that overflows a double) ends it here and
// shows the general error report; the event loop goes on. Every handler is
// connected through this, so that no error unwinds through the toolkit's own
// frames, which are built without exception support and would skip their
// clean-up.
void RunHandler(const std::function<void()>& handler);

// The application object. As a last resort it also reports an error that
// escapes event delivery outside the window's handlers. Tests create this
// object too, so that they see the same behaviour as the program.
class WizardApplication : public QApplication {
    Q_OBJECT
public:
    WizardApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The decimal separator of the user's regional settings, as the number texts
// of the engine take it. A separator that is not a single ASCII character
// (which the engine cannot read) gives the point.
char SystemDecimalSeparator();

} // namespace korvel
