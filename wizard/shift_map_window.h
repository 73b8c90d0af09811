// The window of the map of shift coefficients: the x1-x2 plane of the pair on
// the gear-data page with the boundaries of the meshing checks. It computes
// off the window's thread, coarse first, and starts again when an entry
// changes; a click hands the point to the gear-data page.
#pragma once

#include "form_operations.h"
#include "shift_map.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace korvel {

class ShiftMapCanvas;

class TfShiftMap : public QWidget {
    Q_OBJECT
public:
    // `mainForm` is the wizard window whose entries the map reads.
    explicit TfShiftMap(FormOperations& mainForm);
    ~TfShiftMap() override;

    // The last map finished, coarse or fine; empty while none.
    const gear::shiftmap::ShiftMap* Map() const;
    // True once the fine map of the current entries is shown.
    bool Finished() const { return finished; }
    ShiftMapCanvas* Canvas() const { return canvas; }

    // Reads the entries again and recomputes; the visible window follows the
    // lines of the new pair.
    void EntriesChanged();
    // Writes x1, x2 into the gear-data page (variant: shifts given).
    void SetShifts(double x1, double x2);
    // Saves the picture; the kind follows the file's ending (png, svg, pdf).
    bool SaveTo(const QString& path) const;
    // The reason the picture could not be saved; empty when saved.
    QString SaveFailure(const QString& path) const;

private:
    void Recompute(bool newPair);
    void StartPass(int n);
    void Save(const char* filter, const char* ending);

    FormOperations& form; // the window that owns the map
    ShiftMapCanvas* canvas = nullptr;
    QLabel* status = nullptr;
    QTimer* restart = nullptr;
    gear::TGearInput pair;
    bool readable = false;
    bool finished = false;
    int generation = 0;
    std::shared_ptr<std::atomic<bool>> cancel;
    // The sum x1 + x2 and the centre distance of the line a click chose
    // shifts on, shown while the shifts stay given.
    std::optional<std::pair<double, double>> keptSum;
};

// Shows the button of the map on the gear-data page of `mainForm`.
void AttachShiftMap(FormOperations& mainForm);

} // namespace korvel
