// Text masks painted by Qt, cached per font and text (sizes and limits: see the header).

#include "platform/qt/QtTextRasterizer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The size at which a face's ascent plus descent is measured against its em: large enough
// that the metrics carry no rounding worth speaking of.
constexpr int kMeasuringPixelSize = 1000;

// A mask larger than this (a font thousands of pixels high, say) is not painted; the text
// then draws nothing.
constexpr std::int64_t kMaxMaskPixels = std::int64_t{1} << 24;

// Lookup by string_view, so that finding a cached text makes no string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view>{}(text);
    }
};

// The face Qt is asked for: "Arial" becomes the narrow stand-in when it is installed, any
// other face (and "Arial" without the stand-in) goes to fontconfig as it is.
QString ResolveFace(const std::string& face, const std::string& arialStandIn)
{
    const QString requested = QString::fromStdString(face);
    const bool arial = requested.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
    if (arial && !arialStandIn.empty() && QtTextRasterizer::HasFamily(arialStandIn))
        return QString::fromStdString(arialStandIn);
    return requested;
}

QFont BaseFont(const FontSpec& request, const std::string& arialStandIn)
{
    QFont font(ResolveFace(request.face, arialStandIn));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(request.weight, 1, 1000)));
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setStrikeOut(request.strikeOut);
    // Every text pixel must be exactly the text colour, so no grey edges; full hinting keeps
    // the stems of small unsmoothed glyphs on whole pixels.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The pixel size whose ascent plus descent is `cellHeight`, to the nearest pixel.
int PixelSizeForCell(QFont font, int cellHeight)
{
    font.setPixelSize(kMeasuringPixelSize);
    const QFontMetricsF metrics(font);
    const double cellPerPixel = (metrics.ascent() + metrics.descent()) / kMeasuringPixelSize;
    if (!(cellPerPixel > 0.0))
        return std::max(cellHeight, 1);
    const double pixelSize = std::round(cellHeight / cellPerPixel);
    return static_cast<int>(std::clamp(pixelSize, 1.0, static_cast<double>(cellHeight)));
}

}  // namespace

struct QtTextRasterizer::FontEntry {
    FontSpec request;
    QFont font;
    int ascent = 0;
    std::unordered_map<std::string, TextMask, TextHash, std::equal_to<>> masks;

    FontEntry(const FontSpec& fontSpec, const std::string& arialStandIn)
        : request(fontSpec), font(BaseFont(fontSpec, arialStandIn))
    {
        font.setPixelSize(PixelSizeForCell(font, std::max(request.height, 1)));
        ascent = QFontMetrics(font).ascent();
    }

    TextMask Paint(std::string_view text) const
    {
        TextMask mask;
        mask.height = std::max(request.height, 1);
        const QString string =
            QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        const int width = QFontMetrics(font).horizontalAdvance(string);
        if (width <= 0 || std::int64_t{width} * mask.height > kMaxMaskPixels)
            return mask;

        QImage image(width, mask.height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return mask;
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            painter.setPen(QColor(0, 0, 0));
            painter.drawText(0, ascent, string);
        }

        mask.width = width;
        mask.bits.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(mask.height));
        for (int row = 0; row < mask.height; ++row) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
            std::uint8_t* bits = mask.bits.data() + static_cast<std::size_t>(row) * width;
            for (int column = 0; column < width; ++column)
                bits[column] = qAlpha(line[column]) >= 128 ? 1 : 0;
        }
        return mask;
    }
};

QtTextRasterizer::QtTextRasterizer(std::string arialStandIn)
    : m_arialStandIn(std::move(arialStandIn))
{}

QtTextRasterizer::~QtTextRasterizer() = default;

QtTextRasterizer::FontEntry& QtTextRasterizer::FindFont(const FontSpec& font)
{
    // A paint uses two or three fonts, so a short list beats a hash of the whole font description.
    for (const auto& entry : m_fonts) {
        if (entry->request == font)
            return *entry;
    }
    m_fonts.push_back(std::make_unique<FontEntry>(font, m_arialStandIn));
    return *m_fonts.back();
}

const TextMask& QtTextRasterizer::Render(const FontSpec& font, std::string_view text)
{
    FontEntry& entry = FindFont(font);
    if (const auto found = entry.masks.find(text); found != entry.masks.end())
        return found->second;

    TextMask mask = entry.Paint(text);
    if (mask.width == 0) {
        m_empty = std::move(mask);
        return m_empty;
    }
    if (m_maskCount >= kMaxCachedMasks) {
        for (const auto& each : m_fonts)
            each->masks.clear();
        m_maskCount = 0;
    }
    ++m_maskCount;
    return entry.masks.emplace(std::string(text), std::move(mask)).first->second;
}

bool QtTextRasterizer::HasFamily(const std::string& family)
{
    return QFontDatabase::hasFamily(QString::fromStdString(family));
}

std::string QtTextRasterizer::ResolvedFamily(const FontSpec& font)
{
    // Qt names the foundry too ("Nimbus Sans Narrow [urw]") when it knows the family from more
    // than one; the family is the part before it.
    QString family = QFontInfo(FindFont(font).font).family();
    if (const qsizetype foundry = family.indexOf(QLatin1String(" [")); foundry > 0)
        family.truncate(foundry);
    return family.toStdString();
}

int QtTextRasterizer::PixelSize(const FontSpec& font) { return FindFont(font).font.pixelSize(); }

int QtTextRasterizer::Ascent(const FontSpec& font) { return FindFont(font).ascent; }
