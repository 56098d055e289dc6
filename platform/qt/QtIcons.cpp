// Icon resources as Qt images.

#include "platform/qt/QtIcons.h"

#include <QPixmap>

namespace {

constexpr int kPaletteSize = 16;

void AddImage(QIcon& icon, const IconImage& image)
{
    // An incomplete picture comes back null and adds nothing, so an icon may end up with one size
    // or none.
    const QImage picture = IconImageToQImage(image);
    if (!picture.isNull())
        icon.addPixmap(QPixmap::fromImage(picture));
}

}  // namespace

QImage IconImageToQImage(const IconImage& image)
{
    if (image.size <= 0 || !image.palette || !image.pixels)
        return QImage();
    // QImage leaves new pixels uninitialised, so the loops must write each one, transparent ones
    // included.
    QImage picture(image.size, image.size, QImage::Format_ARGB32);
    for (int py = 0; py < image.size; ++py) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(py));
        for (int px = 0; px < image.size; ++px) {
            // The remainder brings a value of 16 or more back into the palette: 18 reads entry 2.
            // The transparent test sees the reduced index, so a transparentIndex of 16 or more
            // matches no pixel.
            const int index = image.pixels[py * image.size + px] % kPaletteSize;
            if (index == image.transparentIndex) {
                row[px] = qRgba(0, 0, 0, 0);
                continue;
            }
            const COLORREF colour = image.palette[index];
            row[px] = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        }
    }
    return picture;
}

QIcon IconResourceToQIcon(const IconResource& icon)
{
    QIcon result;
    AddImage(result, icon.large);
    AddImage(result, icon.small);
    return result;
}

QIcon WindowIcon(const IconResource* big, const IconResource* small)
{
    // After these two tests both are set or both are null; null for both gives an empty icon.
    if (!big)
        big = small;
    if (!small)
        small = big;
    QIcon result;
    if (big)
        AddImage(result, big->large);
    if (small)
        AddImage(result, small->small);
    return result;
}
