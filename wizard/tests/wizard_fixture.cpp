#include "wizard_fixture.h"

#include "messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>

#include <utility>

namespace korvel::testing {

BoxAnswerer::BoxAnswerer() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Answer);
    timer_.start();
}

void BoxAnswerer::Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->icon() == QMessageBox::Question && questionAnswer != QMessageBox::NoButton) {
        questions.append(box->text());
        box->button(questionAnswer)->click();
        return;
    }
    boxes.append({box->icon(), box->text(), box->property(StoredTextProperty).toString(),
                  static_cast<int>(box->buttons().size())});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

QuestionAnswerer::QuestionAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->icon() != QMessageBox::Question) return;
        asked.append(box->text());
        box->button(answer_)->click();
    });
    timer_.start(5);
}

FileDialogAnswerer::FileDialogAnswerer(QString path) : path_(std::move(path)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        ++shown;
        if (path_.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path_);
        static_cast<QDialog*>(dialog)->accept(); // the dialog's own, which reads the name
    });
    timer_.start(5);
}

void WizardFixture::StartWindow() {
    form = std::make_unique<TfMainForm>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get(), kHangGuardMs));
    answerer = std::make_unique<BoxAnswerer>();
}

void WizardFixture::StopWindow() {
    answerer.reset();
    form.reset();
}

QString WizardFixture::Text(const char* name) const {
    QWidget* widget = Find<QWidget>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* box = qobject_cast<QComboBox*>(widget)) return box->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QString caption = button->text();
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(QLatin1Char('&'));
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return caption;
    }
    if (auto* view = qobject_cast<QPlainTextEdit*>(widget)) return view->toPlainText();
    qFatal("%s has no text", name);
}

void WizardFixture::Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = indicator ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

void WizardFixture::Type(const char* name, const QString& text) {
    QWidget* widget = Find<QWidget>(name);
    auto* box = qobject_cast<QComboBox*>(widget);
    QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(widget);
    if (!edit) qFatal("%s takes no typing", name);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else // a key of a Cyrillic layout
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void WizardFixture::Arrow(const char* name, Qt::Key key) {
    QTest::keyClick(Find<QComboBox>(name), key);
}

void WizardFixture::WalkTo(TfMainForm::Page page) {
    while (Page() < page) {
        const int before = Page();
        if (before == TfMainForm::List3) {
            Type("eDy1", Text("eDa1"));
            Type("eDy2", Text("eDa2"));
        }
        Next();
        if (Page() == before) qFatal("the wizard stays on page %d", before);
    }
}

} // namespace korvel::testing
