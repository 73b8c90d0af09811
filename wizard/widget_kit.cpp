#include "widget_kit.h"

#include "wizard_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace korvel {

namespace {

template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Check boxes and radio buttons keep their left edge and vertical centre but
// grow to the height their indicator needs in this style.
void PlaceButton(QWidget* button, int x, int y, int width, int height) {
    const int needed = std::max(height, button->sizeHint().height());
    button->setGeometry(x, y - (needed - height) / 2, width, needed);
}

} // namespace

namespace {

// The first of `families` that is installed, looked up once per list: a
// family that is not installed would have the toolkit search for a stand-in
// each time a size or style of it is first drawn. Looked up in the list of
// installed families rather than by asking for each name, which has
// fontconfig resolve it as an alias through all its rules: a millisecond of
// start-up per name.
QStringList Installed(const QStringList& families) {
    static const QStringList installed = QFontDatabase::families();
    for (const QString& family : families)
        if (installed.contains(family, Qt::CaseInsensitive)) return {family};
    return families;
}

// A type of `pixels` height from the first installed of `families`.
QFont Face(const QStringList& families, QFont::StyleHint hint, int pixels) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

QFont FormFont() {
    static const QStringList families =
        Installed({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    return Face(families, QFont::SansSerif, 13);
}

QFont NameFont() {
    static const QStringList families =
        Installed({QStringLiteral("Vineta BT"), QStringLiteral("Liberation Serif"),
                   QStringLiteral("DejaVu Serif")});
    // Bold italic, the face of the texts below it: one font file fewer to
    // open before the first frame.
    QFont font = Bold(Face(families, QFont::Serif, 48));
    font.setItalic(true);
    // Large italic display type gains nothing from snapping to the pixel
    // grid, and unhinted glyphs are loaded at a fraction of the cost: this
    // type is on the first page, before anything else is drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

QFont VersionFont() {
    static const QStringList families =
        Installed({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                   QStringLiteral("DejaVu Serif")});
    QFont font = Bold(Face(families, QFont::Serif, 16));
    font.setItalic(true);
    // Unhinted like the name above it, for the same reason.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont ReportFont() {
    static const QStringList families =
        Installed({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("DejaVu Sans Mono")});
    QFont font = Face(families, QFont::Monospace, 15);
    font.setFixedPitch(true);
    return font;
}

QString RegionalText(const char* pointText) {
    return QString::fromUtf8(pointText).replace(QLatin1Char('.'),
                                                QLatin1Char(SystemDecimalSeparator()));
}

void OnUserChange(QComboBox* box, QObject* context, std::function<void()> handler) {
    QObject::connect(box, &QComboBox::activated, context, [handler](int) { handler(); });
    // Connected after the box's own typing handler, so the selection is
    // already settled when `handler` runs.
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, context,
                     [handler](const QString&) { handler(); });
}

QLabel* AddLabel(QWidget* parent, const char* name, int x, int y, const QString& text) {
    auto* label = Named(new QLabel(text, parent), name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLabel* AddFormulaLabel(QWidget* parent, const char* name, int x, int y, int width,
                        const QString& text) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setFont(Bold(parent->font()));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A text wider than its place grows to the left: the "=" stays before
    // the edit.
    const int needed = std::max(width, label->sizeHint().width());
    label->setGeometry(x + width - needed, y, needed, label->sizeHint().height());
    return label;
}

QLineEdit* AddEdit(QWidget* parent, const char* name, int x, int y, int width, int height) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setGeometry(x, y, width, height);
    return edit;
}

QComboBox* AddCombo(QWidget* parent, const char* name, int x, int y, int width,
                    const QStringList& items) {
    auto* box = Named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems(items);
    box->setGeometry(x, y, width, 24);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box](const QString& text) {
        const int cursor = box->lineEdit()->cursorPosition();
        {
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
            box->setEditText(text);
        }
        box->lineEdit()->setCursorPosition(cursor);
    });
    return box;
}

QGroupBox* AddGroup(QWidget* parent, const char* name, int x, int y, int width, int height,
                    const QString& title) {
    auto* group = Named(new QGroupBox(title, parent), name);
    group->setGeometry(x, y, width, height);
    return group;
}

QCheckBox* AddCheck(QWidget* parent, const char* name, int x, int y, int width, int height,
                    const QString& text) {
    auto* check = Named(new QCheckBox(text, parent), name);
    PlaceButton(check, x, y, width, height);
    return check;
}

QRadioButton* AddRadio(QWidget* parent, const char* name, int x, int y, int width, int height,
                       const QString& text) {
    auto* radio = Named(new QRadioButton(text, parent), name);
    PlaceButton(radio, x, y, width, height);
    return radio;
}

} // namespace korvel

namespace korvel {

namespace {

class RightAnchor : public QObject {
public:
    RightAnchor(QWidget* child, Anchor how)
        : QObject(child), child_(child), how_(how),
          margin_(child->parentWidget()->width() - child->geometry().right()) {
        child->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == child_->parentWidget()) {
            const int right = child_->parentWidget()->width() - margin_;
            QRect place = child_->geometry();
            if (how_ == Anchor::Stretch)
                place.setRight(right);
            else
                place.moveRight(right);
            child_->setGeometry(place);
        }
        return false;
    }

private:
    QWidget* child_;
    Anchor how_;
    int margin_;
};

} // namespace

void AnchorRight(QWidget* child, Anchor how) { new RightAnchor(child, how); }

} // namespace korvel

namespace korvel {

QDialogButtonBox* AddSaveCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOk"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    // Through the dialog's own accept, which may keep it open on a bad entry.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace korvel
