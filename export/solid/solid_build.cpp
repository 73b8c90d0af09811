#include "solid_build.h"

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
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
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
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>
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

// Smooth runs are cut into curves of a few spans each: OpenCASCADE's volume
// (and FreeCAD's, which is the same) integrates a lofted face with a fixed
// number of points whatever its knots, and a flank as one long spline came
// out 0.2 % heavy; short curves measure within a few parts in 100000.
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

} // namespace

TopoDS_Shape BuildSolid(const GearBody& body, const Message_ProgressRange& range) {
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
            const int steps = LoftSteps(body.twist);
            BRepOffsetAPI_ThruSections loft(true, false, 1e-6);
            loft.CheckCompatibility(false);
            for (int k = 0; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps - 0.5;
                loft.AddWire(TopoDS::Wire(Moved(section, body.twist * t, b * t)));
            }
            loft.Build(range);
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
        // Without the edges' curves in each face's own parameters: every
        // reader computes them from the 3D edges and surfaces, and written
        // they were a third of the file.
        Interface_Static::SetIVal("write.surfacecurve.mode", 0);
        STEPCAFControl_Writer writer;
        writer.SetNameMode(true);
        const bool transferred = writer.Transfer(document, STEPControl_AsIs, nullptr, work.Next());
        bool printed = false;
        if (transferred && !work.UserBreak()) {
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
