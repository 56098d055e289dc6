#pragma once
// Where a pass's tick labels and axis offsets land: the fixture paints the axes of data
// spanning two ranges, recorded, and finds each label's pixels from what the pass drew: each
// text it recorded, inked by the real rasterizer's mask at the recorded place.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/PaintRecord.h"
#include "platform/TextRaster.h"
#include "tests/plot/PlotTestSupport.h"

struct DrawnLabel {
    std::string text;        // the pieces' texts, joined by blanks
    std::vector<CRect> ink;  // per piece: the bounds of its inked pixels (right, bottom exclusive)
    CRect clip;              // what the pass let the label ink
    bool below = false;      // under the plot area: an x label
};

inline bool Touch(const CRect& p, const CRect& q)
{
    return p.left <= q.right && q.left <= p.right && p.top <= q.bottom && q.top <= p.bottom;
}

class LabelPlacementTest : public PlotSurfaceTest {
protected:
    void Resize(int cx, int cy)
    {
        m_view.SetClientSize(cx, cy);
        ASSERT_EQ(m_view.ClientFramebuffer().Width(), cx);
        ASSERT_EQ(m_view.ClientFramebuffer().Height(), cy);
        m_view.m_width = cx - kPlotLeft - kPlotRightMargin;
        m_view.m_height = cy - m_view.m_top - kPlotBottomMargin;
    }

    // The axes of data spanning the two ranges, as the pass draws them, recorded.
    std::vector<DrawnLabel> PaintAxes(float x0, float x1, float y0, float y1)
    {
        m_xs = {x0, x1};
        m_ys = {y0, y1};
        m_view.m_xValues = m_xs.data();
        m_view.m_yValues = m_ys.data();
        m_view.m_count = 2;
        SetOptions("a");
        m_view.RecordNextPaint();
        Paint();
        return Labels();
    }

    // Each recorded text inked where it was drawn; "x10" and the exponent after it belong to
    // the text before them.
    std::vector<DrawnLabel> Labels() const
    {
        std::vector<DrawnLabel> labels;
        bool joinNext = false;
        for (const PaintRecord& record : m_view.RecordedPaint()) {
            if (record.kind != PaintRecord::Kind::Text)
                continue;
            const bool join = !labels.empty() && (record.text == "x10" || joinNext);
            joinNext = record.text == "x10";
            if (!join) {
                labels.emplace_back();
                labels.back().clip = record.clip;
                labels.back().below = record.rect.top >= m_view.m_top + m_view.m_height;
            }
            DrawnLabel& label = labels.back();
            label.text += (join ? " " : "") + record.text;
            label.ink.push_back(Ink(record));
        }
        return labels;
    }

    static CRect Ink(const PaintRecord& record)
    {
        const TextMask& mask = GetTextRasterizer()->Render(record.font, record.text);
        CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int row = 0; row < mask.height; ++row)
            for (int column = 0; column < mask.width; ++column)
                if (mask.bits[static_cast<std::size_t>(row * mask.width + column)]) {
                    ink.left = std::min<int>(ink.left, record.rect.left + column);
                    ink.right = std::max<int>(ink.right, record.rect.left + column + 1);
                    ink.top = std::min<int>(ink.top, record.rect.top + row);
                    ink.bottom = std::max<int>(ink.bottom, record.rect.top + row + 1);
                }
        return ink;
    }

    // Every piece inside the picture, and no piece of one label touching a piece of another.
    static void ExpectClearAndInside(const std::vector<DrawnLabel>& labels)
    {
        for (const DrawnLabel& label : labels) {
            for (const CRect& ink : label.ink) {
                EXPECT_TRUE(ink.left >= label.clip.left && ink.right <= label.clip.right &&
                            ink.top >= label.clip.top && ink.bottom <= label.clip.bottom)
                    << "\"" << label.text << "\" leaves the picture: inks " << ink.left << ".."
                    << ink.right << " x " << ink.top << ".." << ink.bottom;
            }
        }
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b)
                for (const CRect& p : labels[a].ink)
                    for (const CRect& q : labels[b].ink)
                        EXPECT_FALSE(Touch(p, q))
                            << "\"" << labels[a].text << "\" touches \"" << labels[b].text << "\"";
    }

    static int Count(const std::vector<DrawnLabel>& labels, bool below)
    {
        return static_cast<int>(std::count_if(labels.begin(), labels.end(), [below](const auto& l) {
            return l.below == below && l.text.rfind("x ", 0) != 0 && l.text.rfind("y ", 0) != 0;
        }));
    }

    std::vector<float> m_xs;
    std::vector<float> m_ys;
};
