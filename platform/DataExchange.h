#pragma once
// Data exchange between a window's members and its controls: the DDX_ functions a window's
// DoDataExchange calls when CWnd::UpdateData runs it, and the text form of floats in edit
// boxes.

#include <string>
#include <utility>

#include "platform/Window.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {}
    // Reports nothing itself: stops the exchange (UpdateData then returns FALSE). The caller
    // has shown its message and focused the control before.
    [[noreturn]] void Fail();
    // Called by each DDX_ function before it touches a control.
    CWnd* PrepareCtrl(int id);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
};

// Float boxes show at most six significant digits (FloatToBoxText). A box whose text is still
// the one written gives back exactly the float it was written from; any other text is read.
// Reading takes the whole text (blanks around it allowed) and refuses anything else, and any
// value that is not a finite float, with a message; that box gets the focus and the exchange
// stops there.
void DDX_Text(CDataExchange* exchange, int id, float& value);
// The same for a double, in the shortest text that reads back to it (DoubleToBoxText): for
// values that need every digit a double holds to be told apart.
void DDX_Text(CDataExchange* exchange, int id, double& value);
void DDX_Text(CDataExchange* exchange, int id, CString& value);
// A number box's exchange in a text form of the caller's: toText(value) writes the box,
// fromText(text, value) reads it (false for text it cannot take, which gets `refusal`), and a
// box whose text is still the one written gives back the value written, as DDX_Text does.
template <typename Number, typename ToText, typename FromText>
void DDX_TextAs(CDataExchange* exchange, int id, Number& value, ToText toText, FromText fromText,
                const char* refusal)
{
    CWnd* control = exchange->PrepareCtrl(id);
    if (!control)
        return;
    auto& shownFloats = exchange->m_pDlgWnd->m_shownFloats;
    if (!exchange->m_bSaveAndValidate) {
        std::string text = toText(value);
        control->SetWindowText(text.c_str());
        shownFloats[id] = {std::move(text), value};
        return;
    }
    CString text;
    control->GetWindowText(text);
    // A box that still shows what we wrote gives back the number we wrote, not the number its
    // digits read as: Replot with untouched boxes must not move the ranges.
    if (const auto shown = shownFloats.find(id);
        shown != shownFloats.end() && shown->second.text == text.str()) {
        value = static_cast<Number>(shown->second.value);
        return;
    }
    if (fromText(text.str(), value))
        return;
    // The message first: closing it gives the focus back to the window, then to the box.
    exchange->m_pDlgWnd->MessageBox(refusal, nullptr, MB_ICONWARNING | MB_OK);
    control->SetFocus();
    exchange->Fail();
}
// Attaches the control object to the dialog's control the first time.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

// The message a float box shows for text it cannot take.
inline constexpr const char* kNotANumberMessage = "Please enter a number.";

// Text forms of floats used by DDX_Text (exposed so that tests can use the same rule).
// At most kBoxDigits significant digits, as printf's "%.6g" in the C locale.
inline constexpr int kBoxDigits = 6;
std::string FloatToBoxText(float value);
// False for anything but a whole finite float (blanks around it allowed).
bool BoxTextToFloat(const std::string& text, float& value);
// The shortest text that reads back to the same double, as printf's "%g" lays it out (the
// exponent form below 1e-4 and from 1e17 on).
std::string DoubleToBoxText(double value);
// False for anything but a whole finite double (blanks around it allowed).
bool BoxTextToDouble(const std::string& text, double& value);
