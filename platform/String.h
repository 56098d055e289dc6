#pragma once
// CString: an owned, NUL-terminated byte string.

#include <string>
#include <string_view>

#include "platform/Types.h"

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(std::string text) : m_text(std::move(text)) {}
    CString(std::string_view text) : m_text(text) {}

    operator const char*() const { return m_text.c_str(); }
    const char* GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // printf-style formatting in the C locale, whatever the user's locale is.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Loads a string from the application's string table; FALSE (and empty) when it has none.
    BOOL LoadString(UINT id);

    CString& operator=(const char* text)
    {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator+=(std::string_view text)
    {
        m_text += text;
        return *this;
    }
    bool operator==(const CString& other) const { return m_text == other.m_text; }
    bool operator==(const char* other) const { return m_text == (other ? other : ""); }

private:
    std::string m_text;
};
