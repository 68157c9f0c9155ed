// Build tool: writes the windows' icon as the PNG that desktop menus take.
//   icon_to_png <icon.xpm> <icon.png>

#include <cstdio>

#include <QImage>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_to_png <icon.xpm> <icon.png>\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull() || !icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "icon_to_png: cannot convert %s\n", argv[1]);
        return 1;
    }
    return 0;
}
