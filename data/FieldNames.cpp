// The names of a file's fields from its header line (DataReadReport::fieldNames): the line a
// spreadsheet or a logger writes above its numbers, "time,voltage" or gnuplot's "# x y", for the
// window to name its curves and axes by.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"
#include "data/DataFileRules.h"

namespace datafile {

namespace {

bool IsNameBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsNameBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsNameBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The header's text without the comment character that hides it from the reading, and the
// blanks around it.
std::string_view HeaderText(std::string_view header, char comment)
{
    header = TrimBlanks(header);
    if (!header.empty() &&
        (header.front() == '#' || (comment != '\0' && header.front() == comment)))
        header = TrimBlanks(header.substr(1));
    return header;
}

std::string NameOf(std::string_view part)
{
    part = TrimBlanks(part);
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
        part = part.substr(1, part.size() - 2);
    return std::string(part.substr(0, kLongestFieldName));
}

// The parts of the text between the separators; with blanks, between runs of them.
std::vector<std::string> SplitNames(std::string_view text, Separator separator)
{
    std::vector<std::string> names;
    if (separator == Separator::Whitespace) {
        while (!text.empty()) {
            const auto end = std::find_if(text.begin(), text.end(), IsNameBlank);
            names.push_back(NameOf(text.substr(0, static_cast<std::size_t>(end - text.begin()))));
            text.remove_prefix(static_cast<std::size_t>(end - text.begin()));
            text = TrimBlanks(text);
        }
        return names;
    }
    const char cut = separator == Separator::Tab ? '\t' : ',';
    for (;;) {
        const std::size_t at = text.find(cut);
        names.push_back(NameOf(text.substr(0, at)));
        if (at == std::string_view::npos)
            return names;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::vector<std::string> FieldNamesOf(std::string_view header, std::string_view firstDataLine,
                                      const DataReadOptions& settled)
{
    if (header.size() > kLongestHeaderLine)
        return {};
    const std::string_view text = HeaderText(header, settled.comment);
    if (text.empty())
        return {};
    std::vector<std::string> names = SplitNames(text, ChooseSeparator(firstDataLine));
    // One more field than names is as much a mismatch as any other count.
    const int most = static_cast<int>(names.size()) + 1;
    if (CountFields(firstDataLine, settled, most) != static_cast<int>(names.size()))
        return {};
    return names;
}

void CHeaderLine::Offer(std::string_view line)
{
    if (IsBlank(line))
        return;
    m_tooLong = line.size() > kLongestHeaderLine;
    m_line.assign(line.data(), m_tooLong ? 0 : line.size());
}

std::vector<std::string> CHeaderLine::Names(std::string_view firstDataLine,
                                            const DataReadOptions& settled) const
{
    if (m_tooLong || m_line.empty())
        return {};
    return FieldNamesOf(m_line, firstDataLine, settled);
}

}  // namespace datafile

std::string FieldName(const DataReadReport& report, int field)
{
    if (field < 1 || static_cast<std::size_t>(field) > report.fieldNames.size())
        return {};
    return report.fieldNames[static_cast<std::size_t>(field) - 1];
}
