#include "solid_step.h"

#include "checked_file.h"
#include "entries.h"

#include <TopoDS_Shape.hxx>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_WorkSession.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <sstream>
#include <stdexcept>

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

// Smooth runs are cut into curves of a few spans each: OpenCASCADE's volume
// (and FreeCAD's, which is the same) integrates a lofted face with a fixed
// number of points whatever its knots, and a flank as one long spline came
// out 0.2 % heavy; short curves measure within a few parts in 100000.
constexpr std::size_t MostPointsPerCurve = 24;

// The loft of a helical gear takes a section for at most this much twist: the
// splines between the sections stay within a micron of the helix.
constexpr double TwistPerSection = 1.0 * Pi / 180.0;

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
    // Long runs cut into equal parts.
    std::vector<std::size_t> all;
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        const std::size_t from = breaks[k];
        const std::size_t to = k + 1 < breaks.size() ? breaks[k + 1] : breaks.front() + n;
        const std::size_t parts = (to - from + MostPointsPerCurve - 1) / MostPointsPerCurve;
        for (std::size_t j = 0; j < parts; ++j)
            all.push_back((from + (to - from) * j / parts) % n);
    }
    return all;
}

gp_Pnt At(const form::Point& p) { return gp_Pnt(p.x, p.y, 0.0); }

// The run of points from..to (indices modulo the outline) as edges: one
// spline through them, or straight edges where no spline keeps the tolerance.
void AddRun(BRepBuilderAPI_MakeWire& wire, const std::vector<form::Point>& p, std::size_t from,
            std::size_t count, const TopoDS_Vertex& first, const TopoDS_Vertex& last,
            double tolerance) {
    const std::size_t n = p.size();
    if (count > 2) {
        TColgp_Array1OfPnt points(1, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i)
            points.SetValue(static_cast<int>(i + 1), At(p[(from + i) % n]));
        GeomAPI_PointsToBSpline fit(points, 3, 3, GeomAbs_C2, tolerance);
        if (fit.IsDone()) {
            BRepBuilderAPI_MakeEdge edge(fit.Curve(), first, last);
            if (edge.IsDone()) {
                wire.Add(edge.Edge());
                if (wire.IsDone()) return;
            }
        }
    }
    TopoDS_Vertex from_vertex = first;
    for (std::size_t i = 1; i < count; ++i) {
        const TopoDS_Vertex to_vertex =
            i + 1 == count ? last : BRepBuilderAPI_MakeVertex(At(p[(from + i) % n])).Vertex();
        wire.Add(BRepBuilderAPI_MakeEdge(from_vertex, to_vertex).Edge());
        from_vertex = to_vertex;
    }
}

TopoDS_Wire SectionWire(const std::vector<form::Point>& p, double tolerance) {
    const std::vector<std::size_t> breaks = BreakPoints(p);
    const std::size_t n = p.size();
    std::vector<TopoDS_Vertex> vertices;
    for (std::size_t b : breaks)
        vertices.push_back(BRepBuilderAPI_MakeVertex(At(p[b])).Vertex());
    BRepBuilderAPI_MakeWire wire;
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        // The runs go round: the last one, or one past the first point,
        // ends beyond n.
        const std::size_t from = breaks[k];
        const std::size_t to = breaks[(k + 1) % breaks.size()];
        const std::size_t end = to <= from ? to + n : to;
        AddRun(wire, p, from, end - from + 1, vertices[k], vertices[(k + 1) % vertices.size()],
               tolerance);
    }
    if (!wire.IsDone()) throw std::runtime_error("контур сечения не замкнут");
    return wire.Wire();
}

TopoDS_Shape Moved(const TopoDS_Shape& shape, double angle, double dz) {
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), angle);
    gp_Trsf lift;
    lift.SetTranslation(gp_Vec(0, 0, dz));
    return BRepBuilderAPI_Transform(shape, lift * turn, true).Shape();
}

TopoDS_Shape FirstSolid(const TopoDS_Shape& shape) {
    if (shape.ShapeType() == TopAbs_SOLID) return shape;
    TopExp_Explorer solids(shape, TopAbs_SOLID);
    if (!solids.More()) throw std::runtime_error("тело не замкнуто");
    return solids.Current();
}

// The writer's settings are OpenCASCADE's global state: one file at a time.
std::mutex& WriterLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

double TwistOver(double faceWidth, double beta, double referenceDiameter, Hand hand) {
    if (hand == Hand::Straight || referenceDiameter <= 0) return 0;
    const double twist = faceWidth * std::tan(beta) / (referenceDiameter / 2);
    return hand == Hand::Right ? twist : -twist;
}

std::optional<Hand> HandOf(const std::string& directionText) {
    // As the entries read it: "левое " is "Левое".
    constexpr Hand hands[] = {Hand::Straight, Hand::Right, Hand::Left};
    static_assert(std::size(hands) == std::size(entries::Directions));
    if (const auto index = entries::DirectionIndex(directionText)) return hands[*index];
    return std::nullopt;
}

GearBody BodyOf(const TGearResults& g, form::Member member, Hand hand, form::TipModification tip,
                double chordTolerance) {
    const bool pinion = member == form::Member::Pinion;
    GearBody body;
    body.name = pinion ? "Шестерня" : "Колесо";
    body.outline = form::CutToothForm(g, member, tip, chordTolerance).outline;
    body.faceWidth = pinion ? g.B1 : g.B2;
    // A spur gear has no hand whatever the box says.
    const Hand effective = g.Beta == 0 ? Hand::Straight : hand;
    body.twist = TwistOver(body.faceWidth, g.Beta, pinion ? g.D1 : g.D2, effective);
    return body;
}

