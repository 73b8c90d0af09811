#include "solid_build.h"

#include <TopoDS_Shape.hxx>

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BSplCLib.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Precision.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <StepGeom_BSplineCurve.hxx>
#include <StepGeom_BSplineSurface.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_HArray1OfCartesianPoint.hxx>
#include <StepGeom_HArray2OfCartesianPoint.hxx>
#include <StepShape_VertexPoint.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <XSControl_WorkSession.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace gear::solid {

namespace {

constexpr double Pi = std::numbers::pi;

// A turn of the polyline sharper than this is a corner of the outline (the
// tip circle meets a flank there); between corners the points lie on one
// smooth curve. At the finest tolerance the smooth parts turn by a few degrees
// from chord to chord.
constexpr double CornerAngle = 20.0 * Pi / 180.0;

// How far a spline may pass from the outline's points: a tenth of a micron,
// below any chord tolerance the window offers, so the solid is the outline.
constexpr double FitTolerance = 1e-4;

// Smooth runs are cut into curves of a few spans each: OpenCASCADE's default
// volume (and FreeCAD's, which is the same) integrates a swept face with a
// fixed number of points whatever its knots, and a flank as one long spline
// came out 0.2 % heavy; short curves measure within a few parts in 100000.
constexpr std::size_t MostPointsPerCurve = 24;

double Turning(const form::Point& a, const form::Point& b, const form::Point& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    return std::abs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
}

// The indices where the outline breaks into smooth runs.
std::vector<std::size_t> BreakPoints(const std::vector<form::Point>& p) {
    const std::size_t n = p.size();
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i < n; ++i)
        if (Turning(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) > CornerAngle) breaks.push_back(i);
    if (breaks.empty()) breaks.push_back(0);
    // At least two runs: a face that closed on itself would need a seam.
    const std::size_t fewest = breaks.size() == 1 ? 2 : 1;
    // Long runs cut into equal parts.
    std::vector<std::size_t> all;
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        const std::size_t from = breaks[k];
        const std::size_t to = k + 1 < breaks.size() ? breaks[k + 1] : breaks.front() + n;
        const std::size_t parts =
            std::max(fewest, (to - from + MostPointsPerCurve - 1) / MostPointsPerCurve);
        for (std::size_t j = 0; j < parts; ++j)
            all.push_back((from + (to - from) * j / parts) % n);
    }
    return all;
}

// The outline without a point repeated at its neighbour: the cutter's
// envelope gives a ring's outline a point twice where two of its pieces
// meet, and a spline through a point twice has knots no interval apart.
std::vector<form::Point> WithoutRepeats(const std::vector<form::Point>& p) {
    constexpr double Apart = 1e-7; // mm, a thousandth of the splines' fit
    std::vector<form::Point> kept;
    kept.reserve(p.size());
    for (const form::Point& q : p)
        if (kept.empty() || std::hypot(q.x - kept.back().x, q.y - kept.back().y) > Apart)
            kept.push_back(q);
    while (kept.size() > 1 &&
           std::hypot(kept.front().x - kept.back().x, kept.front().y - kept.back().y) <= Apart)
        kept.pop_back();
    return kept;
}

// The points of one tooth when the outline is one tooth turned about the
// axis again and again (each point, turned by 2 pi period / n, lands on the
// point `period` further within a nanometre); the whole outline otherwise.
std::size_t TurnPeriod(const std::vector<form::Point>& p) {
    const std::size_t n = p.size();
    for (std::size_t period = 1; period <= n / 2; ++period) {
        if (n % period != 0) continue;
        const double angle = 2 * Pi * static_cast<double>(period) / static_cast<double>(n);
        const double c = std::cos(angle), s = std::sin(angle);
        bool turned = true;
        for (std::size_t i = 0; i < n && turned; ++i) {
            const form::Point& a = p[i];
            const form::Point& b = p[(i + period) % n];
            turned = std::hypot(c * a.x - s * a.y - b.x, s * a.x + c * a.y - b.y) <= 1e-6;
        }
        if (turned) return period;
    }
    return n;
}

