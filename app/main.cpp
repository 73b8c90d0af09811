// Program start: the application object, the wizard window, the event loop.
// The program reads no command line; Qt takes its own options out of it.
#include "main_form.h"
#include "wizard_application.h"

int main(int argc, char** argv) {
    korvel::WizardApplication app(argc, argv);
    korvel::TfMainForm fMainForm;
    fMainForm.show();
    return app.exec();
}
