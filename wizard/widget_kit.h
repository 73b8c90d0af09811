// Small builders for controls placed at fixed pixel positions, each named by
// its name in the window's design so that tests and tools can find it.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;

namespace korvel {

// The window's default type: 13-pixel "MS Sans Serif", or the nearest
// sans-serif face where that one does not exist.
QFont FormFont();
QFont Bold(QFont font);
// A 48-pixel italic serif of the program's name: "Vineta BT" or a stand-in.
QFont NameFont();
// 16-pixel "Times New Roman", bold italic, or its metric twin.
QFont VersionFont();
// 15-pixel "Courier New" or another fixed-pitch face: the report's columns
// line up only in one.
QFont ReportFont();

// A number text written with a point, as the user's regional settings
// write it.
QString RegionalText(const char* pointText);

// Runs `handler` when the user picks an item of `box` or types into it,
// never when the program selects an item.
void OnUserChange(QComboBox* box, QObject* context, std::function<void()> handler);

// A label that takes the size of its text.
QLabel* AddLabel(QWidget* parent, const char* name, int x, int y, const QString& text);
// A bold, right-aligned label of a fixed width: the "Z1 =" before an edit.
QLabel* AddFormulaLabel(QWidget* parent, const char* name, int x, int y, int width,
                        const QString& text);
QLineEdit* AddEdit(QWidget* parent, const char* name, int x, int y, int width = 50,
                   int height = 24);
// An editable drop-down box. Typing leaves no item selected unless the text
// is exactly an item's.
QComboBox* AddCombo(QWidget* parent, const char* name, int x, int y, int width,
                    const QStringList& items);
QGroupBox* AddGroup(QWidget* parent, const char* name, int x, int y, int width, int height,
                    const QString& title);
QCheckBox* AddCheck(QWidget* parent, const char* name, int x, int y, int width, int height,
                    const QString& text);
QRadioButton* AddRadio(QWidget* parent, const char* name, int x, int y, int width, int height,
                       const QString& text);

} // namespace korvel

namespace korvel {

// Keeps `child` the same distance from the right edge of its parent as now
// when the parent grows or shrinks: stretched (its left edge stays) or moved
// (its width stays).
enum class Anchor { Stretch, Right };
void AnchorRight(QWidget* child, Anchor how);

} // namespace korvel

namespace korvel {

// "Сохранить" (bbOk, the default) and "Отмена" (bbCancel) of a dialog that
// writes a file, connected to its accept and reject.
QDialogButtonBox* AddSaveCancel(QDialog* dialog);

} // namespace korvel
