#include "shift_map_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace korvel {

namespace {

using gear::shiftmap::LineKind;
using gear::shiftmap::TracedLine;

// Room for the axes' numbers and names around the plot.
constexpr int LeftRoom = 52, BottomRoom = 38, TopRoom = 10, RightRoom = 12;

QColor LineColour(LineKind kind) {
    switch (kind) {
    case LineKind::Fails:
        return Qt::black;
    case LineKind::Undercut1:
    case LineKind::Undercut2:
        return QColor(200, 0, 0);
    case LineKind::Interference1:
    case LineKind::Interference2:
        return QColor(160, 0, 160);
    case LineKind::BelowBase1:
    case LineKind::BelowBase2:
        return QColor(140, 70, 0);
    case LineKind::Contact:
        return QColor(0, 90, 200);
    case LineKind::TipThickness1:
    case LineKind::TipThickness2:
        return QColor(0, 130, 0);
    case LineKind::CentreDistance:
        return QColor(130, 130, 130);
    }
    return Qt::black;
}

QString Number(double v) {
    return QString::number(v, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString LineLabel(const gear::shiftmap::LineDefinition& s) {
    switch (s.kind) {
    case LineKind::Fails:
        return QStringLiteral("расчет невозможен");
    case LineKind::Undercut1:
        return QStringLiteral("подрезание шестерни");
    case LineKind::Undercut2:
        return QStringLiteral("подрезание колеса");
    case LineKind::Interference1:
        return QStringLiteral("интерференция шестерни");
    case LineKind::Interference2:
        return QStringLiteral("интерференция колеса");
    case LineKind::BelowBase1:
        return QStringLiteral("ρl1 = 0");
    case LineKind::BelowBase2:
        return QStringLiteral("ρl2 = 0");
    case LineKind::Contact:
        return QStringLiteral("εα = %1").arg(Number(s.level));
    case LineKind::TipThickness1:
        return s.level == 0 ? QStringLiteral("заострение шестерни sa1 = 0")
                            : QStringLiteral("sa1 = %1m").arg(Number(s.level));
    case LineKind::TipThickness2:
        return s.level == 0 ? QStringLiteral("заострение колеса sa2 = 0")
                            : QStringLiteral("sa2 = %1m").arg(Number(s.level));
    case LineKind::CentreDistance:
        return QStringLiteral("aw = %1").arg(Number(s.level));
    }
    return {};
}

double NiceStep(double span) {
    const double raw = span / 6;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0})
        if (decade * f >= raw) return decade * f;
    return decade * 10;
}

} // namespace

ShiftMapCanvas::ShiftMapCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbShiftMap"));
    setMouseTracking(true);
    setMinimumSize(420, 380);
    setCursor(Qt::CrossCursor);
}

void ShiftMapCanvas::SetMap(std::optional<gear::shiftmap::ShiftMap> m) {
    map = std::move(m);
    update();
}

void ShiftMapCanvas::SetView(const QRectF& v) {
    view = v;
    update();
}

QPointF ShiftMapCanvas::ToPixel(QPointF x, QSize size) const {
    const double w = size.width() - LeftRoom - RightRoom;
    const double h = size.height() - TopRoom - BottomRoom;
    return {LeftRoom + (x.x() - view.left()) / view.width() * w,
            TopRoom + h - (x.y() - view.top()) / view.height() * h};
}

QPointF ShiftMapCanvas::ToPixel(QPointF x) const { return ToPixel(x, size()); }

QPointF ShiftMapCanvas::ToPlane(QPointF p) const {
    const double w = width() - LeftRoom - RightRoom;
    const double h = height() - TopRoom - BottomRoom;
    return {view.left() + (p.x() - LeftRoom) / w * view.width(),
            view.top() + (TopRoom + h - p.y()) / h * view.height()};
}

