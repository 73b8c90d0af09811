// The drawing of the map of shift coefficients, on screen and into files.
#pragma once

#include "shift_map.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace korvel {

class ShiftMapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ShiftMapCanvas(QWidget* parent);

    void SetMap(std::optional<gear::shiftmap::ShiftMap> map);
    const gear::shiftmap::ShiftMap* Map() const { return map ? &*map : nullptr; }
    // The part of the x1-x2 plane shown.
    QRectF View() const { return view; }
    void SetView(const QRectF& v);
    void SetCurrent(std::optional<QPointF> x) {
        current = x;
        update();
    }
    void SetSumLine(std::optional<double> sum) {
        sumLine = sum;
        update();
    }
    // The pixel of a point of the plane, and back.
    QPointF ToPixel(QPointF x) const;
    QPointF ToPlane(QPointF pixel) const;
    // Draws the whole map into `size` pixels.
    void Paint(QPainter& painter, QSize size) const;

signals:
    void ViewChanged();
    void Picked(double x1, double x2);
    void Hovered(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF ToPixel(QPointF x, QSize size) const;
    std::optional<gear::shiftmap::ShiftMap> map;
    QRectF view{-1, -1, 3, 3};
    std::optional<QPointF> current;
    std::optional<double> sumLine;
    std::optional<QPoint> pressedAt;
    QRectF viewAtPress;
    bool dragged = false;
};

} // namespace korvel
