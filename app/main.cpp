// Program start: the application object, the wizard window, the event loop.
// Qt takes its own options out of the command line; what is left may name a
// calculation file to open (korvel pair.korvel).
#include "file_actions.h"
#include "main_form.h"
#include "wizard_application.h"

int main(int argc, char** argv) {
    korvel::WizardApplication app(argc, argv);
    korvel::TfMainForm fMainForm;
    fMainForm.show();
    if (const QStringList arguments = app.arguments(); arguments.size() > 1)
        korvel::FileActions::Of(&fMainForm)->Open(arguments.at(1));
    return app.exec();
}
