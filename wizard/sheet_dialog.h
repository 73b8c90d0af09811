// The drawing sheet of one gear from the results page: which gear, which size
// checks its teeth, what the engineer sets for accuracy and deviations, and
// where the DXF or PDF goes.
#pragma once

#include "output_table.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace korvel {

inline constexpr const char* DeviationsMessage =
    "Отклонения размера контроля должны быть числами,\rверхнее не меньше нижнего!";

class SheetDialog : public QDialog {
    Q_OBJECT
public:
    SheetDialog(char separator, const QString& folder, QWidget* parent = nullptr);

    // The request as typed and accepted, checked by the rule korvel-cli's
    // options follow too; the hand, tip and separator come with the calculation.
    const gear::output::Request& Request() const { return request_; }
    QString FilePath() const;

    void accept() override;

private:
    void Browse();

    gear::output::RequestEntries Typed() const;

    char separator_;
    gear::output::Request request_;
    QComboBox* cbGear_;
    QComboBox* cbControl_;
    QLineEdit* eAccuracy_;
    QLineEdit* eUpper_;
    QLineEdit* eLower_;
    QLineEdit* eFile_;
};

} // namespace korvel