// The outline as planar splines, one per run between break points: each
// within the tolerance of its points, ending exactly on its break points so
// that neighbours share their ends; a run no spline keeps within the
// tolerance becomes its straight segments. Turned by `turn` about the axis.
std::vector<Handle(Geom_BSplineCurve)> SectionCurves(const std::vector<form::Point>& p,
                                                     double tolerance, double turn) {
    const double c = std::cos(turn), s = std::sin(turn);
    const auto at = [&](std::size_t i) {
        const form::Point& q = p[i % p.size()];
        return gp_Pnt(c * q.x - s * q.y, s * q.x + c * q.y, 0.0);
    };
    const auto segment = [](const gp_Pnt& from, const gp_Pnt& to) {
        TColgp_Array1OfPnt poles(1, 2);
        poles.SetValue(1, from);
        poles.SetValue(2, to);
        TColStd_Array1OfReal knots(1, 2);
        knots.SetValue(1, 0);
        knots.SetValue(2, from.Distance(to));
        TColStd_Array1OfInteger mults(1, 2);
        mults.Init(2);
        return Handle(Geom_BSplineCurve)(new Geom_BSplineCurve(poles, knots, mults, 1));
    };
    const std::vector<std::size_t> breaks = BreakPoints(p);
    const std::size_t n = p.size();
    // A gear's outline is one tooth turned z times, its break points too:
    // the first tooth's runs are fitted and the others are their copies
    // turned, ends set on the outline's own points.
    const std::size_t period = TurnPeriod(p);
    std::size_t perTooth = breaks.size();
    if (period < n) {
        // The breaks ascend from the first corner; the last run's parts may
        // pass the end of the outline and start again from 0.
        perTooth = static_cast<std::size_t>(
            std::find_if(breaks.begin(), breaks.end(),
                         [&](std::size_t b) { return b >= breaks.front() + period; }) -
            breaks.begin());
        for (std::size_t k = perTooth; k < breaks.size() && perTooth < breaks.size(); ++k)
            if (breaks[k] != (breaks[k - perTooth] + period) % n) perTooth = breaks.size();
        if (perTooth == 0 || breaks.size() % perTooth != 0) perTooth = breaks.size();
    }
    std::vector<std::vector<Handle(Geom_BSplineCurve)>> runs(breaks.size());
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        // The runs go round: the last one, or one past the first point,
        // ends beyond n.
        const std::size_t from = breaks[k];
        const std::size_t to = breaks[(k + 1) % breaks.size()];
        const std::size_t count = (to <= from ? to + n : to) - from + 1;
        std::vector<Handle(Geom_BSplineCurve)>& run = runs[k];
        if (k >= perTooth) {
            gp_Trsf turned;
            turned.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)),
                               2 * Pi * static_cast<double>(period * (k / perTooth)) /
                                   static_cast<double>(n));
            for (const Handle(Geom_BSplineCurve) & model : runs[k % perTooth])
                run.push_back(Handle(Geom_BSplineCurve)::DownCast(model->Transformed(turned)));
            run.front()->SetPole(1, at(from));
            run.back()->SetPole(run.back()->NbPoles(), at(from + count - 1));
            continue;
        }
        if (count > 2) {
            TColgp_Array1OfPnt points(1, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                points.SetValue(static_cast<int>(i + 1), at(from + i));
            GeomAPI_PointsToBSpline fit(points, 3, 3, GeomAbs_C2, tolerance);
            if (fit.IsDone()) {
                Handle(Geom_BSplineCurve) curve = fit.Curve();
                curve->SetPole(1, at(from));
                curve->SetPole(curve->NbPoles(), at(from + count - 1));
                run.push_back(curve);
                continue;
            }
        }
        for (std::size_t i = 0; i + 1 < count; ++i)
            run.push_back(segment(at(from + i), at(from + i + 1)));
    }
    std::vector<Handle(Geom_BSplineCurve)> curves;
    for (const auto& run : runs)
        curves.insert(curves.end(), run.begin(), run.end());
    return curves;
}

// How the section turns and rises along a helical body: the rows of a
// surface's poles along the height are the section's poles turned by the
// matrix (c, -s; s, c) of the row and lifted to z. For a twist the rows are
// a quintic spline through the turning section at its Schoenberg points, in
// the fewest equal spans (HelixSpans) whose helix at `radius` strays by at
// most HelixTolerance: every transverse section is the outline turned, and
// scaled by less than HelixTolerance / radius.
struct Rise {
    int degree = 1;
    TColStd_Array1OfReal knots;
    TColStd_Array1OfInteger mults;
    std::vector<double> c, s, z;
};

