#include "measured_dialog.h"

#include "calculation.h"
#include "entry_input.h"
#include "faults.h"
#include "messages.h"
#include "number_text.h"
#include "widget_kit.h"
#include "wizard_application.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <variant>

namespace korvel {

namespace {

QString Shown(double value, int decimals, char separator) {
    return QString::fromStdString(gear::FormatFixed(value, 15, decimals, separator));
}

// The tip diameter of the gear in `store` beside the measured one, and why
// they differ: the pair's equalising shift takes 2 Δy m off both gears' tip
// diameters, so a gear measured alone cannot show it.
QString TipSentence(const gear::TGearResults& store, bool wheel, double measured, char separator) {
    const double da = wheel ? store.Da2 : store.Da1;
    QString text = QStringLiteral("da: измерено %1 мм, в отчете %2 мм")
                       .arg(Shown(measured, 3, separator), Shown(da, 3, separator));
    const double lowered = 2 * store.DeltaY * store.M;
    if (std::fabs(lowered) >= 0.0005)
        text += QStringLiteral(" — уравнительное смещение пары Δy = %1 с сопряженным колесом "
                               "(z = %2, x = %3) уменьшает диаметр вершин на 2Δy·m = %4 мм")
                    .arg(Shown(store.DeltaY, 4, separator))
                    .arg(wheel ? store.Z1 : store.Z2)
                    .arg(Shown(wheel ? store.X1 : store.X2, 3, separator),
                         Shown(lowered, 3, separator));
    return text;
}

} // namespace

MeasuredDialog::MeasuredDialog(FormOperations& owner)
    : QDialog(owner.Window()), form(owner), separator(SystemDecimalSeparator()) {
    setObjectName(QStringLiteral("fMeasured"));
    setWindowTitle(QStringLiteral("Колесо по замерам"));
    setFont(FormFont());

    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(90);
        return e;
    };
    auto* gbMeasured = new QGroupBox(QStringLiteral("Замеры колеса"), this);
    gbMeasured->setObjectName(QStringLiteral("gbMeasured"));
    auto* measuredRows = new QFormLayout(gbMeasured);
    measuredRows->addRow(QStringLiteral("Число зубьев z"), eZ = edit("eMeasZ"));
    measuredRows->addRow(QStringLiteral("Охватываемых зубьев k"), eK = edit("eMeasK"));
    measuredRows->addRow(QStringLiteral("Общая нормаль W по k зубьям, мм"), eW1 = edit("eMeasW1"));
    measuredRows->addRow(QStringLiteral("Общая нормаль W по k + 1 зубьям, мм"),
                         eW2 = edit("eMeasW2"));
    measuredRows->addRow(QStringLiteral("Диаметр вершин da, мм"), eDa = edit("eMeasDa"));
    measuredRows->addRow(QStringLiteral("Диаметр впадин df, мм"), eDf = edit("eMeasDf"));
    measuredRows->addRow(QStringLiteral("Диаметр роликов D, мм"), eRollerD = edit("eMeasRollerD"));
    measuredRows->addRow(QStringLiteral("Размер по роликам M, мм"), eRollerM = edit("eMeasM"));

    auto* gbKnown = new QGroupBox(QStringLiteral("Известно (необязательно)"), this);
    gbKnown->setObjectName(QStringLiteral("gbMeasuredKnown"));
    auto* knownRows = new QFormLayout(gbKnown);
    knownRows->addRow(QStringLiteral("Модуль m, мм"), eModule = edit("eMeasModule"));
    knownRows->addRow(QStringLiteral("Угол профиля α, °"), eAlpha = edit("eMeasAlpha"));
    knownRows->addRow(QStringLiteral("Угол наклона β, °"), eBeta = edit("eMeasBeta"));
    knownRows->addRow(QStringLiteral("Зубьев у сопряженного колеса"), eMateZ = edit("eMeasMateZ"));
    knownRows->addRow(QStringLiteral("Межосевое расстояние aw, мм"), eAw = edit("eMeasAw"));
    auto* hint = new QLabel(QStringLiteral("Пустое поле — не измерено.\nW, M — микрометром "
                                           "(0,001 мм),\nda, df, aw — штангенциркулем."),
                            gbKnown);
    knownRows->addRow(hint);

    auto* bbFind = new QPushButton(QStringLiteral("Найти"), this);
    bbFind->setObjectName(QStringLiteral("bbMeasuredFind"));
    bbFind->setDefault(true);
    connect(bbFind, &QPushButton::clicked, this, [this] { RunHandler([this] { Find(); }); });

