// Where an output of the window goes: the folder the user wrote to last, a
// name proposed per output, the extension added when the user typed none,
// and the question before an existing file is replaced.
#pragma once

#include <QString>

class QWidget;

namespace korvel {

// The folder of the last file an export wrote; before that `fallback`, or
// the home folder.
QString LastExportFolder(const QString& fallback = {});
void RememberExportFolder(const QString& writtenPath);

// `path` with ".`suffix`" added when its name has no extension.
QString WithSuffix(const QString& path, const QString& suffix);

// The status bar's word on a file written.
QString WrittenMessage(const QString& path);

// True when nothing stands at `path`, or the user agrees to replace it.
bool MayReplace(QWidget* parent, const QString& path);

} // namespace korvel
