// The window's pictures, drawn as SVG, rendered to PNG and compiled into the
// library.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace korvel {

// Registers the pictures; a static library's resources are otherwise dropped
// by the linker. Safe to call more than once.
void InitPictures();

QIcon LogoIcon();      // 165 x 110: gold gear wheel behind the maker's name
QIcon HandLeftIcon();  // "Назад"
QIcon HandRightIcon(); // "Вперед"
QIcon ExitIcon();      // "Выход"
// The word processor's picture with a transparent margin on its right, which
// keeps `gap` pixels between picture and caption.
QIcon WordIcon(int gap);
QIcon ProgramIcon(); // quarter of a gear wheel with dimension lines

} // namespace korvel
