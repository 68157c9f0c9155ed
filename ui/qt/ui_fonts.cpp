#include "ui/qt/ui_fonts.h"

#include <cmath>

#include <QFontDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace ombrivote {

namespace {

const QString MsSansSerif = QStringLiteral("MS Sans Serif");
// fonts-wine installs its fonts under the data directory wine/fonts but does
// not register them with fontconfig, so Qt does not see them unless loaded.
const QString StandInFile = QStringLiteral("wine/fonts/tahoma.ttf");
constexpr double DefaultPointSize = 8;

QString ChooseFamily()
{
    // fonts-wine's own "MS Sans Serif" is a bitmap font of 13, 16 and 20 px,
    // too small for the window's 18, 24 and 32 px texts; only a scalable one
    // will do.
    if (QFontDatabase::families().contains(MsSansSerif) && QFontDatabase::isSmoothlyScalable(MsSansSerif))
        return MsSansSerif;

    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, StandInFile);
    if (!file.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.first();
    }
    // Neither is there: whatever sans serif font the system has.
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Tahoma runs wider than MS Sans Serif at the same size, so at the nominal
// 4/3 pixel per point the captions would leave their places. Its sizes are
// the largest that keep each text where the layout has room for it:
//   8 pt    -> 10 px  "Display on Base" stays inside ckLCD's 100 px
//   13.5 pt -> 17 px  Label3 keeps to two lines in its 49 px
//   18 pt   -> 20 px  "Ombrivote ID:" is 126 px, the layout's own 125 px
//   24 pt   -> 27 px  the same 5/6 of 32 px; a 10-character code fits 191 px
// Any other size takes 5/6 of its nominal pixels.
int StandInPixelSize(double pointSize)
{
    static const struct {
        double points;
        int pixels;
    } fitted[] = {{8, 10}, {13.5, 17}, {18, 20}, {24, 27}};
    for (const auto& size : fitted) {
        if (size.points == pointSize)
            return size.pixels;
    }
    return static_cast<int>(std::lround(pointSize * 4.0 / 3.0 * 5.0 / 6.0));
}

}  // namespace

QString MsSansSerifFamily()
{
    static const QString family = ChooseFamily();
    return family;
}

int PixelSizeForPoints(double pointSize)
{
    return static_cast<int>(std::lround(pointSize * 4.0 / 3.0));
}

QFont MsSansSerifFont(double pointSize)
{
    QFont font(MsSansSerifFamily());
    font.setPixelSize(MsSansSerifFamily() == MsSansSerif ? PixelSizeForPoints(pointSize) : StandInPixelSize(pointSize));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont DefaultWindowFont()
{
    return MsSansSerifFont(DefaultPointSize);
}

QFont FontFor(const LayoutFont& wanted)
{
    QFont font;
    if (wanted.face == FixedPitchFace) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // In pixels, as every font of the windows, so that the text keeps
        // its place whatever DPI the screen reports.
        font.setPixelSize(PixelSizeForPoints(wanted.points));
    } else {
        font = MsSansSerifFont(wanted.points);
    }
    font.setBold(wanted.bold);
    return font;
}

}  // namespace ombrivote
