// Data exchange: the text form of floats in boxes, and UpdateData over a window's controls.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Dialog.h"
#include "tests/platform/FakeWindowHost.h"
#include "tests/support/TestInput.h"

namespace {

// Checks the conversions between floating-point members and box text, then the exchange UpdateData
// runs over a dialog's controls. The first tests feed tables of value and text straight to the
// converters. The later ones put a fake window with one host per control id under a dialog, fill
// the boxes with UpdateData(FALSE) or read them with UpdateData(TRUE), and look at hosts and
// members. Floats are compared by bit pattern where the sign of zero or the last bit matters,
// because == takes 0.0f and -0.0f for equal.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Six significant digits as printf's "%g": trailing zeros go, and the exponent form comes in
// below 1e-4 and from 1e6 on, after rounding.
TEST(BoxTextTest, FloatsShowAtMostSixSignificantDigits)
{
    struct Row {
        float value;
        const char* text;
    };
    // Rounding comes before the choice of form: 999999 has six digits and stays plain, while
    // 999999.5 rounds to 1000000 and turns into 1e+06.
    const Row rows[] = {
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {std::nextafter(0.65f, 1.0f), "0.65"},  // 0.65000004 at its shortest
        {0.5945774f, "0.594577"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {1e-7f, "1e-07"},
        {123456.7f, "123457"},
        {999999.0f, "999999"},
        {999999.5f, "1e+06"},
        {16777217.0f, "1.67772e+07"},
        {3.4e38f, "3.4e+38"},
        {FLT_MAX, "3.40282e+38"},
        {std::numeric_limits<float>::denorm_min(), "1.4013e-45"},
        {-0.0f, "-0"},
        {0.0f, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FloatToBoxText(row.value), row.text);
    }
}

// The text of a double must read back to the same double. Under the six-digit rule for floats
// 1700000000 would show as 1.7e+09 and 1700000060 could not be told from it.
TEST(BoxTextTest, DoublesShowEveryDigitTheyNeed)
{
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {1700000000.0, "1700000000"},
        {1700000060.0, "1700000060"},
        {19580309.0, "19580309"},
        {1e12 + 0.2, "1000000000000.2"},
        {59000.0001, "59000.0001"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e39, "1e+39"},
        {-2.5, "-2.5"},
        {0.0, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DoubleToBoxText(row.value), row.text);
        double back = 0.0;
        ASSERT_TRUE(BoxTextToDouble(row.text, back));
        EXPECT_EQ(back, row.value);
    }
    // One variable goes through all the refused texts, so a write by even one of them shows in the
    // check after the loop.
    double value = 7.0;
    for (const char* bad : {"", "  ", "1e999", "nan", "inf", "12x", "+-1", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BoxTextToDouble(bad, value));
    }
    EXPECT_EQ(value, 7.0);
    ASSERT_TRUE(BoxTextToDouble(" +1e12 ", value));
    EXPECT_EQ(value, 1e12);
}

TEST(BoxTextTest, ReadingTakesTheWholeTextAndOnlyFiniteFloats)
{
    struct Row {
        const char* text;
        bool accepted;
        float value;
    };
    // The limits differ at the two ends: 3.5e38 is above FLT_MAX and refused, while 1e-50 is below
    // the smallest float and accepted as a zero that keeps its sign. Spaces and tabs around the
    // number are skipped, a newline is not.
    const Row rows[] = {
        {" \t1.5 \t", true, 1.5f},
        {"+2", true, 2.0f},
        {"-0", true, -0.0f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"1E3", true, 1000.0f},
        {"0.1", true, 0.1f},
        {"3.4028235e38", true, FLT_MAX},
        {"1e-45", true, std::numeric_limits<float>::denorm_min()},
        // Too small for a float: rounded to zero, as the C library reads it.
        {"1e-50", true, 0.0f},
        {"-1e-50", true, -0.0f},
        {"  1e-999 ", true, 0.0f},
        {"", false, 0},
        {"  ", false, 0},
        {"1.5x", false, 0},
        {"1.5 2", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"nan", false, 0},
        {"1e999", false, 0},
        {"-1e999", false, 0},
        {"3.5e38", false, 0},
        {"1,5", false, 0},
        {"+-1", false, 0},
        {"++1", false, 0},
        {"+", false, 0},
        {"1e", false, 0},
        {"\n1", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        float value = 42.0f;
        EXPECT_EQ(BoxTextToFloat(row.text, value), row.accepted);
        // Bits, because == would let 0 pass for the -0 that "-0" and "-1e-50" must give.
        EXPECT_EQ(Bits(value), Bits(row.accepted ? row.value : 42.0f))
            << "a refused text leaves the value as it was";
    }
}

constexpr int IDC_FIRST = 1200;
constexpr int IDC_SECOND = 1201;
constexpr int IDC_NOTE = 1202;
constexpr int IDC_BUTTON = 1203;

class CRangeDialog : public CDialog {
public:
    // The same lines serve both directions, which the exchange object carries. Their order is the
    // order of the exchange: the bad-box test needs IDC_FIRST before IDC_SECOND and IDC_NOTE after
    // it.
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Control(exchange, IDC_BUTTON, m_button);
        DDX_Text(exchange, IDC_FIRST, m_first);
        DDX_Text(exchange, IDC_SECOND, m_second);
        DDX_Text(exchange, IDC_NOTE, m_note);
    }

    CButton m_button;
    float m_first = 0.1f;
    float m_second = -0.0f;
    CString m_note = "note";
};

class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog.InstallFakeWindow({IDC_FIRST, IDC_SECOND, IDC_NOTE, IDC_BUTTON});
    }
    void TearDown() override { testinput::ClearAnswers(); }

    // The host belongs to the installed window and goes with it, so fetch it again after
    // DestroyWindow and a new InstallFakeWindow. An id that was not installed makes at() throw.
    FakeWindowHost& Box(int id) { return m_dialog.FakeControl(id); }

    WithFakeWindow<CRangeDialog> m_dialog;
};

