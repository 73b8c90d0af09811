// Renders the window's SVG pictures into the pixel files the window loads, at
// the sizes it shows them and at twice those for high-density screens, so
// that the program needs no SVG renderer and no image reader at start (an
// image reader of this toolkit loads every image format plugin it has):
//   cmake --build --preset dev --target wizard_render_pictures
//   build/dev/wizard/wizard_render_pictures wizard/pictures
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The picture drawn into a transparent `size`, kept in proportion and
// centred, as an SVG icon engine draws it.
QImage Render(const QString& svg, QSize size) {
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = renderer.defaultSize();
    drawn.scale(size, Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                             (size.height() - drawn.height()) / 2),
                                     drawn));
    return image;
}

// The pixel file: width and height (32-bit, little-endian), then the rows of
// premultiplied ARGB32 pixels, as pictures.cpp reads it.
void Save(const QImage& image, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(image.width()) << quint32(image.height());
    for (int y = 0; y < image.height(); ++y)
        out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    struct Picture {
        const char* name;
        QSize size;
    };
    const Picture pictures[] = {
        {"logo", {165, 110}}, {"hand_left", {24, 16}}, {"hand_right", {24, 16}},
        {"exit", {18, 18}},   {"word", {18, 18}},
    };
    for (const Picture& p : pictures) {
        const QString svg = folder.filePath(QString::fromLatin1(p.name) + QStringLiteral(".svg"));
        Save(Render(svg, p.size),
             folder.filePath(QString::fromLatin1(p.name) + QStringLiteral(".argb")));
        Save(Render(svg, p.size * 2),
             folder.filePath(QString::fromLatin1(p.name) + QStringLiteral("@2x.argb")));
    }
    for (const int size : {16, 32, 48})
        Save(Render(folder.filePath(QStringLiteral("korvel.svg")), QSize(size, size)),
             folder.filePath(QStringLiteral("korvel-%1.argb").arg(size)));
    return 0;
}
