// The "MS Word" button: hands the header block and the report to the word
// processor.
#include "entries.h"
#include "export_qt.h"
#include "main_form.h"
#include "messages.h"
#include "widget_kit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include <algorithm>

namespace korvel {
namespace {

std::string TextOf(const QComboBox* box) {
    return box ? box->currentText().toStdString() : std::string();
}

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

namespace {

// The export's field for each entry of the table it echoes.
struct Echo {
    std::string_view entry;
    std::string gear::EntryTexts::*text;
};

constexpr Echo Echoes[] = {
    {"eZ1", &gear::EntryTexts::eZ1}, {"eZ2", &gear::EntryTexts::eZ2},
    {"eM", &gear::EntryTexts::eM},   {"eB", &gear::EntryTexts::eB},
    {"eAw", &gear::EntryTexts::eAw}, {"eX1", &gear::EntryTexts::eX1},
    {"eX2", &gear::EntryTexts::eX2}, {"eB1", &gear::EntryTexts::eB1},
    {"eB2", &gear::EntryTexts::eB2}, {"eA", &gear::EntryTexts::eA},
    {"eHa", &gear::EntryTexts::eHa}, {"eHl", &gear::EntryTexts::eHl},
    {"eC", &gear::EntryTexts::eC},   {"eHg", &gear::EntryTexts::eHg},
    {"eD", &gear::EntryTexts::eD},
};

} // namespace

void TfMainForm::bbWordClick() {
    gear::EntryTexts entries;
    // Every entry of the table that goes into the calculation's input is
    // echoed as typed; the measuring diameters are not part of the header.
    for (const gear::entries::Entry& entry : gear::entries::Table()) {
        if (!entry.member) continue;
        const auto* echo = std::find_if(std::begin(Echoes), std::end(Echoes),
                                        [&](const Echo& e) { return e.entry == entry.name; });
        if (echo == std::end(Echoes)) continue;
        entries.*(echo->text) = EntryText(entry.name);
    }
    entries.cbN1 = TextOf(pinionDirection);
    entries.cbN2 = TextOf(wheelDirection);
    entries.rb1 = byCentreDistance;
    entries.cbM = TextOf(tipModification);

    if (!wordServer) wordServer = gear::MakeWordServer();
    gear::PlainTextControl staging(*stagingView);
    gear::SystemClipboard clipboard;
    WarningBoxes messages(this);
    gear::ExportToWord(entries, staging, gear::PlainTextControl(*reportView).Text(), clipboard,
                       *wordServer, messages);
}

} // namespace korvel