TEST_F(DataExchangeTest, WritesEveryBoxAndReadsThemBack)
{
    ASSERT_TRUE(m_dialog.UpdateData(FALSE));
    EXPECT_EQ(Box(IDC_FIRST).text, "0.1");
    EXPECT_EQ(Box(IDC_SECOND).text, "-0");
    EXPECT_EQ(Box(IDC_NOTE).text, "note");

    Box(IDC_FIRST).text = " 2.5 ";
    Box(IDC_SECOND).text = "-1e-07";
    Box(IDC_NOTE).text = "x = 1";
    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(m_dialog.m_first, 2.5f);
    EXPECT_EQ(m_dialog.m_second, -1e-7f);
    EXPECT_EQ(m_dialog.m_note, "x = 1");
}

TEST_F(DataExchangeTest, ABoxLeftAsWrittenGivesBackItsExactFloat)
{
    // The float next above 0.65f. Six digits show it as 0.65, and parsing that text alone would
    // give 0.65f, one bit lower.
    const float exact = std::nextafter(0.65f, 1.0f);
    m_dialog.m_first = exact;
    m_dialog.m_second = 0.5945774f;
    ASSERT_TRUE(m_dialog.UpdateData(FALSE));
    ASSERT_EQ(Box(IDC_FIRST).text, "0.65");
    ASSERT_EQ(Box(IDC_SECOND).text, "0.594577");

    // Untouched, both give back their floats, again and again; a changed text is read.
    m_dialog.m_first = m_dialog.m_second = 0.0f;
    // The members were just zeroed, so the exact floats must come from what was kept when the
    // boxes were written. The second call shows that reading does not use that up.
    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(Bits(m_dialog.m_first), Bits(exact));
    EXPECT_EQ(Bits(m_dialog.m_second), Bits(0.5945774f));
    // The same number as the text shown, but spelled with one more zero. The box no longer holds
    // what was written, so 0.594577 is parsed and the kept 0.5945774 is dropped.
    Box(IDC_SECOND).text = "0.5945770";
    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(Bits(m_dialog.m_first), Bits(exact));
    EXPECT_EQ(Bits(m_dialog.m_second), Bits(0.594577f));

    // The latest write counts: the box now stands for 0.65 itself.
    m_dialog.m_first = 0.65f;
    ASSERT_TRUE(m_dialog.UpdateData(FALSE));
    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(Bits(m_dialog.m_first), Bits(0.65f));

    // A new window knows nothing of what the old one showed.
    m_dialog.m_first = exact;
    ASSERT_TRUE(m_dialog.UpdateData(FALSE));
    m_dialog.DestroyWindow();
    m_dialog.InstallFakeWindow({IDC_FIRST, IDC_SECOND, IDC_NOTE, IDC_BUTTON});
    // The very text the old window showed for the other float. Were the kept value to outlive its
    // window, this would read as `exact`.
    Box(IDC_FIRST).text = "0.65";
    // A fresh host starts with empty text, which is refused as a number and would stop the
    // exchange here.
    Box(IDC_SECOND).text = "1";
    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(Bits(m_dialog.m_first), Bits(0.65f));
}

