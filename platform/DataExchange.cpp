// Data exchange between a window's members and its controls, and the text form of floats in
// edit boxes.

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/DataExchange.h"

namespace {

// Thrown by CDataExchange::Fail and caught by UpdateData alone, so it never crosses the
// backend's event loop.
struct DataExchangeFailure {};

bool IsBoxBlank(char c) { return c == ' ' || c == '\t'; }

// The float nearest a decimal number that from_chars has found to lie beyond the floats: the
// C library's reading in the C locale, which rounds a tiny number to zero (or to the nearest
// denormal) and a huge one to infinity.
float OutOfRangeValue(std::string_view number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(number);
    return strtof_l(text.c_str(), nullptr, cLocale);
}

}  // namespace

std::string FloatToBoxText(float value)
{
    // Six significant digits, as printf's "%g" writes them in the C locale: 0.65000004f shows
    // as "0.65" and 0.5945774f as "0.594577", and a 40-unit box holds every such text. Trailing
    // zeros and a trailing point go; the exponent form ("1e-07", "1.67772e+07") is taken when
    // the exponent is below -4 or 6 and over. to_chars does all that in every locale.
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, kBoxDigits);
    return error == std::errc() ? std::string(text, end) : std::string();
}

namespace {

// The text of a number box without the blanks around it and a plus sign a user may type,
// which from_chars does not take; nullopt for text that cannot be a number.
std::optional<std::string_view> BoxNumberText(const std::string& text)
{
    std::string_view rest = text;
    while (!rest.empty() && IsBoxBlank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && IsBoxBlank(rest.back()))
        rest.remove_suffix(1);
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && (rest.front() == '-' || rest.front() == '+'))
            return std::nullopt;
    }
    if (rest.empty())
        return std::nullopt;
    return rest;
}

}  // namespace

bool BoxTextToFloat(const std::string& text, float& value)
{
    const std::optional<std::string_view> rest = BoxNumberText(text);
    if (!rest)
        return false;
    float parsed = 0.0f;
    const char* const end = rest->data() + rest->size();
    const auto [stop, error] =
        std::from_chars(rest->data(), end, parsed, std::chars_format::general);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    // A number too small for a float is still a number: "1e-50" reads as 0, as a user expects.
    if (error == std::errc::result_out_of_range)
        parsed = OutOfRangeValue(*rest);
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string DoubleToBoxText(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc())
        return {};
    // Shortest as %g lays it out: to_chars without a precision takes whichever of the fixed
    // and exponent forms is shorter, which writes 1700000000 as "1.7e+09".
    std::string shortest(text, end);
    const std::size_t e = shortest.find('e');
    if (e == std::string::npos)
        return shortest;
    const int exponent = std::stoi(shortest.substr(e + 1));
    if (exponent < -4 || exponent >= 17)
        return shortest;
    const auto [fixedEnd, fixedError] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return fixedError == std::errc() ? std::string(text, fixedEnd) : shortest;
}

bool BoxTextToDouble(const std::string& text, double& value)
{
    const std::optional<std::string_view> rest = BoxNumberText(text);
    if (!rest)
        return false;
    double parsed = 0.0;
    const char* const end = rest->data() + rest->size();
    const auto [stop, error] =
        std::from_chars(rest->data(), end, parsed, std::chars_format::general);
    if (stop != end || error != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

void CDataExchange::Fail() { throw DataExchangeFailure{}; }

CWnd* CDataExchange::PrepareCtrl(int id)
{
    m_idLastControl = id;
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

// A window without a control of that id (no window yet, say) has nothing to exchange there.

void DDX_Text(CDataExchange* exchange, int id, float& value)
{
    DDX_TextAs(exchange, id, value, FloatToBoxText, BoxTextToFloat, kNotANumberMessage);
}

void DDX_Text(CDataExchange* exchange, int id, double& value)
{
    DDX_TextAs(exchange, id, value, DoubleToBoxText, BoxTextToDouble, kNotANumberMessage);
}

void DDX_Text(CDataExchange* exchange, int id, CString& value)
{
    CWnd* control = exchange->PrepareCtrl(id);
    if (!control)
        return;
    if (exchange->m_bSaveAndValidate)
        control->GetWindowText(value);
    else
        control->SetWindowText(value);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control)
{
    exchange->PrepareCtrl(id);
    if (!control.IsWindow() && exchange->m_pDlgWnd)
        exchange->m_pDlgWnd->AttachControlObject(id, control);
}
