#include "mesh_view.h"

#include "faults.h"
#include "mesh_geometry.h"
#include "report_table.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korvel {

namespace {

using gear::form::Member;
constexpr double Pi = std::numbers::pi;

constexpr int Pinion = 0;
constexpr int Wheel = 1;

struct GearLook {
    QColor body;
    QColor edge;
};
const GearLook Looks[2] = {{QColor(0xcf, 0xe0, 0xf5), QColor(0x1f, 0x3a, 0x60)},
                           {QColor(0xd6, 0xec, 0xcf), QColor(0x2c, 0x5a, 0x22)}};
const QColor Fault(0xd0, 0x20, 0x20);
const QColor ActiveLine(0xc0, 0x58, 0x00);

QPen Cosmetic(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

QPainterPath PathOf(const std::vector<gear::form::Point>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    path.reserve(static_cast<int>(points.size()) + 1);
    path.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    return path;
}

// Fine enough that no chord shows at the closest zoom of "Один зуб" on a
// large screen, coarse enough to cut a 100-tooth wheel in a blink.
double ViewTolerance(const gear::TGearResults& g) { return std::max(1e-4, g.M * 5e-4); }
// The whole pair on a screen needs a tenth of the points: every frame draws
// fewer edges.
double CoarseTolerance(const gear::TGearResults& g) { return std::max(1e-3, g.M * 1e-2); }
// A chord sagging less than this from the curve (pixels) does not show.
constexpr double MaxSagPixels = 0.25;

// Above this many teeth a gear keeps one tooth and draws the teeth in view:
// its whole outline would take gigabytes (100000 teeth, 1.5 GB).
constexpr int WholeGearTeeth = 3000;
// A tooth pitch narrower than this (pixels) shows no tooth: circles then.
constexpr double SmallestPitchPixels = 3;

QPainterPath OpenPathOf(const std::vector<gear::form::Point>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    return path;
}

// The undercut flanks of one tooth turned to each of `teeth` places.
QPainterPath FlanksOf(const std::vector<std::vector<gear::form::Point>>& pieces, int teeth) {
    QPainterPath path;
    for (int k = 0; k < teeth; ++k) {
        const double angle = 2 * Pi * k / teeth;
        const double c = std::cos(angle), s = std::sin(angle);
        for (const auto& piece : pieces) {
            path.moveTo(c * piece.front().x - s * piece.front().y,
                        s * piece.front().x + c * piece.front().y);
            for (std::size_t i = 1; i < piece.size(); ++i)
                path.lineTo(c * piece[i].x - s * piece[i].y, s * piece[i].x + c * piece[i].y);
        }
    }
    return path;
}

std::shared_ptr<const MeshOutlines> CutOutlines(gear::TGearResults g,
                                                gear::form::TipModification tip) {
    auto cut = std::make_shared<MeshOutlines>();
    if (g.Internal) {
        // The ring is cut by the shaper cutter, whose envelope is not drawn
        // yet: nothing rather than the external gear it is not.
        cut->failure = QStringLiteral("Зацепление не показано: внутреннее зацепление пока не "
                                      "чертится, контуры строятся только для внешнего.");
        return cut;
    }
    const Member members[] = {Member::Pinion, Member::Wheel};
    for (int i : {Pinion, Wheel}) {
        MeshOutlines::Gear& gear = cut->gears[static_cast<std::size_t>(i)];
        const gear::form::CuttingSetup setup = gear::form::SetupOf(g, members[i], tip);
        gear.whole = setup.z <= WholeGearTeeth;
        try {
            gear.form = gear.whole ? gear::form::CutToothForm(setup, ViewTolerance(g))
                                   : gear::form::CutOneTooth(setup, ViewTolerance(g));
            if (gear.whole)
                gear.coarseBody =
                    PathOf(gear::form::CutToothForm(setup, CoarseTolerance(g)).outline);
        } catch (const std::exception& error) {
            auto failed = std::make_shared<MeshOutlines>();
            failed->failure = QStringLiteral("Контур зубьев не построен: ") +
                              QString::fromStdString(gear::UserMessage(error));
            return failed;
        }
        gear.body = PathOf(gear.form.outline);
        gear.tooth = OpenPathOf(gear.form.tooth);
        const auto flanks = gear::mesh::UndercutFlanks(gear.form);
        gear.toothUndercut = FlanksOf(flanks, 1);
        if (gear.whole) gear.undercut = FlanksOf(flanks, setup.z);
    }
    return cut;
}

// The report's verdicts, from its table; the report has none for a pointed
// tip, so that one speaks in the same manner.
QString ReportVerdict(gear::Flag gear::TGearResults::*flag) {
    const std::string_view text = gear::report::FailingVerdict(flag);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
constexpr const char* PointedVerdicts[] = {"Зубья шестерни заострены!", "Зубья колеса заострены!"};
constexpr const char* FullRoundVerdict =
    "Радиус скругления исходного контура ограничен: полное скругление вершины";

const char* MemberName(int gear) { return gear == Pinion ? "шестерни" : "колеса"; }

// Tooth thickness on the working circle, transverse section:
// s_tw = d_w (s_t / d + inv(alpha_t) - inv(alpha_tw)).
double WorkingThickness(const gear::TGearResults& g, double d, double dw, double x) {
    const double mt = g.M / std::cos(g.Beta);
    const double st = mt * (Pi / 2 + 2 * x * std::tan(g.Alpha));
    return dw * (st / d + g.InvAlphaT - g.InvAlphaTw);
}

} // namespace

MeshView::MeshView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vwMesh"));
    setMouseTracking(false);
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
    connect(&cutting_, &QFutureWatcher<std::shared_ptr<const MeshOutlines>>::finished, this,
            &MeshView::OutlinesCut);
}

MeshView::~MeshView() = default;

void MeshView::SetCalculation(const gear::TGearResults& store, gear::form::TipModification tip) {
    store_ = store;
    tip_ = tip;
    hasStore_ = true;
    outlines_.reset();
    outlineFailure_.clear();
    pinionAngle_ = 0;

    // The pinion's tooth 1 faces the pitch point; the wheel turns a tooth
    // space to it, shifted by half the backlash so that the pinion's leading
    // flank (counter-clockwise) touches.
    const double rw2 = store_.Dw2 / 2;
    const double pitch = Pi * store_.Dw1 / store_.Z1;
    const double s1 = WorkingThickness(store_, store_.D1, store_.Dw1, store_.X1);
    const double s2 = WorkingThickness(store_, store_.D2, store_.Dw2, store_.X2);
    const double spaceShift = (s1 + s2 - pitch) / 2;
    wheelPhase_ = Pi - spaceShift / rw2 - Pi / store_.Z2;

    UpdateMarks();
    ShowWholePair();
    // Watching the new cut drops the result of any older one still running.
    cutting_.setFuture(QtConcurrent::run(CutOutlines, store_, tip_));
}

void MeshView::OutlinesCut() {
    outlines_ = cutting_.result();
    outlineFailure_.clear();
    if (outlines_ && !outlines_->failure.isEmpty()) {
        outlineFailure_ = outlines_->failure;
        outlines_.reset();
    }
    UpdateMarks();
    update();
    emit outlinesReady();
}

double MeshView::WheelAngle() const {
    if (store_.Z2 == 0) return 0;
    return -pinionAngle_ * store_.Z1 / store_.Z2;
}

void MeshView::SetPinionAngle(double angle) {
    pinionAngle_ = angle;
    update();
}

QPointF MeshView::GearCentre(int gear) const {
    return gear == Pinion ? QPointF(-store_.Dw1 / 2, 0) : QPointF(store_.Dw2 / 2, 0);
}

QTransform MeshView::Placement(Member member) const {
    const int i = member == Member::Pinion ? Pinion : Wheel;
    QTransform local;
    local.translate(GearCentre(i).x(), GearCentre(i).y());
    local.rotateRadians(i == Pinion ? pinionAngle_ : wheelPhase_ + WheelAngle());
    return local;
}

QPointF MeshView::ScreenPoint(QPointF world) const { return WorldToScreen(rect()).map(world); }

QTransform MeshView::WorldToScreen(const QRect& target) const {
    QTransform t;
    t.translate(target.x() + target.width() / 2.0, target.y() + target.height() / 2.0);
    t.scale(scale_, -scale_);
    t.translate(-centre_.x(), -centre_.y());
    return t;
}

void MeshView::ZoomTo(const QRectF& world) {
    if (world.isEmpty()) return;
    scale_ = 0.95 * std::min(width() / world.width(), height() / world.height());
    centre_ = world.center();
    update();
}

void MeshView::ShowWholePair() {
    if (!hasStore_) return;
    const double ra1 = store_.Da1 / 2, ra2 = store_.Da2 / 2;
    const double left = -store_.Dw1 / 2 - ra1, right = store_.Dw2 / 2 + ra2;
    const double half = std::max(ra1, ra2);
    ZoomTo(QRectF(QPointF(left, -half), QPointF(right, half)));
    fitted_ = true;
}

void MeshView::ShowOneTooth() {
    if (!hasStore_) return;
    // The stretch of the line of action one tooth pair works on, and the
    // tooth heights around the pitch point.
    const gear::mesh::LineOfAction line = gear::mesh::LineOfActionOf(store_);
    const double span =
        1.3 * std::max({std::hypot(line.start.x, line.start.y), std::hypot(line.end.x, line.end.y),
                        (store_.Da1 - store_.Df1) / 2, (store_.Da2 - store_.Df2) / 2});
    ZoomTo(QRectF(-span, -span, 2 * span, 2 * span));
    fitted_ = false;
}

void MeshView::UpdateMarks() {
    marks_.clear();
    const gear::Flag noUndercut[2] = {store_.NoUndercut1, store_.NoUndercut2};
    const gear::Flag onInvolute[2] = {store_.BoundaryOnInvolute1, store_.BoundaryOnInvolute2};
    const gear::Flag noInterference[2] = {store_.NoInterference1, store_.NoInterference2};
    const double sna[2] = {store_.Sna1, store_.Sna2};
    const Member members[2] = {Member::Pinion, Member::Wheel};
    for (int i : {Pinion, Wheel}) {
        if (!hasStore_) break;
        const gear::form::ToothForm* form =
            outlines_ ? &outlines_->gears[static_cast<std::size_t>(i)].form : nullptr;
        if (!noUndercut[i] || !onInvolute[i] || (form && form->undercut))
            marks_.append({MeshMark::Undercut, members[i],
                           ReportVerdict(i == Pinion ? &gear::TGearResults::NoUndercut1
                                                     : &gear::TGearResults::NoUndercut2)});
        if (!noInterference[i])
            marks_.append({MeshMark::Interference, members[i],
                           ReportVerdict(i == Pinion ? &gear::TGearResults::NoInterference1
                                                     : &gear::TGearResults::NoInterference2)});
        if (sna[i] <= 0 || (form && form->pointed))
            marks_.append({MeshMark::Pointed, members[i], QString::fromUtf8(PointedVerdicts[i])});
    }
    if (hasStore_ && outlines_ &&
        (outlines_->gears[Pinion].form.fullRoundTip || outlines_->gears[Wheel].form.fullRoundTip))
        marks_.append({MeshMark::FullRound, Member::Pinion, QString::fromUtf8(FullRoundVerdict)});

    qDeleteAll(badges_);
    badges_.clear();
    static const char* const kinds[] = {"lbUndercut", "lbInterference", "lbPointed", "lbFullRound"};
    static const char* const shortTexts[] = {"Подрезание %1", "Интерференция %1", "Заострение %1"};
    int y = 6;
    for (const MeshMark& mark : std::as_const(marks_)) {
        const int gear = mark.member == Member::Pinion ? 1 : 2;
        const bool ofPair = mark.kind == MeshMark::FullRound;
        auto* badge = new QLabel(ofPair ? mark.verdict
                                        : QString::fromUtf8(shortTexts[mark.kind])
                                              .arg(QString::fromUtf8(MemberName(gear - 1))),
                                 this);
        badge->setObjectName(QString::fromLatin1(kinds[mark.kind]) +
                             (ofPair ? QString() : QString::number(gear)));
        badge->setToolTip(mark.verdict);
        badge->setStyleSheet(QStringLiteral("QLabel { color: #d02020; background: "
                                            "rgba(255,255,255,210); border: 1px solid #d02020; "
                                            "padding: 1px 4px; }"));
        badge->adjustSize();
        badge->move(6, y);
        badge->show();
        y += badge->height() + 3;
        badges_.append(badge);
    }
    if (!outlineFailure_.isEmpty()) {
        auto* failure = new QLabel(outlineFailure_, this);
        failure->setObjectName(QStringLiteral("lbOutlineFailure"));
        failure->setStyleSheet(QStringLiteral("QLabel { color: #d02020; background: "
                                              "rgba(255,255,255,210); padding: 1px 4px; }"));
        failure->setWordWrap(true);
        failure->setFixedWidth(std::max(200, width() - 12));
        failure->adjustSize();
        failure->move(6, y);
        failure->show();
        badges_.append(failure);
    }
}

QString MeshView::ToolTipAt(QPointF at) const {
    if (!hasStore_) return {};
    const QTransform toScreen = WorldToScreen(rect());
    const QPointF w = toScreen.inverted().map(at);
    QStringList verdicts;
    // On the line of action where the mating tip digs below the boundary point.
    const double a = store_.AlphaTw;
    const QPointF u(std::sin(a), std::cos(a));
    const QPointF n1 = -store_.Dw1 / 2 * std::sin(a) * u;
    const QPointF n2 = store_.Dw2 / 2 * std::sin(a) * u;
    for (const MeshMark& mark : marks_) {
        if (mark.kind == MeshMark::FullRound) continue; // said on the view itself
        const int gear = mark.member == Member::Pinion ? Pinion : Wheel;
        const double ra = (gear == Pinion ? store_.Da1 : store_.Da2) / 2;
        const QPointF c = GearCentre(gear);
        const double fromCentre = std::hypot(w.x() - c.x(), w.y() - c.y());
        bool under = fromCentre <= ra;
        if (mark.kind == MeshMark::Interference) {
            // Within a few pixels of the stretch marked on the line of action.
            const QPointF along = w - (gear == Pinion ? n1 : n2);
            const double t = along.x() * u.x() + along.y() * u.y();
            const double off = std::fabs(along.x() * u.y() - along.y() * u.x());
            const double rhoL = gear == Pinion ? store_.RhoL1 : -store_.RhoL2;
            const double rhoP = gear == Pinion ? store_.RhoP1 : -store_.RhoP2;
            under = off * scale_ <= 6 && t >= std::min(rhoL, rhoP) - 6 / scale_ &&
                    t <= std::max(rhoL, rhoP) + 6 / scale_;
        }
        if (under) verdicts.append(mark.verdict);
    }
    return verdicts.join(QLatin1Char('\n'));
}

bool MeshView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void MeshView::Paint(QPainter& p, const QRect& target) const {
    p.save();
    p.setClipRect(target);
    p.fillRect(target, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    if (!hasStore_) {
        p.setPen(Qt::darkGray);
        p.drawText(target, Qt::AlignCenter, QStringLiteral("Нет расчета"));
        p.restore();
        return;
    }
    const QTransform world = WorldToScreen(target);
    const double ra[2] = {store_.Da1 / 2, store_.Da2 / 2};
    const double rf[2] = {store_.Df1 / 2, store_.Df2 / 2};
    const double rb[2] = {store_.Db1 / 2, store_.Db2 / 2};
    const double r[2] = {store_.D1 / 2, store_.D2 / 2};
    const double rw[2] = {store_.Dw1 / 2, store_.Dw2 / 2};
    auto marked = [this](int gear, MeshMark::Kind kind) {
        const Member member = gear == Pinion ? Member::Pinion : Member::Wheel;
        return std::any_of(marks_.begin(), marks_.end(),
                           [&](const MeshMark& m) { return m.member == member && m.kind == kind; });
    };

    // The gear bodies, turned: only a transform changes from frame to frame.
    for (int i : {Pinion, Wheel}) {
        p.setTransform(Placement(i == Pinion ? Member::Pinion : Member::Wheel) * world);
        if (outlines_) {
            const MeshOutlines::Gear& gear = outlines_->gears[static_cast<std::size_t>(i)];
            if (!gear.whole) {
                PaintTeeth(p, target, world, i);
                continue;
            }
            // One pixel wide: the raster engine's cosmetic stroker is many times
            // faster than the general stroker thicker lines need.
            p.setPen(Cosmetic(Looks[i].edge, 1));
            p.setBrush(Looks[i].body);
            p.drawPath(CoarseTolerance(store_) * scale_ <= MaxSagPixels ? gear.coarseBody
                                                                        : gear.body);
            // Only the flank the rack's tip cut away below the limit point.
            if (!gear.undercut.isEmpty()) {
                p.setPen(Cosmetic(Fault, 3));
                p.setBrush(Qt::NoBrush);
                p.drawPath(gear.undercut);
            }
        }
    }

    // The circles stand still.
    p.setBrush(Qt::NoBrush);
    for (int i : {Pinion, Wheel}) {
        QTransform local;
        local.translate(GearCentre(i).x(), GearCentre(i).y());
        p.setTransform(local * world);
        const bool pointed = marked(i, MeshMark::Pointed);
        p.setPen(pointed ? Cosmetic(Fault, 2, Qt::DashLine) : Cosmetic(Qt::gray, 1));
        p.drawEllipse(QPointF(0, 0), ra[i], ra[i]);
        p.setPen(Cosmetic(Qt::gray, 1));
        p.drawEllipse(QPointF(0, 0), rf[i], rf[i]);
        p.setPen(Cosmetic(QColor(0x30, 0x30, 0x30), 1, Qt::DashDotLine));
        p.drawEllipse(QPointF(0, 0), r[i], r[i]);
        p.setPen(Cosmetic(QColor(0x40, 0x60, 0xa0), 1, Qt::DashLine));
        p.drawEllipse(QPointF(0, 0), rb[i], rb[i]);
        p.setPen(Cosmetic(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine));
        p.drawEllipse(QPointF(0, 0), rw[i], rw[i]);
        if (marked(i, MeshMark::Undercut) && outlines_) {
            const double rForm =
                outlines_->gears[static_cast<std::size_t>(i)].form.formDiameter / 2;
            p.setPen(Cosmetic(Fault, 1.5, Qt::DashLine));
            p.drawEllipse(QPointF(0, 0), rForm, rForm);
        }
        p.setPen(Cosmetic(Qt::black, 1));
        const double cross = 6 / scale_;
        p.drawLine(QPointF(-cross, 0), QPointF(cross, 0));
        p.drawLine(QPointF(0, -cross), QPointF(0, cross));
    }

    // The line of action, tangent to both base circles through the pitch
    // point, as it runs while the pinion drives counter-clockwise.
    p.setTransform(world);
    const gear::mesh::LineOfAction line = gear::mesh::LineOfActionOf(store_);
    const auto toQt = [](gear::mesh::Vec v) { return QPointF(v.x, v.y); };
    const QPointF n1 = toQt(line.n1), n2 = toQt(line.n2), start = toQt(line.start),
                  end = toQt(line.end);
    p.setPen(Cosmetic(QColor(0x50, 0x50, 0x50), 1));
    p.drawLine(n1, n2);
    p.setPen(Cosmetic(ActiveLine, 3.5));
    p.drawLine(start, end);
    // Where a mating tip reaches below a boundary point the contact is not
    // on the involute: the stretch the report finds.
    for (const Member member : {Member::Pinion, Member::Wheel}) {
        const auto stretch = gear::mesh::InterferenceStretch(store_, member);
        if (!stretch) continue;
        p.setPen(Cosmetic(Fault, 5));
        p.drawLine(toQt(stretch->from), toQt(stretch->to));
        // A stretch shorter than a pixel or two still shows by its ends.
        const QTransform atWorld = p.transform();
        p.resetTransform();
        p.setPen(Cosmetic(Fault, 2));
        p.setBrush(Qt::NoBrush);
        for (const gear::mesh::Vec mark : {stretch->from, stretch->to})
            p.drawEllipse(atWorld.map(toQt(mark)), 5.0, 5.0);
        p.setTransform(atWorld);
    }

    // Points and names in screen pixels, upright.
    p.resetTransform();
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    const struct {
        QPointF at;
        const char* name;
        QColor colour;
    } points[] = {{QPointF(0, 0), "P", Qt::black},
                  {n1, "N1", QColor(0x50, 0x50, 0x50)},
                  {n2, "N2", QColor(0x50, 0x50, 0x50)},
                  {start, "A", ActiveLine},
                  {end, "E", ActiveLine}};
    for (const auto& point : points) {
        const QPointF at = world.map(point.at);
        p.setPen(Cosmetic(point.colour, 1));
        p.setBrush(point.name[0] == 'P' ? QBrush(Qt::white) : QBrush(point.colour));
        p.drawEllipse(at, 3.5, 3.5);
        p.drawText(at + QPointF(6, -5), QString::fromLatin1(point.name));
    }
    for (int i : {Pinion, Wheel}) {
        const QPointF at = world.map(GearCentre(i));
        p.setPen(Looks[i].edge);
        p.drawText(at + QPointF(5, 14), i == Pinion ? QStringLiteral("O1") : QStringLiteral("O2"));
    }

    if (outlines_) {
        QStringList unseen;
        for (int i : {Pinion, Wheel}) {
            const MeshOutlines::Gear& gear = outlines_->gears[static_cast<std::size_t>(i)];
            const int z = i == Pinion ? store_.Z1 : store_.Z2;
            if (!gear.whole &&
                2 * Pi * gear.form.tipDiameter / 2 / z * scale_ < SmallestPitchPixels)
                unseen << QStringLiteral("%1 (z%2 = %3)")
                              .arg(i == Pinion ? QStringLiteral("шестерни")
                                               : QStringLiteral("колеса"))
                              .arg(i + 1)
                              .arg(z);
        }
        if (!unseen.isEmpty()) {
            p.setPen(Qt::darkGray);
            p.drawText(target.adjusted(8, 0, -8, -6), Qt::AlignLeft | Qt::AlignBottom,
                       QStringLiteral("Зубья %1 при этом масштабе неразличимы: показана "
                                      "окружность вершин. Увеличьте масштаб.")
                           .arg(unseen.join(QStringLiteral(", "))));
        }
    }
    if (!outlines_) {
        p.setPen(Qt::darkGray);
        const QString text = cutting_.isRunning() ? QStringLiteral("Построение профиля зубьев...")
                                                  : QStringLiteral("Профиль зубьев не построен");
        p.drawText(target.adjusted(8, 0, -8, -6), Qt::AlignLeft | Qt::AlignBottom, text);
    }
    p.restore();
}

void MeshView::PaintTeeth(QPainter& p, const QRect& target, const QTransform& world, int i) const {
    const MeshOutlines::Gear& gear = outlines_->gears[static_cast<std::size_t>(i)];
    const int z = i == Pinion ? store_.Z1 : store_.Z2;
    const double ra = gear.form.tipDiameter / 2, rf = gear.form.rootDiameter / 2;
    const QTransform place = Placement(i == Pinion ? Member::Pinion : Member::Wheel) * world;
    p.setTransform(place);
    if (2 * Pi * ra / z * scale_ < SmallestPitchPixels) {
        p.setPen(Cosmetic(Looks[i].edge, 1));
        p.setBrush(Looks[i].body);
        p.drawEllipse(QPointF(0, 0), ra, ra);
        return;
    }
    // The teeth under the target: from outside the gear's centre the target
    // subtends less than half a turn, found from its corners.
    const double step = 2 * Pi / z;
    long long first = 0, count = z;
    if (!QRectF(target).contains(place.map(QPointF(0, 0)))) {
        const QTransform toLocal = place.inverted();
        double lo = 0, hi = 0, ref = 0;
        bool any = false;
        for (const QPointF corner : {QPointF(target.topLeft()), QPointF(target.topRight()),
                                     QPointF(target.bottomLeft()), QPointF(target.bottomRight())}) {
            const QPointF l = toLocal.map(corner);
            double angle = std::atan2(l.y(), l.x());
            if (!any) ref = angle;
            angle = ref + std::remainder(angle - ref, 2 * Pi);
            lo = any ? std::min(lo, angle) : angle;
            hi = any ? std::max(hi, angle) : angle;
            any = true;
        }
        first = static_cast<long long>(std::floor(lo / step)) - 1;
        count = static_cast<long long>(std::ceil(hi / step)) - first + 2;
    }
    // Never more teeth than the target's pixels could show.
    count = std::min<long long>({count, z, 20000});
    // Each tooth filled down to a band below its root: the body deeper down
    // is off the target whenever single teeth can be told apart.
    QPainterPath wedge = gear.tooth;
    const double depth = std::max(rf - 3 * (ra - rf), 0.0);
    const QPointF last = wedge.currentPosition();
    wedge.lineTo(last * (depth / std::max(std::hypot(last.x(), last.y()), 1e-12)));
    const QPointF firstPoint = wedge.elementAt(0);
    wedge.lineTo(firstPoint *
                 (depth / std::max(std::hypot(firstPoint.x(), firstPoint.y()), 1e-12)));
    wedge.closeSubpath();
    for (long long k = first; k < first + count; ++k) {
        QTransform turn;
        turn.rotateRadians(static_cast<double>(k) * step);
        p.setTransform(turn * place);
        p.setPen(Qt::NoPen);
        p.setBrush(Looks[i].body);
        p.drawPath(wedge);
        p.setBrush(Qt::NoBrush);
        p.setPen(Cosmetic(Looks[i].edge, 1));
        p.drawPath(gear.tooth);
        if (!gear.toothUndercut.isEmpty()) {
            p.setPen(Cosmetic(Fault, 3));
            p.drawPath(gear.toothUndercut);
        }
    }
    p.setTransform(place);
}

void MeshView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, rect());
}

void MeshView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fitted_) ShowWholePair();
}

void MeshView::wheelEvent(QWheelEvent* event) {
    if (!hasStore_) return;
    // The world point under the cursor stays under it.
    const QPointF at = event->position();
    const QPointF w = WorldToScreen(rect()).inverted().map(at);
    const double factor = std::pow(1.0015, event->angleDelta().y());
    scale_ = std::clamp(scale_ * factor, 1e-3, 1e4);
    centre_ = QPointF(w.x() - (at.x() - width() / 2.0) / scale_,
                      w.y() + (at.y() - height() / 2.0) / scale_);
    fitted_ = false;
    update();
    event->accept();
}

void MeshView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void MeshView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint to = event->position().toPoint();
    const QPoint moved = to - dragFrom_;
    dragFrom_ = to;
    centre_ += QPointF(-moved.x() / scale_, moved.y() / scale_);
    fitted_ = false;
    update();
}

void MeshView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

} // namespace korvel