Rise RiseOf(double twist, double width, double radius) {
    Rise rise;
    if (twist == 0) {
        rise.knots.Resize(1, 2, false);
        rise.knots.SetValue(1, 0);
        rise.knots.SetValue(2, 1);
        rise.mults.Resize(1, 2, false);
        rise.mults.Init(2);
        rise.c = {1, 1};
        rise.s = {0, 0};
        rise.z = {-width / 2, width / 2};
        return rise;
    }
    const int degree = HelixDegree;
    for (int spans = HelixSpans(twist, radius);; ++spans) {
        const int poles = spans + degree;
        TColStd_Array1OfReal flat(1, poles + degree + 1);
        for (int i = 1; i <= degree + 1; ++i) {
            flat.SetValue(i, 0);
            flat.SetValue(poles + degree + 2 - i, 1);
        }
        for (int i = 1; i < spans; ++i)
            flat.SetValue(degree + 1 + i, static_cast<double>(i) / spans);
        TColStd_Array1OfReal at(1, poles);
        BSplCLib::BuildSchoenbergPoints(degree, flat, at);
        TColgp_Array1OfPnt rows(1, poles);
        for (int i = 1; i <= poles; ++i) {
            const double t = at(i) - 0.5;
            rows.SetValue(i, gp_Pnt(std::cos(twist * t), std::sin(twist * t), width * t));
        }
        TColStd_Array1OfInteger contact(1, poles);
        contact.Init(0);
        int problem = 0;
        BSplCLib::Interpolate(degree, flat, at, contact, rows, problem);
        if (problem != 0) throw std::runtime_error("винтовая линия не построена");
        rise.degree = degree;
        rise.knots.Resize(1, spans + 1, false);
        rise.mults.Resize(1, spans + 1, false);
        for (int i = 0; i <= spans; ++i) {
            rise.knots.SetValue(i + 1, static_cast<double>(i) / spans);
            rise.mults.SetValue(i + 1, i == 0 || i == spans ? degree + 1 : 1);
        }
        // The spline checked where it strays most, between its knots.
        const Geom_BSplineCurve helix(rows, rise.knots, rise.mults, degree);
        double most = 0;
        const int samples = 16 * spans;
        for (int k = 0; k <= samples; ++k) {
            const double v = static_cast<double>(k) / samples;
            const gp_Pnt q = helix.Value(v);
            const double t = v - 0.5;
            most = std::max(most,
                            std::hypot(q.X() - std::cos(twist * t), q.Y() - std::sin(twist * t)));
        }
        if (most * radius > HelixTolerance && spans < 100000) continue;
        rise.c.clear();
        rise.s.clear();
        rise.z.clear();
        for (int i = 1; i <= poles; ++i) {
            rise.c.push_back(rows(i).X());
            rise.s.push_back(rows(i).Y());
            rise.z.push_back(rows(i).Z());
        }
        return rise;
    }
}

// The writer's settings are OpenCASCADE's global state: one file at a time.
std::mutex& WriterLock() {
    static std::mutex lock;
    return lock;
}

// Passes OpenCASCADE's progress on to the caller, and the caller's stop back.
class Indicator : public Message_ProgressIndicator {
public:
    explicit Indicator(Progress progress) : progress_(std::move(progress)) {}
    Standard_Boolean UserBreak() override { return stopped_; }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {
        if (progress_ && !progress_(GetPosition())) stopped_ = true;
    }

private:
    Progress progress_;
    std::atomic<bool> stopped_{false};
};

