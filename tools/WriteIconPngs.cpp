// Build tool: writes the program's icon resource as the PNG files of the desktop's icon theme,
// <folder>/16x16/apps/trazel.png and <folder>/32x32/apps/trazel.png. Built from the same data
// as the program's icon, so the desktop shows exactly the picture the program draws.
//
// It runs during the build, not in the program, so it may use Qt's image writer directly.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

#include "app/Icon.h"

namespace {

QImage ToImage(const IconImage& icon)
{
    QImage image(icon.size, icon.size, QImage::Format_ARGB32);
    for (int py = 0; py < icon.size; ++py) {
        for (int px = 0; px < icon.size; ++px) {
            const int index = icon.pixels[py * icon.size + px];
            const COLORREF colour = icon.palette[index];
            const int alpha = index == icon.transparentIndex ? 0 : 255;
            image.setPixel(px, py,
                           qRgba(GetRValue(colour), GetGValue(colour), GetBValue(colour), alpha));
        }
    }
    return image;
}

bool WriteThemePng(const IconImage& icon, const QString& themeFolder)
{
    const QString sizeName = QString("%1x%1").arg(icon.size);
    const QString folder = themeFolder + "/" + sizeName + "/apps";
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return false;
    }
    const QString path = folder + "/trazel.png";
    if (!ToImage(icon).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <icon theme folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool written =
        WriteThemePng(kMainIcon.small, folder) && WriteThemePng(kMainIcon.large, folder);
    return written ? 0 : 1;
}
