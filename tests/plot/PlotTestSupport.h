#pragma once
// Shared by the plot engine's tests: a plot view that counts its data exchanges, and a
// fixture that opens it as a modeless, headless window with the graph window's client size
// (a template of its own, 481 x 298 dialog units in 8-point "MS Sans Serif": 722 x 484).

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/DialogTemplate.h"
#include "platform/Resources.h"
#include "plot/PlotView.h"

inline constexpr UINT kPlotTemplateId = 500;
inline constexpr int kClientWidth = 722;
inline constexpr int kClientHeight = 484;
inline constexpr int kPlotWidth = kClientWidth - kPlotLeft - kPlotRightMargin;
inline constexpr int kPlotHeight = kClientHeight - kPlotTop - kPlotBottomMargin;

class CountingPlotView : public CPlotView {
public:
    CountingPlotView() : CPlotView(kPlotTemplateId, nullptr) {}
    void DoDataExchange(CDataExchange*) override { ++m_exchanges; }
    int m_exchanges = 0;
};

// The plot view as a window. Its client surface starts in the face colour, so that what a
// pass draws and what it leaves alone can both be told apart.
class PlotSurfaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const DialogTemplate plot = {kPlotTemplateId,
                                            "Plot",
                                            481,
                                            298,
                                            8,
                                            "MS Sans Serif",
                                            WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                            {}};
        static const DialogTemplate* const dialogs[] = {&plot};
        static const ResourceTable table = {dialogs, {}, {}, nullptr};
        s_previousTable = AfxGetResourceTable();
        AfxSetResourceTable(&table);
    }
    static void TearDownTestSuite() { AfxSetResourceTable(s_previousTable); }

    void SetUp() override
    {
        ASSERT_TRUE(m_view.Create(kPlotTemplateId));
        ASSERT_EQ(m_view.ClientFramebuffer().Width(), kClientWidth);
        ASSERT_EQ(m_view.ClientFramebuffer().Height(), kClientHeight);
        ResetPlotArea(kPlotHeight);
    }
    void TearDown() override { m_view.DestroyWindow(); }

    // Face colour everywhere, and a plot area of the client width and the given height.
    void ResetPlotArea(int plotHeight)
    {
        m_view.ClientFramebuffer().FillRect(CRect(0, 0, kClientWidth, kClientHeight),
                                            CWnd::kFaceColour);
        m_view.m_width = kPlotWidth;
        m_view.m_height = plotHeight;
    }

    COLORREF Pixel(int px, int py) const { return m_view.ClientFramebuffer().GetPixel(px, py); }

    void SetOptions(const char* options)
    {
        std::snprintf(m_view.m_options, kOptionsSize, "%s", options);
    }

    void Paint()
    {
        m_view.m_needsPaint = 1;
        m_view.OnPaint();
    }

    inline static const ResourceTable* s_previousTable = nullptr;
    CountingPlotView m_view;
};