// Every point of the geometry written once. The translator writes a new
// point for each use, so the lower and upper rows of each face's poles came
// again in its edges, its first column in its helical edge and each corner
// in its vertex: a third of the pinion's points. STEP refers to a point by
// its number from anywhere; the curves, surfaces and vertices here refer to
// the first point with the same coordinates, and the others are dropped.
void ShareEqualPoints(const Handle(StepData_StepModel) & model) {
    std::map<std::array<double, 3>, Handle(StepGeom_CartesianPoint)> first;
    std::set<const Standard_Transient*> dropped;
    const auto shared = [&](const Handle(StepGeom_CartesianPoint) & point) {
        if (point.IsNull() || point->NbCoordinates() != 3) return point;
        const std::array<double, 3> at{point->CoordinatesValue(1), point->CoordinatesValue(2),
                                       point->CoordinatesValue(3)};
        const auto [found, added] = first.try_emplace(at, point);
        if (!added && found->second != point) dropped.insert(point.get());
        return found->second;
    };
    const int count = model->NbEntities();
    for (int i = 1; i <= count; ++i) {
        const Handle(Standard_Transient)& entity = model->Value(i);
        if (const auto curve = Handle(StepGeom_BSplineCurve)::DownCast(entity)) {
            const Handle(StepGeom_HArray1OfCartesianPoint) poles = curve->ControlPointsList();
            for (int j = poles->Lower(); j <= poles->Upper(); ++j)
                poles->SetValue(j, shared(poles->Value(j)));
        } else if (const auto surface = Handle(StepGeom_BSplineSurface)::DownCast(entity)) {
            const Handle(StepGeom_HArray2OfCartesianPoint) poles = surface->ControlPointsList();
            for (int j = poles->LowerRow(); j <= poles->UpperRow(); ++j)
                for (int k = poles->LowerCol(); k <= poles->UpperCol(); ++k)
                    poles->SetValue(j, k, shared(poles->Value(j, k)));
        } else if (const auto vertex = Handle(StepShape_VertexPoint)::DownCast(entity)) {
            const auto point = Handle(StepGeom_CartesianPoint)::DownCast(vertex->VertexGeometry());
            if (!point.IsNull()) vertex->SetVertexGeometry(shared(point));
        }
    }
    if (dropped.empty()) return;
    std::vector<Handle(Standard_Transient)> kept;
    kept.reserve(static_cast<std::size_t>(count) - dropped.size());
    for (int i = 1; i <= count; ++i)
        if (!dropped.count(model->Value(i).get())) kept.push_back(model->Value(i));
    model->ClearEntities();
    model->Reservate(static_cast<int>(kept.size()));
    for (const Handle(Standard_Transient) & entity : kept)
        model->AddEntity(entity);
}

// A face of `surface` bounded counter-clockwise in its (u, v): along
// `bottom`, up `up`, back along `top`, down `down`; each side face of a body
// is one, so that its normal points out of the material it bounds.
TopoDS_Face FaceOfFourEdges(BRep_Builder& builder, const Handle(Geom_Surface) & surface,
                            const TopoDS_Edge& bottom, const TopoDS_Edge& up,
                            const TopoDS_Edge& top, const TopoDS_Edge& down) {
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, bottom);
    builder.Add(wire, up);
    builder.Add(wire, top.Reversed());
    builder.Add(wire, down.Reversed());
    wire.Closed(true);
    TopoDS_Face face;
    builder.MakeFace(face, surface, Precision::Confusion());
    builder.Add(face, wire);
    return face;
}

// The two ends' outer wires of a ring gear: its rim, a cylinder of `radius`
// about the axis at (cx, cy), added to `shell` as two half cylinders (no
// seam edge, each face's parameters its own), bounded by half circles at
// either end and two straight edges. A cylinder is its own turn, so a
// helical ring's rim is the same as a spur one's.
struct RimWires {
    TopoDS_Wire bottom, top;
};

