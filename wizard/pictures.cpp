#include "pictures.h"

#include <QPainter>

static void InitPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace korvel {

namespace {

QIcon Svg(const char* name) { return QIcon(QStringLiteral(":/pictures/") + QLatin1String(name)); }

} // namespace

void InitPictures() { InitPictureResources(); }

QPixmap LogoPicture() { return Svg("logo.svg").pixmap(QSize(165, 110)); }

QIcon HandLeftIcon() { return Svg("hand_left.svg"); }

QIcon HandRightIcon() { return Svg("hand_right.svg"); }

QIcon ExitIcon() { return Svg("exit.svg"); }

QIcon WordIcon(int gap) {
    const QPixmap word = Svg("word.svg").pixmap(QSize(18, 18));
    QPixmap padded(18 + gap, 18);
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    painter.drawPixmap(0, 0, word);
    painter.end();
    return QIcon(padded);
}

QIcon ProgramIcon() {
    QIcon icon;
    const QIcon drawn = Svg("korvel.svg");
    for (const int size : {16, 32, 48})
        icon.addPixmap(drawn.pixmap(QSize(size, size)));
    return icon;
}

} // namespace korvel
