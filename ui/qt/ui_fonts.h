// The fonts of the windows.
//
// The windows are laid out for "MS Sans Serif" at 96 dots per inch (15 twips
// per pixel). Where the system has a scalable "MS Sans Serif", it is used;
// otherwise the stand-in is the scalable Tahoma of Debian's fonts-wine,
// loaded explicitly from the data directories, because Qt's own default
// font changes with whatever font packages are installed. Sizes are set in
// pixels, so that text keeps its place in the pixel layout whatever dpi the
// screen reports; Qt's device pixel ratio scales both on denser screens.
// "MS Sans Serif" takes 4/3 pixel per point (96 dpi); the wider stand-in is
// set smaller, at sizes fitted to the layout (ui_fonts.cpp).
#pragma once

#include <QFont>
#include <QString>

#include "ui/framework/window_layout.h"

namespace ombrivote {

// "MS Sans Serif", or the stand-in, at `pointSize` (regular weight, upright,
// not underlined). Needs the QGuiApplication.
QFont MsSansSerifFont(double pointSize);

// The default font of the windows: "MS Sans Serif" 8 pt, or the stand-in.
QFont DefaultWindowFont();

// The font of a layout: "MS Sans Serif" (or the stand-in) as above, or the
// system's fixed-pitch font at the size in points.
QFont FontFor(const LayoutFont& wanted);

// The family that MsSansSerifFont uses on this system.
QString MsSansSerifFamily();

// Pixel size of a font for a point size at 96 dpi: pointSize * 4 / 3,
// rounded.
int PixelSizeForPoints(double pointSize);

}  // namespace ombrivote