RimWires AddRim(BRep_Builder& builder, TopoDS_Shell& shell, double radius, double cx, double cy,
                double bottomZ, double topZ, const Handle(Geom_Plane) & bottomPlane,
                const Handle(Geom_Plane) & topPlane) {
    const double tolerance = Precision::Confusion();
    const double height = topZ - bottomZ;
    // Corners at the angles 0 and pi, below and above.
    const double corner[2] = {0.0, Pi};
    TopoDS_Vertex lower[2], upper[2];
    TopoDS_Edge risers[2];
    for (int k = 0; k < 2; ++k) {
        const double x = cx + radius * std::cos(corner[k]), y = cy + radius * std::sin(corner[k]);
        builder.MakeVertex(lower[k], gp_Pnt(x, y, bottomZ), tolerance);
        builder.MakeVertex(upper[k], gp_Pnt(x, y, topZ), tolerance);
        builder.MakeEdge(risers[k], new Geom_Line(gp_Pnt(x, y, bottomZ), gp_Dir(0, 0, 1)),
                         tolerance);
        builder.Add(risers[k], lower[k].Oriented(TopAbs_FORWARD));
        builder.Add(risers[k], upper[k].Oriented(TopAbs_REVERSED));
    }
    // The circles' parameter is the angle from +X at either end; each half
    // cylinder's u starts at its own first corner (X turned by 0 or pi), so
    // a half runs u from 0 to pi.
    const auto circle = [&](double z) {
        return Handle(Geom_Circle)(
            new Geom_Circle(gp_Ax2(gp_Pnt(cx, cy, z), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), radius));
    };
    const Handle(Geom_Circle) bottomCircle = circle(bottomZ), topCircle = circle(topZ);
    const Handle(Geom2d_Circle) inPlane =
        new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), radius);
    RimWires wires;
    builder.MakeWire(wires.bottom);
    builder.MakeWire(wires.top);
    for (int k = 0; k < 2; ++k) {
        const int next = 1 - k;
        const double from = corner[k];
        const Handle(Geom_CylindricalSurface) surface =
            new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(cx, cy, bottomZ), gp_Dir(0, 0, 1),
                                               gp_Dir(std::cos(from), std::sin(from), 0)),
                                        radius);
        const auto arc = [&](const Handle(Geom_Circle) & curve, const TopoDS_Vertex& start,
                             const TopoDS_Vertex& end, const Handle(Geom_Plane) & plane, double v) {
            TopoDS_Edge edge;
            builder.MakeEdge(edge, curve, tolerance);
            builder.Add(edge, start.Oriented(TopAbs_FORWARD));
            builder.Add(edge, end.Oriented(TopAbs_REVERSED));
            builder.UpdateEdge(edge, inPlane, plane, TopLoc_Location(), tolerance);
            // The circle's angle t is the surface's u + from.
            builder.UpdateEdge(edge, new Geom2d_Line(gp_Pnt2d(-from, v), gp_Dir2d(1, 0)), surface,
                               TopLoc_Location(), tolerance);
            builder.Range(edge, from, from + Pi);
            return edge;
        };
        const TopoDS_Edge bottom = arc(bottomCircle, lower[k], lower[next], bottomPlane, 0);
        const TopoDS_Edge top = arc(topCircle, upper[k], upper[next], topPlane, height);
        builder.UpdateEdge(risers[k], new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(0, 1)), surface,
                           TopLoc_Location(), tolerance);
        builder.UpdateEdge(risers[next], new Geom2d_Line(gp_Pnt2d(Pi, 0), gp_Dir2d(0, 1)), surface,
                           TopLoc_Location(), tolerance);
        // The cylinder's normal points out of the rim.
        builder.Add(shell, FaceOfFourEdges(builder, surface, bottom, risers[next], top, risers[k]));
        builder.Add(wires.bottom, bottom);
        builder.Add(wires.top, top);
    }
    for (int k = 0; k < 2; ++k)
        builder.Range(risers[k], 0, height);
    wires.bottom.Closed(true);
    wires.top.Closed(true);
    return wires;
}

} // namespace

