// Calculation files in the window: save, save as, open, recent files, a file
// dropped on the window, the results as PDF and on paper. Attached to the
// form from outside; it reaches the form through its operations.
#pragma once

#include "calc_file.h"
#include "form_operations.h"
#include "report_document.h"

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace korvel {

class FileActions : public QObject {
    Q_OBJECT
public:
    explicit FileActions(FormOperations& form);

    // The file actions of `form`.
    static FileActions* Of(const QWidget* form);

    // The entries of the window as a file would keep them.
    gear::file::CalcFile Entries();
    // Opens `path` into the window; a refused file shows its message and
    // changes nothing. True when opened.
    bool Open(const QString& path);
    // Writes the entries to `path` atomically; true when written.
    bool SaveTo(const QString& path);
    bool Save();
    bool SaveAs();
    void OpenChosen();
    // Back to the start values, once unsaved changes are saved or given up;
    // true when the window holds them.
    bool NewCalculation();
    // The file the entries came from or went to last; empty before.
    QString FileName() const { return fileName; }
    // Unsaved changes since the file was opened or saved; in an untitled
    // window, entries the user changed from the start values.
    bool Modified();

    // The results page's document.
    bool WritePdf(const QString& path);
    void ExportPdf();
    void PrintResults();
    // The drawing sheet of one gear, its table filled from the calculation.
    void ExportSheet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SaveSlot() { Save(); }
    void NewSlot() { NewCalculation(); }
    void SaveAsSlot() { SaveAs(); }
    void Apply(const gear::file::CalcFile& file);
    void ShowFailure(const QString& title, const QString& text);
    // Asks whether to save unsaved changes; false when the user cancels.
    bool MaySetEntriesAside();
    void Track();
    void UpdateTitle();
    void RememberRecent(const QString& path);
    void FillRecentMenu();
    QString ChooseFile(bool saving, const QString& filter, const QString& suffix);

    FormOperations& form;
    QWidget* window; // the form's
    QString plainTitle;
    QString fileName;
    gear::file::CalcFile saved;
    QToolButton* tbFile = nullptr;
    QMenu* recentMenu = nullptr;
    QPushButton* bbPdf = nullptr;
    QPushButton* bbPrint = nullptr;
    QPushButton* bbSheet = nullptr;
    // Set by the user's typing, choosing and clicking only: the measuring
    // diameters the program fills in on the way to the report are no work of
    // the user's to ask about.
    bool userEdited = false;
};

} // namespace korvel
