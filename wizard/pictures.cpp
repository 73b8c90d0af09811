#include "pictures.h"

#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>

static void InitPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace korvel {

namespace {

// A picture of the resources as render_pictures.cpp wrote it: width and
// height, then premultiplied ARGB32 rows. No image reader is involved, which
// would load every image format plugin of the toolkit.
QPixmap Pixels(const QString& name) {
    QFile file(QStringLiteral(":/pictures/") + name + QStringLiteral(".argb"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 width = 0, height = 0;
    in >> width >> height;
    if (width == 0 || height == 0 || width > 4096 || height > 4096) return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        if (in.readRawData(reinterpret_cast<char*>(image.scanLine(y)), image.width() * 4) !=
            image.width() * 4)
            return {};
    return QPixmap::fromImage(std::move(image));
}

// A picture with its twice-as-dense render. Each is read once and kept for
// the life of the program (never destroyed: the toolkit is gone by then);
// later calls share it.
QIcon Picture(const char* name) {
    static auto* const loaded = new QHash<QByteArray, QIcon>;
    auto found = loaded->constFind(name);
    if (found == loaded->constEnd()) {
        QIcon icon;
        const QString base = QLatin1String(name).chopped(4); // ".png"
        icon.addPixmap(Pixels(base));
        // The dense render only where a screen needs it.
        if (qApp->devicePixelRatio() > 1.0) icon.addPixmap(Pixels(base + QStringLiteral("@2x")));
        found = loaded->insert(name, icon);
    }
    return *found;
}

} // namespace

void InitPictures() { InitPictureResources(); }

QIcon LogoIcon() { return Picture("logo.png"); }

QIcon HandLeftIcon() { return Picture("hand_left.png"); }

QIcon HandRightIcon() { return Picture("hand_right.png"); }

QIcon ExitIcon() { return Picture("exit.png"); }

QIcon WordIcon(int gap) {
    const QPixmap word = Pixels(QStringLiteral("word"));
    QPixmap padded(18 + gap, 18);
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    painter.drawPixmap(0, 0, word);
    painter.end();
    return QIcon(padded);
}

QIcon ProgramIcon() {
    static auto* const icon = [] {
        auto* sizes = new QIcon;
        for (const char* size : {"korvel-16.png", "korvel-32.png", "korvel-48.png"})
            sizes->addPixmap(Pixels(QLatin1String(size).chopped(4)));
        return sizes;
    }();
    return *icon;
}

} // namespace korvel
