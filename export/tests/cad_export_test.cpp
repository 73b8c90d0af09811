// The SVG export read back by Qt's SVG renderer: a valid document whose
// picture holds the whole gear, drawn in millimetres, and by a parser of its
// path: every point within the chord tolerance on the largest wheel. The DXF
// is read by ezdxf in cad_dxf_check.py.
#include "cad_export.h"
#include "start_values.h"
#include "store_calculation.h"
#include "tooth_form.h"
#include "tooth_form_cutter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

namespace {

bool WriteSvg(const QString& path, const std::vector<gear::cad::GearOutline>& outlines) {
    QFile file(path);
    const std::string text = gear::cad::SvgText(outlines);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

gear::TGearResults StoreOf(const gear::TGearInput& in) {
    const auto basic = gear::CalculateBasicGeometry(in).store;
    return gear::CalculateStore(in, {basic.D1, basic.D2}).store;
}

TEST(CadSvg, TheRendererReadsTheWholeGear) {
    const gear::TGearInput in = gear::testing::StartValues();
    const auto basic = gear::CalculateBasicGeometry(in).store;
    const auto g = gear::CalculateStore(in, {basic.D1, basic.D2}).store;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("pinion.svg");
    ASSERT_TRUE(
        WriteSvg(file, {{gear::cad::PinionLayer,
                         gear::form::CutToothForm(g, gear::form::Member::Pinion).outline}}));

    QSvgRenderer svg(file);
    ASSERT_TRUE(svg.isValid());
    const QRectF box = svg.viewBoxF();
    // The view box, in mm, holds the tip circle with a small margin, centred
    // on the gear within the teeth's unevenness.
    EXPECT_GT(box.width(), g.Da1);
    EXPECT_LT(box.width(), 1.1 * g.Da1);
    EXPECT_NEAR(box.center().x(), 0, 0.01 * g.Da1);
    EXPECT_NEAR(box.center().y(), 0, 0.01 * g.Da1);

    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 250; // a 0.1 mm line is faint here
    EXPECT_GT(inked, 400);                           // an outline all round, not a blank page
}

// The golden case internal_spur_20_60: z 20/60, m 2, x1 0.1, x2 0.3, cutter
// z0 25 of the nominal tip.
gear::TGearResults InternalStore() {
    gear::TGearInput in = gear::testing::StartValues();
    in.Pair = gear::PairKind::Internal;
    in.Z1 = 20;
    in.Z2 = 60;
    in.M = 2;
    in.Beta = 0;
    in.X1 = 0.1;
    in.X2 = 0.3;
    in.B1 = in.B2 = 20;
    in.Z0 = 25;
    return StoreOf(in);
}

// A point inside a closed polygon (even-odd rule).
bool Inside(const std::vector<gear::form::Point>& polygon, gear::form::Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto& a = polygon[i];
        const auto& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The distance of p from the segment ab.
double SegmentDistance(gear::form::Point p, gear::form::Point a, gear::form::Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The ring inside its rim, and the pinion placed in mesh inside the ring:
// every point of the pinion in the ring's bore, the flanks touching on the
// line of centres (no backlash at the working centre distance), the SVG read
// by Qt's renderer. With KORVEL_SCREENSHOT_DIR the picture is kept there.
TEST(CadSvg, TheRingHoldsThePinionInMesh) {
    const gear::TGearResults g = InternalStore();
    ASSERT_TRUE(g.Internal);
    auto ring = gear::form::CutToothForm(gear::form::CutterSetupOf(g)).outline;
    const double rim = gear::form::RimDiameterOf(g, 0);
    EXPECT_DOUBLE_EQ(rim, g.Df2 + 6 * g.M);
    std::vector<gear::cad::GearOutline> wheel{
        {gear::cad::WheelLayer, ring},
        {gear::cad::RimLayer, gear::cad::CirclePoints(rim / 2, gear::form::DefaultChordTolerance)}};
    gear::cad::PlaceInMesh(g, wheel);
    const auto pinion = gear::form::CutToothForm(g, gear::form::Member::Pinion).outline;
    double closest = 1e9;
    int touching = 0;
    for (const gear::form::Point& p : pinion) {
        // Near the line of centres only, where the ring's teeth reach.
        if (p.x < g.Da1 / 2 - 3 * g.M) continue;
        double near = 1e9;
        const auto& ringPoints = wheel[0].points;
        for (std::size_t i = 0, j = ringPoints.size() - 1; i < ringPoints.size(); j = i++)
            near = std::min(near, SegmentDistance(p, ringPoints[j], ringPoints[i]));
        closest = std::min(closest, near);
        // At the working centre distance both flanks touch: a point on the
        // ring's outline may fall either side of it by the chord tolerance.
        if (!Inside(wheel[0].points, p)) {
            ++touching;
            EXPECT_LT(near, 0.003) << p.x << " " << p.y;
        }
    }
    // Touching within the outlines' chord tolerances (1 µm each) and the
    // cut forms' own 1 µm.
    EXPECT_LT(closest, 0.003);
    EXPECT_LT(touching, 20);
    // The rim about the ring's centre at -aw, outside the ring's root.
    for (const gear::form::Point& q : wheel[1].points)
        EXPECT_NEAR(std::hypot(q.x + g.Aw, q.y), rim / 2, 1e-9);

    std::vector<gear::cad::GearOutline> all{{gear::cad::PinionLayer, pinion}};
    all.insert(all.end(), wheel.begin(), wheel.end());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("pair.svg");
    ASSERT_TRUE(WriteSvg(file, all));
    QSvgRenderer svg(file);
    ASSERT_TRUE(svg.isValid());
    EXPECT_GT(svg.viewBoxF().width(), rim);
    EXPECT_LT(svg.viewBoxF().width(), 1.1 * rim);
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 250;
    EXPECT_GT(inked, 2000);
    if (const QString shots = qEnvironmentVariable("KORVEL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(shots).filePath("7-svg-ring-pair-qt-renderer.png")));
    }
}

// A 1000-tooth wheel, some 470 mm across, at the finest tolerance: the path
// read back lies on the outline within the tolerance, and the document's
// width and height are its view box in millimetres.
TEST(CadSvg, TheLargestWheelKeepsTheChordTolerance) {
    gear::TGearInput in = gear::testing::StartValues();
    in.Z2 = 1000;
    const gear::TGearResults g = StoreOf(in);
    constexpr double Tolerance = 0.0001;
    const auto outline = gear::form::CutToothForm(g, gear::form::Member::Wheel,
                                                  gear::form::TipModification::None, Tolerance)
                             .outline;
    const std::string text = gear::cad::SvgText({{gear::cad::WheelLayer, outline}});

    std::smatch size;
    ASSERT_TRUE(std::regex_search(
        text, size,
        std::regex(
            R"re(width="([^"]+)mm" height="([^"]+)mm" viewBox="[^ ]+ [^ ]+ ([^ ]+) ([^"]+)")re")));
    EXPECT_EQ(size[1], size[3]);
    EXPECT_EQ(size[2], size[4]);
    EXPECT_GT(std::stod(size[1]), g.Da2);

    const auto d = text.find(" d=\"M");
    ASSERT_NE(d, std::string::npos);
    std::string path = text.substr(d + 5, text.find('"', d + 5) - d - 5);
    for (char& c : path)
        if (c == 'M' || c == 'L' || c == 'Z' || c == ',') c = ' ';
    std::istringstream numbers(path);
    std::size_t i = 0;
    double worst = 0;
    for (double x = 0, y = 0; numbers >> x >> y; ++i) {
        ASSERT_LT(i, outline.size());
        worst = std::max(worst, std::hypot(x - outline[i].x, -y - outline[i].y));
    }
    EXPECT_EQ(i, outline.size());
    EXPECT_LT(worst, Tolerance / 10);
}

TEST(CadExport, SameOutlinesSameBytes) {
    const gear::TGearResults g = StoreOf(gear::testing::StartValues());
    const std::vector<gear::cad::GearOutline> outlines{
        {gear::cad::PinionLayer, gear::form::CutToothForm(g, gear::form::Member::Pinion).outline}};
    EXPECT_EQ(gear::cad::DxfText(outlines), gear::cad::DxfText(outlines));
    EXPECT_EQ(gear::cad::SvgText(outlines), gear::cad::SvgText(outlines));
}

} // namespace

int main(int argc, char** argv) {
    // The test discovery runs this without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
