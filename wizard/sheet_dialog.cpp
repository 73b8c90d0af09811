#include "sheet_dialog.h"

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
#include <QVBoxLayout>

namespace korvel {

SheetDialog::SheetDialog(char separator, const QString& folder, QWidget* parent)
    : QDialog(parent), separator_(separator) {
    setObjectName(QStringLiteral("fmSheet"));
    setWindowTitle(QStringLiteral("Чертеж зубчатого колеса"));

    cbGear_ = new QComboBox(this);
    cbGear_->setObjectName(QStringLiteral("cbGear"));
    cbGear_->addItems({QStringLiteral("Шестерня"), QStringLiteral("Колесо")});
    cbControl_ = new QComboBox(this);
    cbControl_->setObjectName(QStringLiteral("cbControl"));
    cbControl_->addItems({QStringLiteral("Длина общей нормали"),
                          QStringLiteral("Размер по роликам"),
                          QStringLiteral("Толщина по хорде зуба")});
    eAccuracy_ = new QLineEdit(QStringLiteral("7-C"), this);
    eAccuracy_->setObjectName(QStringLiteral("eAccuracy"));
    eUpper_ = new QLineEdit(this);
    eUpper_->setObjectName(QStringLiteral("eUpper"));
    eLower_ = new QLineEdit(this);
    eLower_->setObjectName(QStringLiteral("eLower"));

    eFile_ = new QLineEdit(QDir(folder).filePath(QStringLiteral("шестерня.dxf")), this);
    eFile_->setObjectName(QStringLiteral("eFile"));
    eFile_->setMinimumWidth(260);
    auto* bbBrowse = new QPushButton(QStringLiteral("Обзор..."), this);
    bbBrowse->setObjectName(QStringLiteral("bbBrowse"));
    connect(bbBrowse, &QPushButton::clicked, this, &SheetDialog::Browse);
    // The proposed name follows the gear until the user names the file.
    connect(cbGear_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QFileInfo file(eFile_->text());
        const QString stem = file.completeBaseName();
        if (stem != QStringLiteral("шестерня") && stem != QStringLiteral("колесо")) return;
        const QString name = index == 0 ? QStringLiteral("шестерня") : QStringLiteral("колесо");
        eFile_->setText(file.dir().filePath(name + QLatin1Char('.') + file.suffix()));
    });

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(eFile_, 1);
    fileRow->addWidget(bbBrowse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Зубчатое колесо:"), cbGear_);
    form->addRow(QStringLiteral("Размер для контроля:"), cbControl_);
    form->addRow(QStringLiteral("Степень точности:"), eAccuracy_);
    form->addRow(QStringLiteral("Верхнее отклонение, мм:"), eUpper_);
    form->addRow(QStringLiteral("Нижнее отклонение, мм:"), eLower_);
    form->addRow(QStringLiteral("Файл (DXF или PDF):"), fileRow);

    QDialogButtonBox* buttons = AddSaveCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

gear::output::RequestEntries SheetDialog::Typed() const {
    gear::output::RequestEntries typed;
    typed.gear =
        cbGear_->currentIndex() == 1 ? gear::output::Gear::Wheel : gear::output::Gear::Pinion;
    constexpr gear::sheet::ControlSize sizes[] = {gear::sheet::ControlSize::CommonNormal,
                                                  gear::sheet::ControlSize::Rollers,
                                                  gear::sheet::ControlSize::Chordal};
    typed.control = sizes[std::max(0, cbControl_->currentIndex())];
    typed.accuracy = eAccuracy_->text().trimmed().toStdString();
    typed.upper = eUpper_->text().trimmed().toStdString();
    typed.lower = eLower_->text().trimmed().toStdString();
    return typed;
}

QString SheetDialog::FilePath() const { return eFile_->text().trimmed(); }

void SheetDialog::accept() {
    // Deviations may be left empty, to be written in by hand; typed ones
    // must be numbers in order.
    const gear::output::RequestEntries typed = Typed();
    auto checked = gear::output::CheckRequest(*gear::output::RowOf("--sheet"), typed);
    if (std::holds_alternative<gear::output::RequestRefusal>(checked)) {
        ShowEntryError(this, DeviationsMessage);
        // The upper one alone tells which of the two to correct.
        gear::output::RequestEntries upperOnly;
        upperOnly.upper = typed.upper;
        const bool upperOk = std::holds_alternative<gear::output::Request>(
            gear::output::CheckRequest(*gear::output::RowOf("--sheet"), upperOnly));
        QLineEdit* wrong = !upperOk ? eUpper_ : eLower_;
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    if (FilePath().isEmpty()) {
        ShowEntryError(this, "Укажите имя файла!");
        eFile_->setFocus();
        return;
    }
    request_ = std::get<gear::output::Request>(std::move(checked));
    QDialog::accept();
}

void SheetDialog::Browse() {
    const QString chosen =
        QFileDialog::getSaveFileName(this, windowTitle(), eFile_->text(),
                                     QStringLiteral("Чертеж DXF (*.dxf);;Документ PDF (*.pdf)"));
    if (!chosen.isEmpty()) eFile_->setText(chosen);
}

} // namespace korvel