std::vector<GearBody> PairBodies(const TGearResults& g, Hand pinionHand, Hand wheelHand,
                                 form::TipModification tip, double chordTolerance) {
    std::vector<GearBody> bodies{BodyOf(g, form::Member::Pinion, pinionHand, tip, chordTolerance),
                                 BodyOf(g, form::Member::Wheel, wheelHand, tip, chordTolerance)};
    // As the mesh view places them: the pinion's tooth 1 faces the pitch
    // point, the wheel turns a tooth space to it, shifted by half the backlash
    // so that the pinion's leading flank touches.
    auto workingThickness = [&g](double d, double dw, double x) {
        const double mt = g.M / std::cos(g.Beta);
        const double st = mt * (Pi / 2 + 2 * x * std::tan(g.Alpha));
        return dw * (st / d + g.InvAlphaT - g.InvAlphaTw);
    };
    const double pitch = Pi * g.Dw1 / g.Z1;
    const double s1 = workingThickness(g.D1, g.Dw1, g.X1);
    const double s2 = workingThickness(g.D2, g.Dw2, g.X2);
    const double spaceShift = (s1 + s2 - pitch) / 2;
    GearBody& wheel = bodies[1];
    wheel.centreX = (g.Dw1 + g.Dw2) / 2;
    wheel.turn = Pi - spaceShift / (g.Dw2 / 2) - Pi / g.Z2;
    return bodies;
}

TopoDS_Shape BuildSolid(const GearBody& body) {
    if (body.outline.size() < 3 || !(body.faceWidth > 0))
        throw std::runtime_error("нет контура или ширины венца");
    try {
        const TopoDS_Wire section = SectionWire(body.outline, FitTolerance);
        const double b = body.faceWidth;
        TopoDS_Shape solid;
        if (body.twist == 0) {
            BRepBuilderAPI_MakeFace face(section, true);
            if (!face.IsDone()) throw std::runtime_error("сечение не построено");
            BRepPrimAPI_MakePrism prism(Moved(face.Face(), 0, -b / 2), gp_Vec(0, 0, b));
            solid = prism.Shape();
        } else {
            // The section turns evenly along Z: lofted through sections a
            // degree of twist apart, it follows the helix.
            const int steps =
                std::max(2, static_cast<int>(std::ceil(std::abs(body.twist) / TwistPerSection)));
            BRepOffsetAPI_ThruSections loft(true, false, 1e-6);
            loft.CheckCompatibility(false);
            for (int k = 0; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps - 0.5;
                loft.AddWire(TopoDS::Wire(Moved(section, body.twist * t, b * t)));
            }
            loft.Build();
            if (!loft.IsDone()) throw std::runtime_error("винтовая поверхность не построена");
            solid = loft.Shape();
        }
        solid = FirstSolid(solid);
        if (body.turn != 0 || body.centreX != 0 || body.centreY != 0) {
            gp_Trsf turn;
            turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), body.turn);
            gp_Trsf move;
            move.SetTranslation(gp_Vec(body.centreX, body.centreY, 0));
            solid = BRepBuilderAPI_Transform(solid, move * turn, true).Shape();
        }
        if (!BRepCheck_Analyzer(solid).IsValid())
            throw std::runtime_error("тело не прошло проверку OpenCASCADE");
        return solid;
    } catch (const Standard_Failure&) {
        throw std::runtime_error("OpenCASCADE не построил тело");
    }
}

std::optional<file::WriteRefusal> WriteStep(const std::string& path,
                                            const std::vector<GearBody>& bodies) {
    std::vector<TopoDS_Shape> solids;
    for (const GearBody& body : bodies) {
        try {
            solids.push_back(BuildSolid(body));
        } catch (const std::runtime_error& error) {
            return file::WriteRefusal{"тело «" + body.name + "» не построено: " + error.what(),
                                      std::nullopt};
        }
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
        Handle(TDocStd_Document) document;
        XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
        for (std::size_t i = 0; i < solids.size(); ++i) {
            const TDF_Label label = shapes->AddShape(solids[i], false);
            TDataStd_Name::Set(label, TCollection_ExtendedString(bodies[i].name.c_str(), true));
        }
        // The translator's parameters exist once its controller is set up.
        STEPControl_Controller::Init();
        Interface_Static::SetCVal("write.step.schema", "AP214IS");
        Interface_Static::SetCVal("write.step.unit", "MM");
        STEPCAFControl_Writer writer;
        writer.SetNameMode(true);
        const bool transferred = writer.Transfer(document, STEPControl_AsIs);
        bool printed = false;
        if (transferred) {
            STEPControl_Writer& step = writer.ChangeWriter();
            const Handle(StepData_StepModel) model = step.Model();
            const Handle(StepData_Protocol) protocol =
                Handle(StepData_Protocol)::DownCast(step.WS()->Protocol());
            if (!model.IsNull() && !protocol.IsNull()) {
                StepData_StepWriter printer(model);
                printer.SendModel(protocol);
                printed = printer.Print(text) && text.good();
            }
        }
        XCAFApp_Application::GetApplication()->Close(document);
        if (!transferred) return file::WriteRefusal{"тела не переданы в STEP", std::nullopt};
        if (!printed) return file::WriteRefusal{"OpenCASCADE не составил текст STEP", std::nullopt};
    } catch (const Standard_Failure&) {
        return file::WriteRefusal{"OpenCASCADE не составил текст STEP", std::nullopt};
    }
    if (const auto failure = file::WriteChecked(path, text.view()))
        return file::WriteRefusal{{}, failure};
    return std::nullopt;
}

} // namespace gear::solid
