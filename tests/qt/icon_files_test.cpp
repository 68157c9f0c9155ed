// The icon files that the build draws for the menus and for Windows show the
// window icon: the 32 x 32 ones pixel for pixel, the larger ones the same
// wheels in the same places.
#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QString>

namespace ombrivote {
namespace {

QImage Load(const char* path)
{
    QImage image(QString::fromUtf8(path));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage WindowIcon()
{
    return Load(OMBRIVOTE_WINDOW_ICON_XPM);
}

bool Opaque(QRgb pixel)
{
    return qAlpha(pixel) >= 128;
}

TEST(IconFiles, CommittedWindowIconIsWhatTheGeneratorDraws)
{
    QFile committed(QString::fromUtf8(OMBRIVOTE_WINDOW_ICON_XPM));
    QFile drawn(QString::fromUtf8(OMBRIVOTE_ICON_DIR "/cogwheels.xpm"));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
    EXPECT_EQ(committed.readAll(), drawn.readAll())
        << "regenerate ui/icons/cogwheels.xpm with ui/icons/make_cogwheels_icon.py";
}

class WindowIconFile : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowIconFile, IsTheWindowIconPixelForPixel)
{
    const QImage expected = WindowIcon();
    const QImage image = Load(GetParam());
    ASSERT_EQ(expected.size(), QSize(32, 32));
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = image.pixel(x, y);
            ASSERT_EQ(qAlpha(got), qAlpha(want)) << "at " << x << ", " << y;
            if (qAlpha(want) != 0) {
                ASSERT_EQ(got, want) << "at " << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DrawnFiles, WindowIconFile,
                         ::testing::Values(OMBRIVOTE_ICON_DIR "/cogwheels.ico",
                                           OMBRIVOTE_ICON_DIR "/cogwheels-32.png"));

// One image of 32 x 32 in 4 bits per pixel: what the Windows windows take
// as their 16-colour icon.
TEST(IconFiles, WindowsIconIsOneImageInSixteenColours)
{
    QFile file(QString::fromUtf8(OMBRIVOTE_ICON_DIR "/cogwheels.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    ASSERT_GE(ico.size(), 6 + 16 + 40);
    const auto byte = [&](int at) { return static_cast<unsigned char>(ico[at]); };
    EXPECT_EQ(byte(2) | byte(3) << 8, 1) << "type: icon";
    EXPECT_EQ(byte(4) | byte(5) << 8, 1) << "one image";
    EXPECT_EQ(byte(6), 32);
    EXPECT_EQ(byte(7), 32);
    EXPECT_EQ(byte(8), 16) << "colours";
    const int image = byte(18) | byte(19) << 8 | byte(20) << 16 | byte(21) << 24;
    ASSERT_EQ(image, 6 + 16);
    EXPECT_EQ(byte(image + 14) | byte(image + 15) << 8, 4) << "bits per pixel";
    EXPECT_EQ(ico.size(), image + 40 + 16 * 4 + 32 * 16 + 32 * 4) << "header, palette, pixels, mask";
}

class LargerIcon : public ::testing::TestWithParam<int> {};

// Yellow and red in the sense of the wheels' bodies: smoothed edges and the
// darker rims count as neither.
bool Yellow(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 100;
}
bool Red(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}

// Where the window icon has a wheel, so has the larger icon at the same
// place, in the same colour, and where it has none, neither has the larger
// one: the wheels are neither moved, mirrored nor scaled wrongly, nor their
// colours swapped. Rims and smoothed edges fall differently at another size,
// so many body pixels of the 32 x 32 icon are rim or edge in a larger one.
TEST_P(LargerIcon, ShowsTheWindowIconsWheelsInTheirPlaces)
{
    const int size = GetParam();
    const QImage small = WindowIcon();
    const QImage large = Load(QString(OMBRIVOTE_ICON_DIR "/cogwheels-%1.png").arg(size).toUtf8().constData());
    ASSERT_EQ(large.size(), QSize(size, size));
    int coverAgrees = 0;
    int bodies = 0;
    int colourAgrees = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb s = small.pixel(x, y);
            const QRgb l = large.pixel((2 * x + 1) * size / 64, (2 * y + 1) * size / 64);
            coverAgrees += Opaque(s) == Opaque(l);
            if (Yellow(s) || Red(s)) {
                ++bodies;
                colourAgrees += Yellow(s) ? Yellow(l) : Red(l);
            }
        }
    }
    EXPECT_GE(coverAgrees, 32 * 32 * 90 / 100);
    ASSERT_GT(bodies, 150);
    EXPECT_GE(colourAgrees, bodies * 60 / 100) << "of " << bodies;
}

INSTANTIATE_TEST_SUITE_P(MenuSizes, LargerIcon, ::testing::Values(48, 64, 128, 256));

}  // namespace
}  // namespace ombrivote
