// The "MS Word" button: hands the header block and the report to the word
// processor.
#include "export_qt.h"
#include "main_form.h"
#include "messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

namespace korvel {
namespace {

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }
std::string TextOf(const QComboBox* box) { return box->currentText().toStdString(); }

// Warning boxes over the window, keeping the stored text as the entry
// error boxes do.
class WarningBoxes : public gear::MessageSink {
public:
    explicit WarningBoxes(QWidget* parent) : parent_(parent) {}
    void Warning(const std::string& text) override {
        const QString stored = QString::fromStdString(text);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Предупреждение"), DisplayText(stored),
                        QMessageBox::Ok, parent_);
        box.setProperty(StoredTextProperty, stored);
        box.exec();
    }

private:
    QWidget* parent_;
};

} // namespace

void TfMainForm::bbWordClick() {
    gear::EntryTexts entries;
    entries.eZ1 = TextOf(eZ1);
    entries.eZ2 = TextOf(eZ2);
    entries.eB1 = TextOf(eB1);
    entries.eB2 = TextOf(eB2);
    entries.cbN1 = TextOf(cbN1);
    entries.cbN2 = TextOf(cbN2);
    entries.eM = TextOf(eM);
    entries.eB = TextOf(eB);
    entries.rb1 = rb1->isChecked();
    entries.eAw = TextOf(eAw);
    entries.eX1 = TextOf(eX1);
    entries.eX2 = TextOf(eX2);
    entries.eA = TextOf(eA);
    entries.eHa = TextOf(eHa);
    entries.eHl = TextOf(eHl);
    entries.eC = TextOf(eC);
    entries.cbM = TextOf(cbM);
    entries.eHg = TextOf(eHg);
    entries.eD = TextOf(eD);

    if (!wordServer) wordServer = gear::MakeWordServer();
    gear::PlainTextControl staging(*mmIshDat);
    gear::SystemClipboard clipboard;
    WarningBoxes messages(this);
    gear::ExportToWord(entries, staging, gear::PlainTextControl(*mmPage4).Text(), clipboard,
                       *wordServer, messages);
}

} // namespace korvel