TEST_F(DataExchangeTest, ABadBoxIsReportedFocusedAndStopsTheExchange)
{
    Box(IDC_FIRST).text = "7";
    Box(IDC_SECOND).text = "1,5";
    Box(IDC_NOTE).text = "changed";
    std::string shownText;
    // Registered before the exchange, because the message box is answered while UpdateData is
    // still running.
    testinput::WhenModalShown([&](testinput::ModalWindow& box) {
        EXPECT_EQ(box.GetKind(), testinput::ModalWindow::Kind::MessageBox);
        shownText = box.Text();
        box.PressButton("OK");
    });

    EXPECT_FALSE(m_dialog.UpdateData(TRUE));
    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_EQ(shownText, kNotANumberMessage);
    EXPECT_EQ(m_dialog.m_first, 7.0f) << "boxes before the bad one are taken";
    EXPECT_EQ(Bits(m_dialog.m_second), Bits(-0.0f));
    EXPECT_EQ(m_dialog.m_note, "note") << "boxes after the bad one are not read";
    EXPECT_EQ(Box(IDC_SECOND).focusRequests, 1);
    EXPECT_EQ(Box(IDC_FIRST).focusRequests, 0);
}

TEST_F(DataExchangeTest, AttachedControlObjectStandsForItsControl)
{
    m_dialog.UpdateData(FALSE);
    ASSERT_EQ(m_dialog.m_button.GetSafeHwnd(), &Box(IDC_BUTTON));
    EXPECT_EQ(m_dialog.GetDlgItem(IDC_BUTTON), &m_dialog.m_button);
    EXPECT_EQ(m_dialog.m_button.GetParent(), &m_dialog);
    // Set through the member and read back by id: both reach the same host.
    m_dialog.m_button.SetCheck(1);
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(IDC_BUTTON), 1);

    m_dialog.DestroyWindow();
    EXPECT_EQ(m_dialog.m_button.GetSafeHwnd(), nullptr) << "no pointer into the gone window";
    // The check was 1, but it lived in the host; without one the button reports 0.
    EXPECT_EQ(m_dialog.m_button.GetCheck(), 0);

    // A new window attaches it again.
    m_dialog.InstallFakeWindow({IDC_FIRST, IDC_SECOND, IDC_NOTE, IDC_BUTTON});
    m_dialog.UpdateData(FALSE);
    EXPECT_EQ(m_dialog.m_button.GetSafeHwnd(), &Box(IDC_BUTTON));
}

TEST(DataExchangeLifetimeTest, ControlObjectGoingFirstIsForgotten)
{
    WithFakeWindow<CDialog> dialog;
    dialog.InstallFakeWindow({IDC_BUTTON});
    {
        // The inner scope ends the button's life before the dialog's, the reverse of a member
        // control, so the dialog has to drop its pointer when the button goes.
        CButton button;
        CDataExchange exchange(&dialog, FALSE);
        DDX_Control(&exchange, IDC_BUTTON, button);
        EXPECT_EQ(dialog.GetDlgItem(IDC_BUTTON), &button);
    }
    // The sanitizer catches any touch of the gone button here.
    EXPECT_NE(dialog.GetDlgItem(IDC_BUTTON), nullptr);
    EXPECT_TRUE(dialog.DestroyWindow());
}

TEST(DataExchangeLifetimeTest, WithoutAWindowThereIsNothingToExchange)
{
    // A plain dialog with no fake window installed: UpdateData succeeds and leaves the members at
    // their defaults.
    CRangeDialog dialog;
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_first, 0.1f);
    EXPECT_FALSE(dialog.m_button.IsWindow());
}

}  // namespace
