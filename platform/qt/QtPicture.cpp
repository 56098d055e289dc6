// The picture writers: Qt's image writer and SVG generator write into an AtomicFile, which
// renames its temporary file over the target only when every byte was taken, so that a
// failure, a full disk too, leaves the old picture as it was and nothing beside it.

#include "platform/qt/QtPicture.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QIODevice>
#include <QImageWriter>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/Framebuffer.h"
#include "platform/TextRaster.h"
#include "platform/Window.h"
#include "platform/qt/AtomicFile.h"
#include "platform/qt/QtTextRasterizer.h"
#include "platform/qt/ShownPixels.h"

namespace {

QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QRectF ToQRectF(const CRect& rect)
{
    return QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The part of the segment from a to b inside `box` (Liang and Barsky), or none.
std::optional<QLineF> ClipSegment(QPointF a, QPointF b, const QRectF& box)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                        box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

// A plot has a handful of colours, so the PNG is written with a palette when the picture has
// at most 256: the same pixels in a quarter of the bytes, which is most of the encoder's work.
// Null when there are more colours.
QImage PaletteImage(const Framebuffer& pixels)
{
    const int width = pixels.Width();
    const int height = pixels.Height();
    QList<QRgb> table;
    std::vector<COLORREF> colours;  // the palette, as the framebuffer spells them
    QImage image(width, height, QImage::Format_Indexed8);
    COLORREF last = pixels.Pixels()[0];
    int lastIndex = -1;
    for (int row = 0; row < height; ++row) {
        const COLORREF* source = pixels.Pixels() + static_cast<std::size_t>(row) * width;
        uchar* target = image.scanLine(row);
        for (int column = 0; column < width; ++column) {
            const COLORREF colour = source[column];
            if (colour != last || lastIndex < 0) {
                const auto found = std::find(colours.begin(), colours.end(), colour);
                if (found == colours.end()) {
                    if (colours.size() == 256)
                        return QImage();
                    colours.push_back(colour);
                    table.push_back(qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
                    lastIndex = static_cast<int>(colours.size()) - 1;
                } else {
                    lastIndex = static_cast<int>(found - colours.begin());
                }
                last = colour;
            }
            target[column] = static_cast<uchar>(lastIndex);
        }
    }
    image.setColorTable(table);
    return image;
}

void Replay(QPainter& painter, const std::vector<PaintRecord>& paint, const CSize& size)
{
    painter.fillRect(QRectF(0, 0, size.cx, size.cy), ToQColor(CWnd::kFaceColour));
    // The session's rasterizer knows the fonts the text was drawn in; a process without one
    // (a test, say) asks a rasterizer of its own.
    std::unique_ptr<QtTextRasterizer> ownRasterizer;
    auto* rasterizer = dynamic_cast<QtTextRasterizer*>(GetTextRasterizer());
    // What the painter holds: the pen of lines, or no pen and the brush of dots.
    std::optional<QPen> linePen;
    std::optional<QColor> dotBrush;
    for (const PaintRecord& record : paint) {
        const QColor colour = ToQColor(record.colour);
        switch (record.kind) {
        case PaintRecord::Kind::Fill:
            painter.fillRect(ToQRectF(record.rect), colour);
            break;
        case PaintRecord::Kind::Pixel:
            // One brush for a run of dots: fillRect would change the state twice a dot.
            if (!dotBrush || *dotBrush != colour) {
                dotBrush = colour;
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                linePen.reset();
            }
            painter.drawRect(QRectF(record.from.x, record.from.y, 1, 1));
            break;
        case PaintRecord::Kind::Line: {
            if (record.from.x == record.to.x && record.from.y == record.to.y)
                break;
            const std::optional<QLineF> line =
                ClipSegment(QPointF(record.from.x + 0.5, record.from.y + 0.5),
                            QPointF(record.to.x + 0.5, record.to.y + 0.5), ToQRectF(record.clip));
            if (!line)
                break;
            // The generator writes a group for every change of state; a curve is one colour.
            if (!linePen || linePen->color() != colour) {
                linePen = QPen(colour, 1.0, Qt::SolidLine, Qt::FlatCap);
                painter.setPen(*linePen);
                dotBrush.reset();
            }
            painter.drawLine(*line);
            break;
        }
        case PaintRecord::Kind::Text: {
            if (!rasterizer) {
                ownRasterizer = std::make_unique<QtTextRasterizer>();
                rasterizer = ownRasterizer.get();
            }
            const CRect& cell = record.rect;
            const CRect& clip = record.clip;
            if (cell.right <= clip.left || cell.left >= clip.right || cell.bottom <= clip.top ||
                cell.top >= clip.bottom)
                break;
            QFont font(QString::fromStdString(rasterizer->ResolvedFamily(record.font)));
            font.setPixelSize(rasterizer->PixelSize(record.font));
            font.setWeight(static_cast<QFont::Weight>(std::clamp(record.font.weight, 1, 1000)));
            font.setItalic(record.font.italic);
            font.setUnderline(record.font.underline);
            font.setStrikeOut(record.font.strikeOut);
            const bool inside = cell.left >= clip.left && cell.right <= clip.right &&
                                cell.top >= clip.top && cell.bottom <= clip.bottom;
            if (!inside)
                painter.setClipRect(ToQRectF(clip));
            painter.setFont(font);
            painter.setPen(colour);
            linePen.reset();
            dotBrush.reset();
            painter.drawText(QPointF(cell.left, cell.top + rasterizer->Ascent(record.font)),
                             QString::fromLatin1(record.text.data(),
                                                 static_cast<qsizetype>(record.text.size())));
            if (!inside)
                painter.setClipping(false);
            break;
        }
        }
    }
}

// Qt's writers write into an AtomicFile through this. The first write it refuses fails here
// as well, so that a writer that looks can stop; the file keeps the reason.
class AtomicFileDevice final : public QIODevice {
public:
    explicit AtomicFileDevice(AtomicFile& file) : m_file(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_file.Write(data, static_cast<std::size_t>(size))) {
            setErrorString(QString::fromStdString(m_file.Error()));
            return -1;
        }
        return size;
    }

private:
    AtomicFile& m_file;
};

bool WritePng(const PictureRequest& request, QIODevice& device, std::string& error)
{
    QImageWriter writer(&device, "png");
    QImage image = PaletteImage(*request.pixels);
    if (image.isNull())
        image = FramebufferImage(*request.pixels);
    if (!writer.write(image)) {
        error = writer.errorString().toStdString();
        return false;
    }
    return true;
}

bool WriteSvg(const PictureRequest& request, QIODevice& device, std::string& error)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(QSize(request.size.cx, request.size.cy));
    generator.setViewBox(QRect(0, 0, request.size.cx, request.size.cy));
    generator.setResolution(96);
    QPainter painter;
    if (!painter.begin(&generator)) {
        error = "the SVG generator did not start";
        return false;
    }
    static const std::vector<PaintRecord> kNothing;
    Replay(painter, request.paint ? *request.paint : kNothing, request.size);
    // The generator writes the document here, and says nothing of a write that failed: the
    // file knows.
    painter.end();
    return true;
}

}  // namespace

bool WriteQtPicture(const PictureRequest& request, std::string& error)
{
    if (!request.pixels || request.pixels->Width() <= 0 || request.pixels->Height() <= 0) {
        error = "the window has no client area to draw";
        return false;
    }
    AtomicFile file(request.path);
    if (!file.Open()) {
        error = file.Error();
        return false;
    }
    AtomicFileDevice device(file);
    const bool drawn = request.format == PictureFormat::Png ? WritePng(request, device, error)
                                                            : WriteSvg(request, device, error);
    // A write the disk refused is the reason, whatever the writer made of it. A file not
    // committed goes when `file` does.
    if (drawn && file.Commit())
        return true;
    if (!file.Error().empty())
        error = file.Error();
    return false;
}

bool CopyQtPicture(const Framebuffer& pixels)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || pixels.Width() <= 0 || pixels.Height() <= 0)
        return false;
    clipboard->setImage(FramebufferImage(pixels));
    return true;
}
