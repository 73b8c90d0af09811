#include "mesh_export_dialog.h"

#include "checked_file.h"
#include "export_target.h"
#include "faults.h"
#include "messages.h"
#include "number_text.h"
#include "widget_kit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>

namespace korvel {

MeshExportDialog::MeshExportDialog(Format format, char separator, QWidget* parent)
    : QDialog(parent), format_(format), separator_(separator) {
    setObjectName(QStringLiteral("fmMeshExport"));
    setWindowTitle(format == Dxf   ? QStringLiteral("Контур зубьев в DXF")
                   : format == Svg ? QStringLiteral("Контур зубьев в SVG")
                                   : QStringLiteral("Тела зубчатых колес в STEP"));

    cbGear_ = new QComboBox(this);
    cbGear_->setObjectName(QStringLiteral("cbGear"));
    cbGear_->addItems({QStringLiteral("Шестерня"), QStringLiteral("Колесо")});
    // Every format of this dialog writes the pair in mesh as one file.
    cbGear_->addItem(QStringLiteral("Пара в зацеплении"));

    eChord_ = new QLineEdit(RegionalText("0.001"), this);
    eChord_->setObjectName(QStringLiteral("eChord"));

    const QString suffix = format == Dxf   ? QStringLiteral(".dxf")
                           : format == Svg ? QStringLiteral(".svg")
                                           : QStringLiteral(".step");
    eFile_ =
        new QLineEdit(QDir(LastExportFolder()).filePath(QStringLiteral("шестерня") + suffix), this);
    eFile_->setObjectName(QStringLiteral("eFile"));
    eFile_->setMinimumWidth(260);
    auto* bbBrowse = new QPushButton(QStringLiteral("Обзор..."), this);
    bbBrowse->setObjectName(QStringLiteral("bbBrowse"));
    connect(bbBrowse, &QPushButton::clicked, this, &MeshExportDialog::Browse);
    // The proposed name follows the gear until the user names the file.
    connect(cbGear_, &QComboBox::currentIndexChanged, this, [this, suffix](int index) {
        const QFileInfo file(eFile_->text());
        const QString stem = file.completeBaseName();
        if (stem != QStringLiteral("шестерня") && stem != QStringLiteral("колесо") &&
            stem != QStringLiteral("передача"))
            return;
        const QString name = index == 0   ? QStringLiteral("шестерня")
                             : index == 1 ? QStringLiteral("колесо")
                                          : QStringLiteral("передача");
        eFile_->setText(file.dir().filePath(name + suffix));
    });

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(eFile_, 1);
    fileRow->addWidget(bbBrowse);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Зубчатое колесо:"), cbGear_);
    form->addRow(QStringLiteral("Допуск на хорду, мм:"), eChord_);
    form->addRow(QStringLiteral("Файл:"), fileRow);

    QDialogButtonBox* buttons = AddSaveCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

gear::form::Member MeshExportDialog::Member() const {
    return cbGear_->currentIndex() == 1 ? gear::form::Member::Wheel : gear::form::Member::Pinion;
}

bool MeshExportDialog::Pair() const { return cbGear_->currentIndex() == 2; }

const gear::output::Row& MeshExportDialog::Row() const {
    const char* option = format_ == Dxf ? "--dxf" : format_ == Svg ? "--svg" : "--step";
    return *gear::output::RowOf(option);
}

QString MeshExportDialog::FilePath() const {
    const QString suffix = format_ == Dxf   ? QStringLiteral("dxf")
                           : format_ == Svg ? QStringLiteral("svg")
                                            : QStringLiteral("step");
    return WithSuffix(eFile_->text().trimmed(), suffix);
}

namespace {

// Why `path` is no place to write to, as far as can be told before writing:
// the file is written in the background after the dialog closes, so a place
// that cannot take it is said while the entries are still there to mend.
// What only the write finds out (a full disk) is said after it.
QString PlaceRefusal(const QString& path) {
    const QFileInfo file(path);
    if (file.exists() && !file.isFile() && !file.isDir()) return {}; // a device: its write says
    gear::file::IoFailure failure;
    const QFileInfo folder(file.absolutePath());
    if (file.isDir())
        failure.error = EISDIR;
    else if (!folder.isDir())
        failure.refusal = gear::file::Refusal::MissingFolder;
    else if (!folder.isWritable())
        failure.error = EACCES;
    else
        return {};
    return QString::fromStdString(gear::file::ReasonOf(failure));
}

} // namespace

void MeshExportDialog::accept() {
    // A bad entry keeps the dialog open with the text as typed.
    gear::output::RequestEntries typed;
    typed.gear = Pair()                                  ? gear::output::Gear::Pair
                 : Member() == gear::form::Member::Wheel ? gear::output::Gear::Wheel
                                                         : gear::output::Gear::Pinion;
    typed.tolerance = eChord_->text().toStdString();
    auto checked = gear::output::CheckRequest(Row(), typed);
    if (std::holds_alternative<gear::output::RequestRefusal>(checked)) {
        ShowEntryError(this, ChordToleranceMessage);
        eChord_->setFocus();
        eChord_->selectAll();
        return;
    }
    if (FilePath().isEmpty()) {
        ShowEntryError(this, ExportFileMessage);
        eFile_->setFocus();
        return;
    }
    request_ = std::get<gear::output::Request>(std::move(checked));
    eFile_->setText(FilePath());
    if (const QString refusal = PlaceRefusal(FilePath()); !refusal.isEmpty()) {
        ShowEntryError(this, WriteFailureMessage(FilePath(), refusal));
        eFile_->setFocus();
        return;
    }
    if (!MayReplace(this, FilePath())) {
        eFile_->setFocus();
        return;
    }
    QDialog::accept();
}

void MeshExportDialog::Browse() {
    const QString filter = format_ == Dxf   ? QStringLiteral("Чертеж DXF (*.dxf)")
                           : format_ == Svg ? QStringLiteral("Рисунок SVG (*.svg)")
                                            : QStringLiteral("Модель STEP (*.step *.stp)");
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(), eFile_->text(), filter,
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty()) eFile_->setText(chosen);
}

} // namespace korvel
