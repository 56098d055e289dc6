// CString formatting and the string table.

#include "platform/String.h"

#include <cstdarg>
#include <cstdio>
#include <locale.h>

#include <utility>

#include "platform/Resources.h"

namespace {

// Numbers in the program's texts always use a decimal point, whatever the user's locale.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Switches this thread to the C locale for as long as it lives.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

}  // namespace

void CString::Format(const char* format, ...)
{
    const CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    va_list measureArgs;
    va_copy(measureArgs, args);
    const int length = std::vsnprintf(nullptr, 0, format, measureArgs);
    va_end(measureArgs);
    // Written aside first: an argument may be this very string's text.
    std::string text;
    if (length > 0) {
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    m_text = std::move(text);
}

BOOL CString::LoadString(UINT id)
{
    const char* text = FindStringResource(id);
    m_text = text ? text : "";
    return text ? TRUE : FALSE;
}
