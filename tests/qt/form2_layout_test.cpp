#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSet>

#include "tests/support/ui_rig.h"
#include "ui/qt/ui_fonts.h"

namespace ombrivote {
namespace {

using testing::UiRig;

struct Place {
    const char* name;
    QRect rect;         // pixels at 15 twips per pixel
    double fontPoints;  // 0: the window's default font
    bool white;         // white field with black text
    Qt::Alignment align;
};

TEST(Form2Layout, ControlsStandAtTheirPlacesWithTheirFonts)
{
    UiRig rig;
    const Place places[] = {
        {"Label3", {19, 3, 323, 49}, 13.5, false, Qt::AlignLeft | Qt::AlignTop},
        {"lblnvotes", {75, 177, 47, 31}, 0, false, {}},
        {"lblVote", {158, 129, 36, 44}, 24, true, Qt::AlignHCenter | Qt::AlignTop},
        {"lblFobcode", {159, 64, 191, 44}, 24, true, Qt::AlignHCenter | Qt::AlignTop},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        QLabel* label = rig.Label(p.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), p.rect);
        const QFont expected = p.fontPoints ? MsSansSerifFont(p.fontPoints) : DefaultWindowFont();
        EXPECT_EQ(label->font().family(), expected.family());
        EXPECT_EQ(label->font().pixelSize(), expected.pixelSize());
        if (p.align) {
            EXPECT_EQ(label->alignment(), p.align);
        }
        EXPECT_EQ(label->autoFillBackground(), p.white);
        if (p.white) {
            EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 255));
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        }
    }
    // The texts fit their places: the wrapped prompt its height, the
    // longest code and the widest letter their white fields.
    QLabel* label3 = rig.Label("Label3");
    EXPECT_TRUE(label3->wordWrap());
    EXPECT_LE(label3->heightForWidth(label3->width()), label3->height());
    EXPECT_LE(QFontMetrics(rig.Label("lblFobcode")->font()).horizontalAdvance("FFFFFFFF00"), 191);
    EXPECT_LE(QFontMetrics(rig.Label("lblVote")->font()).horizontalAdvance("D"), 36);

    // The captions that size themselves keep their left and top.
    const struct {
        const char* name;
        QPoint at;
        const char* caption;
    } sized[] = {{"Label1", {21, 66}, "Ombrivote ID:"}, {"Label2", {22, 131}, "Vote"}};
    for (const auto& s : sized) {
        SCOPED_TRACE(s.name);
        QLabel* label = rig.Label(s.name);
        EXPECT_EQ(label->pos(), s.at);
        EXPECT_EQ(label->text(), s.caption);
        EXPECT_EQ(label->font().pixelSize(), MsSansSerifFont(18).pixelSize());
        EXPECT_EQ(label->size(), label->sizeHint());
        // They must not run into the white fields to their right.
        EXPECT_LE(label->geometry().right(), s.at.y() < 100 ? 158 : 157);
    }

    auto* ckLCD = rig.form->findChild<QCheckBox*>("ckLCD");
    ASSERT_NE(ckLCD, nullptr);
    EXPECT_EQ(ckLCD->geometry(), QRect(231, 132, 100, 19));
    EXPECT_EQ(ckLCD->text(), "Display on Base");
    EXPECT_TRUE(ckLCD->isChecked());
    EXPECT_LE(ckLCD->sizeHint().width(), 100) << "the caption is cut";
}

TEST(Form2Layout, WindowIsFixedWithCloseButtonOnlyAndCentred)
{
    UiRig rig;
    rig.form->MakeVisible();
    Form2& form = *rig.form;
    EXPECT_EQ(form.windowTitle(), "Fobcode");
    EXPECT_EQ(form.size(), QSize(387, 215));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Centred, frame and all, on the work area of its screen.
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_LE(std::abs(form.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(form.frameGeometry().center().y() - screen.center().y()), 1);
    EXPECT_TRUE(form.isVisible());

    // Shown again, it stays where it was moved to.
    const QPoint moved = form.pos() + QPoint(40, 30);
    form.move(moved);
    form.HideWindow();
    form.ShowWindow();
    EXPECT_EQ(form.pos(), moved);
}

// A label that sizes itself takes the size of a new caption; one that does
// not keeps its place.
TEST(Form2Layout, SelfSizingLabelIsMeasuredAgainWhenItsTextChanges)
{
    UiRig rig;
    Form2& form = *rig.form;
    auto* sizing = form.findChild<QLabel*>("Label1");
    auto* fixed = form.findChild<QLabel*>("lblFobcode");
    ASSERT_TRUE(sizing && fixed);
    const QRect before = sizing->geometry();
    const QRect fixedBefore = fixed->geometry();
    form.SetText("Label1", "Ombrivote ID code:");
    EXPECT_EQ(sizing->text(), "Ombrivote ID code:");
    EXPECT_EQ(sizing->pos(), before.topLeft());
    EXPECT_GT(sizing->width(), before.width());
    EXPECT_EQ(sizing->size(), sizing->sizeHint());
    form.SetText("lblFobcode", "12ABCD74 and more");
    EXPECT_EQ(fixed->geometry(), fixedBefore);
}

TEST(Form2Layout, FontsAreLoadedNotSubstituted)
{
    // Whatever family is chosen, the font database must really render it;
    // a missing stand-in would fall back silently to another family.
    for (double points : {8.0, 13.5, 18.0, 24.0}) {
        SCOPED_TRACE(points);
        const QFont font = MsSansSerifFont(points);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), MsSansSerifFamily());
        EXPECT_EQ(info.pixelSize(), font.pixelSize());
        // Legible: no text of the windows below 10 pixels.
        EXPECT_GE(info.pixelSize(), 10);
        EXPECT_FALSE(info.italic());
        EXPECT_EQ(info.weight(), QFont::Normal);
    }
    EXPECT_EQ(PixelSizeForPoints(13.5), 18);
    EXPECT_EQ(PixelSizeForPoints(18), 24);
    EXPECT_EQ(PixelSizeForPoints(24), 32);
}

TEST(Form2Layout, IconIsThirtyTwoSquareInSixteenColours)
{
    UiRig rig;
    const QIcon icon = rig.form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    int transparent = 0;
    int yellow = 0;
    int red = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++transparent;
                continue;
            }
            colours.insert(pixel);
            yellow += pixel == qRgb(255, 255, 0);
            red += pixel == qRgb(255, 0, 0);
        }
    }
    EXPECT_LE(colours.size(), 16);
    EXPECT_GT(transparent, 0);
    EXPECT_GT(yellow, red) << "the two large wheels are yellow, the two small ones red";
    EXPECT_GT(red, 0);
}

}  // namespace
}  // namespace ombrivote
