// Which gear goes to the CAD file, how finely its curves are cut, and where
// the file goes.
#pragma once

#include "output_table.h"

#include "tooth_form.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvel {

inline constexpr const char* ChordToleranceMessage =
    "Допуск на хорду должен быть числом\rот десятой доли микрона до 1 мм!";
inline constexpr const char* ExportFileMessage = "Укажите имя файла!";

class MeshExportDialog : public QDialog {
    Q_OBJECT
public:
    enum Format { Dxf, Svg, Step };
    MeshExportDialog(Format format, char separator, QWidget* parent = nullptr);

    gear::form::Member Member() const;
    // Both gears in mesh in one file (the STEP solids only).
    bool Pair() const;
    // The request as typed and accepted, checked by the rule korvel-cli's
    // options follow too.
    const gear::output::Request& Request() const { return request_; }
    double ChordTolerance() const { return request_.chordTolerance; }
    // The table's row this dialog writes.
    const gear::output::Row& Row() const;
    QString FilePath() const;

    void accept() override;

private:
    void Browse();

    Format format_;
    char separator_;
    gear::output::Request request_;
    QComboBox* cbGear_;
    QLineEdit* eChord_;
    QLineEdit* eFile_;
};

} // namespace korvel