    table = new QTableWidget(0, 5, this);
    table->setObjectName(QStringLiteral("tblCandidates"));
    table->setHorizontalHeaderLabels({QStringLiteral("m, мм"), QStringLiteral("α, °"),
                                      QStringLiteral("β, °"), QStringLiteral("x"),
                                      QStringLiteral("Вывод")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    table->setWordWrap(true);
    table->setMinimumHeight(170);

    asPinion = new QRadioButton(QStringLiteral("как шестерню"), this);
    asPinion->setObjectName(QStringLiteral("rbAsPinion"));
    asPinion->setChecked(true);
    auto* asWheel = new QRadioButton(QStringLiteral("как колесо"), this);
    asWheel->setObjectName(QStringLiteral("rbAsWheel"));
    auto* bbAccept = new QPushButton(QStringLiteral("Принять"), this);
    bbAccept->setObjectName(QStringLiteral("bbMeasuredAccept"));
    connect(bbAccept, &QPushButton::clicked, this, [this] { RunHandler([this] { Take(); }); });
    auto* bbClose = new QPushButton(QStringLiteral("Закрыть"), this);
    bbClose->setObjectName(QStringLiteral("bbMeasuredClose"));
    connect(bbClose, &QPushButton::clicked, this, &QDialog::close);
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] { ShowPreview(); });
    connect(asPinion, &QRadioButton::toggled, this, [this] { ShowPreview(); });
    form.OnPageChanged(this, [this] {
        const auto pair = form.Calculated();
        if (taken && pair && form.CurrentPage() == FormOperations::List4)
            form.ShowBesideReport(Beside(*pair));
    });

    check = new QLabel(this);
    check->setObjectName(QStringLiteral("LMeasuredCheck"));
    check->setWordWrap(true);
    // Room for the W of two spans, so the table never squeezes them.
    check->setMinimumHeight(3 * check->fontMetrics().lineSpacing());
    check->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* groups = new QHBoxLayout;
    groups->addWidget(gbMeasured);
    groups->addWidget(gbKnown);
    auto* findRow = new QHBoxLayout;
    findRow->addStretch(1);
    findRow->addWidget(bbFind);
    auto* takeRow = new QHBoxLayout;
    takeRow->addWidget(new QLabel(QStringLiteral("Выбранное колесо в расчет:"), this));
    takeRow->addWidget(asPinion);
    takeRow->addWidget(asWheel);
    takeRow->addStretch(1);
    takeRow->addWidget(bbAccept);
    takeRow->addWidget(bbClose);
    auto* all = new QVBoxLayout(this);
    all->addLayout(groups);
    all->addLayout(findRow);
    all->addWidget(table, 1);
    all->addLayout(takeRow);
    all->addWidget(check);
    resize(760, 560);
}

bool MeasuredDialog::ReadField(QLineEdit* field, std::optional<double>& value) {
    value.reset();
    const QString text = field->text().trimmed();
    if (text.isEmpty()) return true;
    try {
        value = gear::TextToNumber(text.toStdString(), separator);
        return true;
    } catch (const gear::ConversionError&) {
        field->setFocus();
        field->selectAll();
        ShowEntryError(this, ConversionMessage);
        return false;
    }
}

bool MeasuredDialog::Find() {
    gear::measured::Measurements in;
    std::optional<double> z, k, w1, w2, d, m, mateZ, known;
    if (!ReadField(eZ, z) || !ReadField(eK, k) || !ReadField(eW1, w1) || !ReadField(eW2, w2) ||
        !ReadField(eDa, in.da) || !ReadField(eDf, in.df) || !ReadField(eRollerD, d) ||
        !ReadField(eRollerM, m) || !ReadField(eModule, in.known.module) ||
        !ReadField(eAlpha, in.known.alpha) || !ReadField(eBeta, in.known.beta) ||
        !ReadField(eMateZ, mateZ) || !ReadField(eAw, in.aw))
        return false;
    // Whole numbers only: a fraction goes on as 0, which the search refuses
    // with its own message.
    const auto whole = [](const std::optional<double>& v) {
        return v && std::fabs(*v) < 1e6 && *v == std::floor(*v) ? int(*v) : 0;
    };
    in.z = whole(z);
    if (k && w1) in.spans.push_back({whole(k), *w1});
    if (k && w2) in.spans.push_back({whole(k) + 1, *w2});
    if (d && m) in.rollers = gear::measured::Rollers{*d, *m};
    if (mateZ) in.mateZ = whole(mateZ);
    const gear::measured::Search search = gear::measured::FindCandidates(in, separator);
    if (!search.error.empty()) {
        ShowEntryError(this, QStringLiteral("Замеры не годятся для поиска:\r") +
                                 QString::fromStdString(search.error) + QStringLiteral("."));
        return false;
    }
    measured = in;
    candidates = search.candidates;
    ShowCandidates();
    return true;
}

