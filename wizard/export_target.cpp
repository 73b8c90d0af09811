#include "export_target.h"

#include "messages.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace korvel {

namespace {

const QString FolderKey = QStringLiteral("exportFolder");

} // namespace

QString LastExportFolder(const QString& fallback) {
    const QString folder =
        QSettings(QStringLiteral("Brenvo"), QStringLiteral("Korvel")).value(FolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return fallback.isEmpty() ? QDir::homePath() : fallback;
}

void RememberExportFolder(const QString& writtenPath) {
    QSettings(QStringLiteral("Brenvo"), QStringLiteral("Korvel"))
        .setValue(FolderKey, QFileInfo(writtenPath).absolutePath());
}

QString WithSuffix(const QString& path, const QString& suffix) {
    // A device ("/dev/full") is written as it is named.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ||
        path.startsWith(QStringLiteral("/dev/")))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString WrittenMessage(const QString& path) {
    return QStringLiteral("Файл «%1» записан.").arg(QDir::toNativeSeparators(path));
}

bool MayReplace(QWidget* parent, const QString& path) {
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile()) return true;
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Замена файла"),
        QStringLiteral("Файл «%1» уже есть. Заменить его?").arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setProperty(StoredTextProperty, box.text());
    return box.exec() == QMessageBox::Yes;
}

} // namespace korvel
