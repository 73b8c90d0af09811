// The window under test, driven through its controls as a user would, with
// every message box answered and recorded.
#pragma once

#include "main_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace korvel::testing {

// A message box as the user saw it.
struct SeenBox {
    QMessageBox::Icon icon;
    QString text;   // as shown
    QString stored; // as the program keeps it
    int buttons;    // number of buttons offered
};

// Presses OK on every modal message box that opens while it lives.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer();
    QList<SeenBox> boxes;
    // Question boxes ("Заменить его?") are answered with this button when
    // one is set, and kept apart from the boxes.
    QMessageBox::StandardButton questionAnswer = QMessageBox::NoButton;
    QStringList questions;

private:
    void Answer();
    QTimer timer_;
};

// Answers every question box with `answer`, keeping what it asked.
class QuestionAnswerer : public QObject {
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer);
    QStringList asked;

private:
    QMessageBox::StandardButton answer_;
    QTimer timer_;
};

// Answers every file dialog: chooses `path`, or cancels for an empty one.
class FileDialogAnswerer : public QObject {
public:
    explicit FileDialogAnswerer(QString path);
    int shown = 0;

private:
    QString path_;
    QTimer timer_;
};

// How long a test waits for the window's background work (a map, outlines, a
// file written) or for another program it started: a hang guard only, far
// above any real wait even on a loaded or ten times slower machine, so that
// waiting never decides a test by the machine's speed. Below ctest's own
// guard of the whole test, so a hang names what it waited for.
inline constexpr int kHangGuardMs = 600'000;

// A fresh window for every test, shown and active.
class WizardFixture : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<TfMainForm> form;
    std::unique_ptr<BoxAnswerer> answerer;

    void StartWindow();
    void StopWindow();

    // A control by its object name. Pages are built when first shown; a
    // control of a page not shown yet has all pages built first.
    template <class W> W* Find(const char* name) const {
        W* widget = form->findChild<W*>(QString::fromLatin1(name));
        if (!widget) {
            form->BuildAllPages();
            widget = form->findChild<W*>(QString::fromLatin1(name));
        }
        if (!widget) qFatal("no control named %s", name);
        return widget;
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    // The text of a control; a button's caption without its mnemonic mark.
    QString Text(const char* name) const;
    int Page() const { return Find<QStackedWidget>("Notbok")->currentIndex(); }
    const QList<SeenBox>& Boxes() const { return answerer->boxes; }

    // Mouse click on a button: push buttons in the middle, check boxes and
    // radio buttons on their indicator.
    void Click(const char* name);
    void Next() { Click("bbNext"); }
    void Prior() { Click("bbPrior"); }
    // Replaces the text of an edit by typing: select all, then the keys.
    void Type(const char* name, const QString& text);
    // Moves the selection of a drop-down box with the arrow keys.
    void Arrow(const char* name, Qt::Key key);
    // Walks forward from the start page to `page` with the values on screen;
    // the measuring diameters are typed as the tip diameters.
    void WalkTo(TfMainForm::Page page);
};

} // namespace korvel::testing

// A test program with the application object of the program, so that the
// general error report is the one under test.
#define KORVEL_WIZARD_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char** argv) {                                                              \
        korvel::WizardApplication app(argc, argv);                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