void MeasuredDialog::ShowCandidates() {
    table->setRowCount(int(candidates.size()));
    for (int row = 0; row < int(candidates.size()); ++row) {
        const gear::measured::Candidate& c = candidates[std::size_t(row)];
        QString module = Shown(c.m, 4, separator);
        if (c.source == gear::measured::ModuleSource::DiametralPitch)
            module += QStringLiteral(" (P ") + Shown(c.pitch, 0, separator) + QStringLiteral(")");
        const QStringList cells = {module, Shown(c.alpha, 1, separator),
                                   Shown(c.beta, 2, separator), Shown(c.x, 3, separator),
                                   QString::fromStdString(c.verdictText)};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    table->resizeRowsToContents();
    check->clear();
    if (!candidates.empty()) table->selectRow(0);
}

void MeasuredDialog::ShowPreview() {
    const int row = table->currentRow();
    if (!measured.da || row < 0 || row >= int(candidates.size())) return;
    const gear::measured::Candidate& c = candidates[std::size_t(row)];
    const bool wheel = !asPinion->isChecked();
    const auto read = gear::entries::ReadInput(
        WithMeasuredGear(form.Entries(), {measured.z, c.m, c.alpha, c.beta, c.x}, wheel),
        gear::entries::Upto::Pair);
    const auto* record = std::get_if<gear::entries::InputRecord>(&read);
    if (!record || !record->basic.Ok()) {
        check->setText(QStringLiteral("С сопряженным колесом из исходных данных пара не "
                                      "рассчитывается: диаметр вершин в отчете станет "
                                      "известен, когда данные пары будут верны."));
        return;
    }
    check->setText(QStringLiteral("Если принять: ") +
                   TipSentence(record->basic.store, wheel, *measured.da, separator) +
                   QStringLiteral("."));
}

QString MeasuredDialog::Beside(const gear::CalculatedPair& pair) const {
    if (!pair.Ok()) return {};
    const gear::TGearInput& in = pair.record.input;
    const MeasuredGear& g = taken->gear;
    const bool wheel = taken->wheel;
    // The entries hold the gear as typed, to 4 places of the shift.
    const auto near = [](double a, double b, double within) { return std::fabs(a - b) <= within; };
    if (int(std::lround(wheel ? in.Z2 : in.Z1)) != g.z || !near(in.M, g.m, 1e-6) ||
        !near(in.Alpha, g.alpha, 1e-4) || !near(in.Beta, g.beta, 1e-4) ||
        !near(wheel ? in.X2 : in.X1, g.x, 5.1e-5))
        return {};
    const gear::TGearResults& store = pair.calc.store;
    const char sep = pair.Separator();
    QStringList parts;
    for (const gear::measured::Span& span : taken->measured.spans) {
        const double w = gear::measured::CommonNormalOf(g.z, in.M, in.Alpha, in.Beta,
                                                        wheel ? in.X2 : in.X1, span.k);
        parts << QStringLiteral("W по %1 зубьям: измерено %2 мм, по расчету %3 мм")
                     .arg(span.k)
                     .arg(Shown(span.w, 3, sep), Shown(w, 3, sep));
    }
    if (taken->measured.da) parts << TipSentence(store, wheel, *taken->measured.da, sep);
    return QStringLiteral("По замерам (%1): ")
               .arg(wheel ? QStringLiteral("колесо") : QStringLiteral("шестерня")) +
           parts.join(QStringLiteral("; ")) + QStringLiteral(".");
}

bool MeasuredDialog::Take() {
    const int row = table->currentRow();
    if (row < 0 || row >= int(candidates.size())) {
        ShowEntryError(this, "Сначала найдите колесо по замерам и выберите его в таблице.");
        return false;
    }
    const gear::measured::Candidate& c = candidates[std::size_t(row)];
    // What the report will give for the gear, beside what was measured.
    QStringList lines;
    for (const gear::measured::Span& span : measured.spans) {
        const double w =
            gear::measured::CommonNormalOf(measured.z, c.m, c.alpha, c.beta, c.x, span.k);
        lines << QStringLiteral("W по %1 зубьям: по расчету %2 мм, измерено %3 мм")
                     .arg(span.k)
                     .arg(Shown(w, 3, separator), Shown(span.w, 3, separator));
    }
    const MeasuredGear found{measured.z, c.m, c.alpha, c.beta, c.x};
    const bool wheel = !asPinion->isChecked();
    taken = Taken{found, wheel, measured};
    form.ShowBesideReport({});
    TakeMeasuredGear(form, found, wheel);
    check->setText(
        QStringLiteral("В расчет принято (%1): m = %2 мм, α = %3°, β = %4°, x = %5. ")
            .arg(asPinion->isChecked() ? QStringLiteral("шестерня") : QStringLiteral("колесо"),
                 Shown(c.m, 4, separator), Shown(c.alpha, 1, separator),
                 Shown(c.beta, 2, separator), Shown(c.x, 3, separator)) +
        lines.join(QStringLiteral("; ")) + QStringLiteral("."));
    return true;
}

QAction* MeasuredAction(FormOperations& form) {
    QWidget* window = form.Window();
    auto* act = new QAction(QStringLiteral("По замерам…"), window);
    act->setObjectName(QStringLiteral("actMeasured"));
    // One dialog for the form, made at the first use and kept with its entries.
    QObject::connect(act, &QAction::triggered, window,
                     [&form, dialog = QPointer<MeasuredDialog>()]() mutable {
                         RunHandler([&form, &dialog] {
                             if (!dialog) dialog = new MeasuredDialog(form);
                             dialog->show();
                             dialog->raise();
                             dialog->activateWindow();
                         });
                     });
    return act;
}

} // namespace korvel
