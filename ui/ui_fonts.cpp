#include "ui_fonts.h"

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
    font.setPixelSize(PixelSizeForPoints(pointSize));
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

}  // namespace ombrivote