// The body built face by face, its edges shared: no loft, no sewing. Each
// run of the outline is a face swept along the helix (a ruled face for a
// straight body), poles (section pole) x (row of the rise); the ends are
// planes; the helical edges between faces are the faces' own boundary
// splines, with their lines in each face's parameters, so nothing is
// approximated or projected after the poles are set.
TopoDS_Shape BuildSolid(const GearBody& body, const Message_ProgressRange& range) {
    if (body.outline.size() < 3 || !(body.faceWidth > 0))
        throw std::runtime_error("нет контура или ширины венца");
    const bool ring = body.rimDiameter > 0;
    if (ring && !(body.rimDiameter / 2 > OutlineRadius(body.outline)))
        throw std::runtime_error("обод не охватывает впадины зубьев");
    try {
        const std::vector<Handle(Geom_BSplineCurve)> curves =
            SectionCurves(WithoutRepeats(body.outline), FitTolerance, body.turn);
        const Rise rise = RiseOf(body.twist, body.faceWidth, OutlineRadius(body.outline));
        const int rows = static_cast<int>(rise.z.size());
        const double cx = body.centreX, cy = body.centreY;
        const std::size_t count = curves.size();
        Message_ProgressScope scope(range, nullptr, static_cast<double>(count + 1));

        const auto lifted = [&](const gp_Pnt& p, int row) {
            const double c = rise.c[row], s = rise.s[row];
            return gp_Pnt(c * p.X() - s * p.Y() + cx, s * p.X() + c * p.Y() + cy, rise.z[row]);
        };
        const double tolerance = Precision::Confusion();
        BRep_Builder builder;

        // The helical edge at the start of each curve, with its two ends.
        std::vector<TopoDS_Edge> risers(count);
        std::vector<TopoDS_Vertex> lower(count), upper(count);
        // A straight body's faces are its section's curves extruded along
        // Z, v the height above the lower end; a helical body's v runs from
        // 0 to 1 along its rise.
        const bool straight = body.twist == 0;
        const double height = straight ? body.faceWidth : 1.0;
        for (std::size_t k = 0; k < count; ++k) {
            TColgp_Array1OfPnt poles(1, rows);
            for (int j = 0; j < rows; ++j)
                poles.SetValue(j + 1, lifted(curves[k]->Pole(1), j));
            builder.MakeVertex(lower[k], poles(1), tolerance);
            builder.MakeVertex(upper[k], poles(rows), tolerance);
            if (straight)
                builder.MakeEdge(risers[k], new Geom_Line(poles(1), gp_Dir(0, 0, 1)), tolerance);
            else
                builder.MakeEdge(risers[k],
                                 new Geom_BSplineCurve(poles, rise.knots, rise.mults, rise.degree),
                                 tolerance);
            builder.Add(risers[k], lower[k].Oriented(TopAbs_FORWARD));
            builder.Add(risers[k], upper[k].Oriented(TopAbs_REVERSED));
        }

        const double bottomZ = rise.z.front(), topZ = rise.z.back();
        const Handle(Geom_Plane) bottomPlane =
            new Geom_Plane(gp_Ax3(gp_Pnt(cx, cy, bottomZ), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
        const Handle(Geom_Plane) topPlane =
            new Geom_Plane(gp_Ax3(gp_Pnt(cx, cy, topZ), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
        TopoDS_Wire bottomWire, topWire;
        builder.MakeWire(bottomWire);
        builder.MakeWire(topWire);
        TopoDS_Shell shell;
        builder.MakeShell(shell);

        for (std::size_t k = 0; k < count; ++k) {
            const Handle(Geom_BSplineCurve)& curve = curves[k];
            const std::size_t next = (k + 1) % count;
            const int n = curve->NbPoles();
            TColgp_Array2OfPnt poles(1, n, 1, rows);
            for (int i = 1; i <= n; ++i)
                for (int j = 0; j < rows; ++j)
                    poles.SetValue(i, j + 1, lifted(curve->Pole(i), j));
            TColStd_Array1OfReal knots(1, curve->NbKnots());
            curve->Knots(knots);
            TColStd_Array1OfInteger mults(1, curve->NbKnots());
            curve->Multiplicities(mults);
            Handle(Geom_Surface) surface;
            if (straight) {
                TColgp_Array1OfPnt base(1, n);
                for (int i = 1; i <= n; ++i)
                    base.SetValue(i, poles(i, 1));
                surface = new Geom_SurfaceOfLinearExtrusion(
                    new Geom_BSplineCurve(base, knots, mults, curve->Degree()), gp_Dir(0, 0, 1));
            } else {
                surface = new Geom_BSplineSurface(poles, knots, rise.knots, mults, rise.mults,
                                                  curve->Degree(), rise.degree);
            }
            const double u0 = curve->FirstParameter(), u1 = curve->LastParameter();

            // The section's edges at either end: the surface's first and
            // last rows, the same spline in the end plane's coordinates.
            const auto endEdge = [&](int row, const TopoDS_Vertex& from, const TopoDS_Vertex& to,
                                     const Handle(Geom_Plane) & plane, TopoDS_Wire & wire) {
                TColgp_Array1OfPnt edgePoles(1, n);
                TColgp_Array1OfPnt2d planePoles(1, n);
                for (int i = 1; i <= n; ++i) {
                    const gp_Pnt& q = poles(i, row);
                    edgePoles.SetValue(i, q);
                    planePoles.SetValue(i, gp_Pnt2d(q.X() - cx, q.Y() - cy));
                }
                TopoDS_Edge edge;
                builder.MakeEdge(edge,
                                 new Geom_BSplineCurve(edgePoles, knots, mults, curve->Degree()),
                                 tolerance);
                builder.Add(edge, from.Oriented(TopAbs_FORWARD));
                builder.Add(edge, to.Oriented(TopAbs_REVERSED));
                builder.UpdateEdge(
                    edge, new Geom2d_BSplineCurve(planePoles, knots, mults, curve->Degree()), plane,
                    TopLoc_Location(), tolerance);
                builder.UpdateEdge(
                    edge, new Geom2d_Line(gp_Pnt2d(0, row == 1 ? 0 : height), gp_Dir2d(1, 0)),
                    surface, TopLoc_Location(), tolerance);
                builder.Range(edge, u0, u1);
                builder.Add(wire, edge);
                return edge;
            };
            const TopoDS_Edge bottom = endEdge(1, lower[k], lower[next], bottomPlane, bottomWire);
            const TopoDS_Edge top = endEdge(rows, upper[k], upper[next], topPlane, topWire);
            builder.UpdateEdge(risers[k], new Geom2d_Line(gp_Pnt2d(u0, 0), gp_Dir2d(0, 1)), surface,
                               TopLoc_Location(), tolerance);
            builder.UpdateEdge(risers[next], new Geom2d_Line(gp_Pnt2d(u1, 0), gp_Dir2d(0, 1)),
                               surface, TopLoc_Location(), tolerance);

            // u runs round the outline counter-clockwise and v up, so the
            // surface's normal points out of the body.
            TopoDS_Face face =
                FaceOfFourEdges(builder, surface, bottom, risers[next], top, risers[k]);
            // A ring's material lies outside its toothed bore: the faces
            // turn their backs to the axis.
            builder.Add(shell, ring ? face.Reversed() : face);
            scope.Next();
            if (!scope.More()) throw std::runtime_error("построение прервано");
        }
        for (std::size_t k = 0; k < count; ++k)
            builder.Range(risers[k], 0, height);

        // The end planes' normals point up; the lower end faces down.
        bottomWire.Closed(true);
        topWire.Closed(true);
        TopoDS_Face bottomFace, topFace;
        builder.MakeFace(bottomFace, bottomPlane, tolerance);
        builder.MakeFace(topFace, topPlane, tolerance);
        if (ring) {
            // Each end an annulus: the rim's circle outside, the toothed
            // bore a hole in it, run the other way round.
            const RimWires rim = AddRim(builder, shell, body.rimDiameter / 2, cx, cy, bottomZ, topZ,
                                        bottomPlane, topPlane);
            builder.Add(bottomFace, rim.bottom);
            builder.Add(bottomFace, bottomWire.Reversed());
            builder.Add(topFace, rim.top);
            builder.Add(topFace, topWire.Reversed());
        } else {
            builder.Add(bottomFace, bottomWire);
            builder.Add(topFace, topWire);
        }
        builder.Add(shell, bottomFace.Reversed());
        builder.Add(shell, topFace);
        shell.Closed(true);
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shell);

        // OpenCASCADE's checker on the lower end alone: the section closed,
        // not crossing itself, its edges on their plane. The rest follows
        // from it as built: each side face is one of its edges swept along
        // the helices of that edge's ends, every edge bounds two faces in
        // opposite senses. The whole solid's check cost more than building
        // and writing it (0.16 of the pinion's 0.36 s); the tests check
        // every solid whole (solid_step_test, and FreeCAD's reading).
        if (!BRepCheck_Analyzer(bottomFace).IsValid())
            throw std::runtime_error("тело не прошло проверку OpenCASCADE");
        scope.Next();
        return solid;
    } catch (const Standard_Failure&) {
        throw std::runtime_error("OpenCASCADE не построил тело");
    }
}

TopoDS_Shape BuildSolid(const GearBody& body) { return BuildSolid(body, Message_ProgressRange()); }

StepText ComposeStep(const std::vector<GearBody>& bodies, const Progress& progress) {
    const Handle(Indicator) indicator = new Indicator(progress);
    // The solids take most of the time, the STEP text about as much as one.
    Message_ProgressScope work(indicator->Start(), nullptr, static_cast<double>(bodies.size() + 1));
    StepText result;
    std::vector<TopoDS_Shape> solids;
    for (const GearBody& body : bodies) {
        try {
            solids.push_back(BuildSolid(body, work.Next()));
        } catch (const std::runtime_error& error) {
            if (work.UserBreak()) break;
            result.refusal = "тело «" + body.name + "» не построено: " + error.what();
            return result;
        }
        if (work.UserBreak()) break;
    }
    if (work.UserBreak()) {
        result.stopped = true;
        return result;
    }

    // OpenCASCADE 7.6 writes only to a file name of its own, through a stream
    // it never checks; its writer's last step, put into memory here, lets the
    // checked writer commit the file only when complete.
    std::ostringstream text;
    try {
        const std::lock_guard<std::mutex> only(WriterLock());
        // The translator reports its statistics in English on standard
        // output; our messages are our own.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        // The translator's parameters exist once its controller is set up.
        STEPControl_Controller::Init();
        Interface_Static::SetCVal("write.step.schema", "AP214IS");
        Interface_Static::SetCVal("write.step.unit", "MM");
        // Without the edges' curves in each face's own parameters: every
        // reader computes them from the 3D edges and surfaces, and written
        // they were a third of the file.
        Interface_Static::SetIVal("write.surfacecurve.mode", 0);
        // Each solid a product of its own, named after the body. The plain
        // writer, not the document one: the document's names cost two
        // passes over the whole model (a fifth of the pinion's time), and
        // the products are named here directly.
        STEPControl_Writer writer;
        bool transferred = true;
        Message_ProgressScope transfer(work.Next(), nullptr, static_cast<double>(solids.size()));
        for (std::size_t i = 0; i < solids.size() && transferred && !work.UserBreak(); ++i)
            transferred = writer.Transfer(solids[i], STEPControl_AsIs, false, transfer.Next()) ==
                          IFSelect_RetDone;
        bool printed = false;
        const Handle(StepData_StepModel) model = writer.Model();
        if (transferred && !work.UserBreak() && !model.IsNull()) {
            std::size_t named = 0;
            for (int i = 1; i <= model->NbEntities() && named < solids.size(); ++i) {
                const Handle(StepBasic_Product) product =
                    Handle(StepBasic_Product)::DownCast(model->Value(i));
                if (product.IsNull()) continue;
                const Handle(TCollection_HAsciiString) name =
                    new TCollection_HAsciiString(bodies[named++].name.c_str());
                product->SetId(name);
                product->SetName(name);
            }
            ShareEqualPoints(model);
            const Handle(StepData_Protocol) protocol =
                Handle(StepData_Protocol)::DownCast(writer.WS()->Protocol());
            if (!protocol.IsNull()) {
                StepData_StepWriter printer(model);
                // Ten significant digits: 1 nm at a metre, far below the
                // outline's 0.1 um, where the writer's own twelve decimals
                // made every number four characters longer. What must meet
                // (an edge's ends, its face's boundary) is written from the
                // same numbers and meets after rounding too.
                printer.FloatWriter().SetFormat("%#.10G");
                printer.FloatWriter().SetZeroSuppress(true);
                printer.SendModel(protocol);
                printed = printer.Print(text) && text.good();
            }
        }
        if (work.UserBreak()) {
            result.stopped = true;
            return result;
        }
        if (!transferred)
            result.refusal = "тела не переданы в STEP";
        else if (!printed)
            result.refusal = "OpenCASCADE не составил текст STEP";
    } catch (const Standard_Failure&) {
        result.refusal = "OpenCASCADE не составил текст STEP";
    }
    if (result.refusal.empty()) result.text = std::move(text).str();
    return result;
}

} // namespace gear::solid
