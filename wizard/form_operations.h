// What the main window offers the parts attached to it (the file actions, the
// map window): its entries as a whole, its pages, the calculation, the places
// for their controls, the report shown and word of changes. They reach the
// window only through these, never by a control's object name.
#pragma once

#include "calculation.h"
#include "entry_input.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace korvel {

class FormOperations {
public:
    // The pages of the wizard, in its order.
    enum Page { ListAbout, List1, List2, List3, List4 };

    // The window itself: the parent of dialogs, the owner of shortcuts.
    virtual QWidget* Window() = 0;

    // The entries as typed, every page's, and the variant and sections chosen.
    virtual gear::entries::TypedEntries Entries() const = 0;
    // Sets every entry, the boxes and choices included, as a user would
    // leave them; the page stays.
    virtual void SetEntries(const gear::entries::TypedEntries& entries) = 0;

    virtual Page CurrentPage() const = 0;
    // Forward through the readers of the pages between (a refusal shows its
    // message and stays), back without them; true when `page` is reached.
    virtual bool GoToPage(Page page) = 0;
    // The calculation of the entries up to the results page.
    bool Calculate() { return GoToPage(List4); }

    // The panel above the pages, for buttons of the whole window.
    virtual QWidget* HeaderPanel() const = 0;
    // The group of the calculation's variant on the gear-data page.
    virtual QWidget* VariantGroup() = 0;
    // The report as the results page shows it.
    virtual QString ReportText() const = 0;
    // The calculation the results page shows, which every output is written
    // from; null until the first report.
    virtual std::shared_ptr<const gear::CalculatedPair> Calculated() const = 0;
    // A word on what was done ("Файл … записан.") in the status bar, for a
    // while.
    virtual void ShowStatus(const QString& text) = 0;
    // A line of an attached part's own under the report on the results page;
    // empty hides it.
    virtual void ShowBesideReport(const QString& text) = 0;

    // Calls `run` while `receiver` lives: after any change of an entry, the
    // program's own included; after the user's own edits only; after the
    // page changed.
    virtual void OnEntriesChanged(QObject* receiver, std::function<void()> run) = 0;
    virtual void OnUserEdit(QObject* receiver, std::function<void()> run) = 0;
    virtual void OnPageChanged(QObject* receiver, std::function<void()> run) = 0;

protected:
    ~FormOperations() = default;
};

} // namespace korvel