void ShiftMapCanvas::Paint(QPainter& painter, QSize size) const {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QRectF plot(LeftRoom, TopRoom, size.width() - LeftRoom - RightRoom,
                      size.height() - TopRoom - BottomRoom);
    const auto px = [&](double x1, double x2) { return ToPixel(QPointF(x1, x2), size); };
    painter.save();
    painter.setClipRect(plot);
    if (map) {
        // The allowed region, cell by cell.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 235, 200));
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int j = 0; j + 1 < map->n2; ++j)
            for (int i = 0; i + 1 < map->n1; ++i) {
                const auto polygon = map->AllowedPolygon(i, j);
                if (polygon.size() < 3) continue;
                QPolygonF shape;
                for (const auto& p : polygon)
                    shape << px(p.x1, p.x2);
                painter.drawPolygon(shape);
            }
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const TracedLine& line : map->lines) {
            QPen pen(LineColour(line.definition.kind), line.definition.bounds ? 2.0 : 1.2);
            if (!line.definition.bounds) pen.setStyle(Qt::DashLine);
            painter.setPen(pen);
            for (const auto& s : line.segments)
                painter.drawLine(px(s.a.x1, s.a.x2), px(s.b.x1, s.b.x2));
        }
        if (sumLine) {
            painter.setPen(QPen(QColor(230, 120, 0), 3.5));
            const double s = *sumLine;
            painter.drawLine(px(view.left(), s - view.left()), px(view.right(), s - view.right()));
        }
        // Each line's name beside the middle of its visible part.
        painter.setFont(QFont(painter.font().family(), 8));
        for (std::size_t k = 0; k < map->lines.size(); ++k) {
            const TracedLine& line = map->lines[k];
            std::vector<QPointF> visible;
            for (const auto& s : line.segments) {
                const QPointF mid = px((s.a.x1 + s.b.x1) / 2, (s.a.x2 + s.b.x2) / 2);
                if (plot.adjusted(20, 20, -120, -20).contains(mid)) visible.push_back(mid);
            }
            if (visible.empty()) continue;
            // Lines that meet or coincide get their names at different places.
            const QPointF at = visible[visible.size() * (1 + k % 5) / 7];
            const QString text = LineLabel(line.definition);
            const QRectF box = painter.fontMetrics().boundingRect(text).adjusted(-2, -1, 2, 1);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 210));
            painter.drawRect(box.translated(at + QPointF(4, -4)));
            painter.setPen(LineColour(line.definition.kind).darker(130));
            painter.drawText(at + QPointF(4, -4), text);
        }
    }
    if (current) {
        const QPointF c = px(current->x(), current->y());
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(QColor(255, 220, 0));
        painter.drawEllipse(c, 5, 5);
    }
    painter.restore();

    // Axes with round numbers.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.setFont(QFont(painter.font().family(), 8));
    const double step1 = NiceStep(view.width());
    for (double v = std::ceil(view.left() / step1) * step1; v <= view.right() + 1e-12; v += step1) {
        const QPointF p = px(v, view.top());
        painter.drawLine(p, p + QPointF(0, 4));
        painter.drawText(QRectF(p.x() - 30, p.y() + 5, 60, 14), Qt::AlignCenter,
                         Number(std::round(v / step1) * step1));
    }
    const double step2 = NiceStep(view.height());
    for (double v = std::ceil(view.top() / step2) * step2; v <= view.bottom() + 1e-12; v += step2) {
        const QPointF p = px(view.left(), v);
        painter.drawLine(p, p - QPointF(4, 0));
        painter.drawText(QRectF(p.x() - 48, p.y() - 7, 42, 14), Qt::AlignRight | Qt::AlignVCenter,
                         Number(std::round(v / step2) * step2));
    }
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(plot.center().x() - 60, size.height() - 16, 120, 14), Qt::AlignCenter,
                     QStringLiteral("x1 (шестерня)"));
    painter.save();
    painter.translate(12, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-60, -7, 120, 14), Qt::AlignCenter, QStringLiteral("x2 (колесо)"));
    painter.restore();
}

void ShiftMapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, size());
}

void ShiftMapCanvas::wheelEvent(QWheelEvent* event) {
    const QPointF at = ToPlane(event->position());
    const double factor = std::pow(0.85, event->angleDelta().y() / 120.0);
    const QRectF v = view;
    view = QRectF(at.x() - (at.x() - v.left()) * factor, at.y() - (at.y() - v.top()) * factor,
                  v.width() * factor, v.height() * factor);
    update();
    emit ViewChanged();
}

void ShiftMapCanvas::mousePressEvent(QMouseEvent* event) {
    pressedAt = event->position().toPoint();
    viewAtPress = view;
    dragged = false;
}

void ShiftMapCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF x = ToPlane(event->position());
    if (pressedAt && (event->buttons() & Qt::LeftButton)) {
        const QPoint d = event->position().toPoint() - *pressedAt;
        if (d.manhattanLength() > 3) dragged = true;
        if (dragged) {
            const double w = width() - LeftRoom - RightRoom;
            const double h = height() - TopRoom - BottomRoom;
            view = viewAtPress.translated(-d.x() / w * view.width(), d.y() / h * view.height());
            update();
        }
        return;
    }
    if (!map) return;
    const auto p = gear::shiftmap::EvaluatePoint(map->pair, x.x(), x.y());
    QString text =
        QStringLiteral("x1 = %1   x2 = %2")
            .arg(Number(std::round(x.x() * 1e4) / 1e4), Number(std::round(x.y() * 1e4) / 1e4));
    if (p.ok)
        text += QStringLiteral("   aw = %1 мм   εα = %2   sa1 = %3 мм   sa2 = %4 мм")
                    .arg(QString::number(p.aw, 'f', 3), QString::number(p.epsAlpha, 'f', 3),
                         QString::number(p.sna1, 'f', 3), QString::number(p.sna2, 'f', 3))
                    .replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text += QStringLiteral("   расчет невозможен");
    setToolTip(text);
    emit Hovered(text);
}

void ShiftMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedAt) return;
    pressedAt.reset();
    if (dragged) {
        emit ViewChanged();
        return;
    }
    const QPointF x = ToPlane(event->position());
    emit Picked(std::round(x.x() * 1e4) / 1e4, std::round(x.y() * 1e4) / 1e4);
}

} // namespace korvel
