#include "wizard_application.h"

#include "messages.h"
#include "version.h"

#include <QLocale>

#include <exception>

namespace korvel {

WizardApplication::WizardApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Korvel"));
    setApplicationVersion(QString::fromUtf8(FileVersion));
    setOrganizationName(QStringLiteral("Brenvo"));
}

namespace {

template <typename Work> void ReportingErrors(Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        ShowGeneralError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowGeneralError(QStringLiteral("Unknown error"));
    }
}

} // namespace

void RunHandler(const std::function<void()>& handler) { ReportingErrors(handler); }

bool WizardApplication::notify(QObject* receiver, QEvent* event) {
    bool result = true;
    ReportingErrors([&] { result = QApplication::notify(receiver, event); });
    return result;
}

char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) return point.at(0).toLatin1();
    return '.';
}

} // namespace korvel
