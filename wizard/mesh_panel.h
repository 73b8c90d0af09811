// The tab "Зацепление" of the results page: the meshing view with its buttons
// for the view, the turning and the export.
#pragma once

#include "calculation.h"
#include "mesh_view.h"
#include "output_table.h"

#include <memory>

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace korvel {

// The tab "Зацепление": the view with its buttons for the view, the turning
// and the export.
class MeshPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeshPanel(char separator, QWidget* parent = nullptr);

    // The calculation the view shows and the exports write.
    void SetCalculation(std::shared_ptr<const gear::CalculatedPair> pair);
    // The face widths the view, its outlines and its solids use, as a line
    // under the view.
    void SetWidthsUsed(const QString& text);
    MeshView* View() const { return view_; }
    // The view as it shows now, one page of vector graphics: the reason it
    // could not be written, empty when written.
    QString ExportPdf(const QString& path) const;

signals:
    // A DXF or SVG file finished (or failed) writing.
    void exported(const QString& path, bool ok);

private:
    // One export as the dialog chose it.
    struct Export {
        int format = 0; // a MeshExportDialog::Format
        QString path;
        const gear::output::Row* row = nullptr;
        gear::output::Request request; // beyondLimit: a costly solid, as the user asked
    };
    // What came of it: the reason it failed, or why a solid is too costly to
    // build unasked; empty when written.
    struct Written {
        QString failure;
        QString costly;
        bool stopped = false; // by the user
    };
    void ExportOutline(int format); // a MeshExportDialog::Format
    void StartExport(const Export& job);
    bool AskToBuildAnyway(const QString& costly);
    void ExportViewPdf();
    void TogglePlay();
    void Tick();
    void ShowAngle(int sliderValue);

    char separator_;
    MeshView* view_;
    QPushButton* bbPlay_;
    QSlider* slRotation_;
    QLabel* lbRotation_;         // the slider's angle, in degrees
    QLabel* lbWidths_ = nullptr; // lMeshWidths: the face widths used
    QTimer* timer_;
    QElapsedTimer clock_; // since the last frame
    bool writing_ = false;
    std::shared_ptr<const gear::CalculatedPair> pair_;
};

// Puts the report where it stood into the first tab, "Отчет", of a new tab
// widget `tabResults`, and the meshing view into the second, "Зацепление".
MeshPanel* AddMeshTab(QPlainTextEdit* report, char separator);

// The kind of tip modification by the item of the rack page's list.
gear::form::TipModification TipModificationOf(int comboIndex);

} // namespace korvel
