// The command line: our options and Qt's in one QCommandLineParser, the usage text made from
// the same table, and the version line from the version block.

#include "platform/qt/QtCommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <utility>

#include "platform/DataExchange.h"
#include "platform/Resources.h"
#include "platform/qt/ByteEscape.h"

namespace {

struct OptionRow {
    QStringList names;      // one letter: -h; longer: --help (one dash works for those too)
    const char* valueName;  // null for a switch
    const char* description;
};

// Our options, in the order the usage lists them.
const OptionRow kOptions[] = {
    {{"h", "help"}, nullptr, "Show this help and end."},
    {{"v", "V", "version"}, nullptr, "Show the version and end."},
    // The graph window's start state.
    {{"logx"}, nullptr, "Start with log x checked."},
    {{"logy"}, nullptr, "Start with log y checked."},
    {{"origin"}, nullptr, "Start with Include Origin checked."},
    {{"dots"}, nullptr, "Start with Dots checked."},
    {{"xrange"}, "MIN:MAX", "Start with x from MIN to MAX, as if typed into the boxes."},
    {{"yrange"}, "MIN:MAX", "Start with y from MIN to MAX, as if typed into the boxes."},
    // What is read of a data file, at the start, with Data, from a drop and for export.
    {{"max-points"}, "N", "Read at most N points of a file (default 10000; 0 for all)."},
    {{"columns"},
     "X,Y[,Y...]",
     "Take field X of a data line as x and each Y as a curve's y (1-100; default 1,2)."},
    {{"skip"}, "N", "Pass over the first N lines of a file before its header and data."},
    {{"comment"}, "CHAR", "Pass over lines that begin with CHAR (after blanks), anywhere."},
    {{"gaps"}, nullptr, "Leave a gap at a missing value instead of repeating the one before."},
    {{"time-format"}, "FMT", "Read x as dates and times written so (%d/%m/%Y %H:%M, %Y%m%d)."},
    {{"epoch"}, nullptr, "Read x as seconds since 1970, on a time axis."},
    {{"all-blocks"}, nullptr, "Read every block of data lines, each its own sweep."},
    {{"follow"}, nullptr, "Follow the data file as it grows (the menu's Follow File)."},
    // Export.
    {{"o", "export"}, "PATH", "Write the graph to PATH (.png or .svg) and end; no window."},
    {{"size"}, "WxH", "The picture's size with --export (W 200-16384, H 150-16384)."},
    // Preferences, for this run, over the ones kept.
    {{"clip"}, nullptr, "Clip the curve, dots and markers to the frame."},
    {{"keep-open"}, nullptr, "Enter in a range box replots; Escape leaves the window open."},
    {{"precise-readout"}, nullptr, "Give the readout the digits that tell pixels apart."},
    {{"light"}, nullptr, "Draw the plot light for print: white, with dark lines and text."},
    {{"dot-size"}, "N", "Draw dots and markers N pixels across (1-3; default 1)."},
    {{"log-values"}, nullptr, "Label log axes with values; a log click keeps the data in view."},
    {{"axis-names"}, nullptr, "Name the axes from the data file's header line."},
    {{"remember"}, nullptr, "Remember the file, window size and view for a start without FILE."},
    {{"no-preferences"}, nullptr, "Ignore the kept preferences (the options given still apply)."},
};

// Qt's own options, which the application object takes out of argv later; they are known
// here only so that they are not refused, and the usage does not list them one by one.
const OptionRow kQtOptions[] = {
    {{"platform"}, "name", nullptr},
    {{"platformpluginpath"}, "path", nullptr},
    {{"platformtheme"}, "name", nullptr},
    {{"plugin"}, "name", nullptr},
    {{"display"}, "display", nullptr},
    {{"geometry"}, "geometry", nullptr},
    {{"qwindowgeometry"}, "geometry", nullptr},
    {{"qwindowicon"}, "icon", nullptr},
    {{"qwindowtitle"}, "title", nullptr},
    {{"session"}, "session", nullptr},
    {{"style"}, "style", nullptr},
    {{"stylesheet"}, "file", nullptr},
    {{"reverse"}, nullptr, nullptr},
    {{"widgetcount"}, nullptr, nullptr},
    {{"nograb"}, nullptr, nullptr},
    {{"dograb"}, nullptr, nullptr},
    {{"sync"}, nullptr, nullptr},
};

constexpr char kSynopsis[] = "Usage: trazel [OPTIONS] [FILE]\n"
                             "Shows the x-y data of FILE as a graph; without FILE, the data of\n"
                             "vexolin.dat in the working folder.\n";
constexpr char kQtOptionsNote[] =
    "Qt's own options, such as -platform NAME, -display DISPLAY, -style STYLE and\n"
    "-qwindowgeometry GEOMETRY, are passed on to Qt.\n";

QCommandLineOption ToOption(const OptionRow& row)
{
    QCommandLineOption option(row.names);
    if (row.valueName)
        option.setValueName(QString::fromUtf8(row.valueName));
    return option;
}

void AddOptions(QCommandLineParser& parser)
{
    for (const OptionRow& row : kOptions)
        parser.addOption(ToOption(row));
    for (const OptionRow& row : kQtOptions)
        parser.addOption(ToOption(row));
}

std::string Spelling(const OptionRow& row)
{
    std::string text;
    for (const QString& name : row.names) {
        if (!text.empty())
            text += ", ";
        text += (name.size() == 1 ? "-" : "--") + name.toStdString();
    }
    if (row.valueName)
        text += std::string(" ") + row.valueName;
    return text;
}

// An argument's bytes as they were given: a file name goes to the system, and a message
// shows what was typed, whether or not it is UTF-8 (see ByteEscape.h).
std::string Bytes(const QString& argument) { return EncodeEscapedBytes(argument); }

// A number the range boxes take, or what an x box of a time axis takes: an ISO date, with a
// time after a T or a blank, fractions and an offset (the window reads it through).
bool IsRangeEnd(const std::string& text)
{
    float number = 0.0f;
    if (BoxTextToFloat(text, number))
        return true;
    static const QRegularExpression kTime(
        QStringLiteral("^\\s*[+-]?\\d{4,}-\\d{2}-\\d{2}([Tt ]\\d{2}:\\d{2}(:\\d{2}([.,]\\d+)?)?"
                       "(Z|[+-]\\d{2}(:?\\d{2})?)?)?\\s*$"));
    return kTime.match(QString::fromStdString(text)).hasMatch();
}

// A range option's value, MIN:MAX, each a number the range boxes take or a date and time;
// false, with the reason.
bool StoreRange(const QCommandLineParser& parser, const char* name,
                std::optional<CommandLineOptions::TypedRange>& range, std::string& error)
{
    const QString option = QString::fromUtf8(name);
    if (!parser.isSet(option))
        return true;
    const std::string value = Bytes(parser.value(option));
    const std::string given = std::string("--") + name + " '" + value + "'";
    // No number the boxes take holds a colon, so one colon parts the two; a date and time has
    // colons of its own, and then the colon that leaves a box's text on each side parts them.
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) {
        error = given + ": expected MIN:MAX";
        return false;
    }
    CommandLineOptions::TypedRange typed{value.substr(0, colon), value.substr(colon + 1)};
    if (value.find(':', colon + 1) == std::string::npos) {
        for (const std::string* end : {&typed.min, &typed.max}) {
            if (!IsRangeEnd(*end)) {
                error = given + ": '" + *end + "' is not a finite number";
                return false;
            }
        }
    } else {
        bool parted = false;
        for (std::size_t at = colon; at != std::string::npos && !parted;
             at = value.find(':', at + 1)) {
            typed = {value.substr(0, at), value.substr(at + 1)};
            parted = IsRangeEnd(typed.min) && IsRangeEnd(typed.max);
        }
        if (!parted) {
            error = given + ": expected MIN:MAX";
            return false;
        }
    }
    range = std::move(typed);
    return true;
}

// The largest point count and field number the options take.
constexpr long long kMostPoints = 2147483647;
constexpr int kMostColumn = 100;

// A whole number of decimal digits alone, no sign, up to `most`; false for anything else.
bool ParseCount(const QString& text, long long most, long long& number)
{
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,10}$"));
    if (!kDigits.match(text).hasMatch())
        return false;
    bool ok = false;
    number = text.toLongLong(&ok);
    return ok && number <= most;
}

bool StoreReadOptions(const QCommandLineParser& parser, CommandLineOptions& options,
                      std::string& error)
{
    if (parser.isSet(QStringLiteral("max-points"))) {
        const QString value = parser.value(QStringLiteral("max-points"));
        long long number = 0;
        if (!ParseCount(value, kMostPoints, number)) {
            error = "bad --max-points '" + Bytes(value) +
                    "': a whole number from 0 (all) to 2147483647";
            return false;
        }
        options.maxPoints = static_cast<int>(number);
    }
    if (parser.isSet(QStringLiteral("columns"))) {
        const QString value = parser.value(QStringLiteral("columns"));
        const QStringList parts = value.split(QLatin1Char(','));
        std::vector<int> fields;
        for (const QString& part : parts) {
            long long field = 0;
            if (!ParseCount(part, kMostColumn, field) || field < 1)
                break;
            fields.push_back(static_cast<int>(field));
        }
        if (parts.size() < 2 || fields.size() != static_cast<std::size_t>(parts.size())) {
            error = "bad --columns '" + Bytes(value) + "': X,Y[,Y...], each from 1 to 100";
            return false;
        }
        // The plot's limit on curves is the program's to tell; a list of more than it takes
        // is never cut here.
        options.xColumn = fields[0];
        options.yColumn = fields[1];
        options.moreYColumns.assign(fields.begin() + 2, fields.end());
    }
    if (parser.isSet(QStringLiteral("skip"))) {
        const QString value = parser.value(QStringLiteral("skip"));
        long long lines = 0;
        if (!ParseCount(value, kMostPoints, lines)) {
            error = "bad --skip '" + Bytes(value) + "': a whole number of lines from 0";
            return false;
        }
        options.skipLines = static_cast<int>(lines);
    }
    if (parser.isSet(QStringLiteral("comment"))) {
        const QString value = parser.value(QStringLiteral("comment"));
        // One printable character that is no part of a number or a separator.
        const bool one = value.size() == 1 && value[0].unicode() > 0x20 &&
                         value[0].unicode() < 0x7f &&
                         !QStringLiteral("+-.0123456789eE,").contains(value[0]);
        if (!one) {
            error = "bad --comment '" + Bytes(value) +
                    "': one printable character that is no digit, sign, point, e or comma";
            return false;
        }
        options.comment = static_cast<char>(value[0].unicode());
    }
    if (parser.isSet(QStringLiteral("time-format")))
        options.timeFormat = Bytes(parser.value(QStringLiteral("time-format")));
    options.epoch = parser.isSet(QStringLiteral("epoch"));
    if (options.timeFormat && options.epoch) {
        error = "--time-format and --epoch are two readings of x: give one";
        return false;
    }
    options.gaps = parser.isSet(QStringLiteral("gaps"));
    options.allBlocks = parser.isSet(QStringLiteral("all-blocks"));
    return true;
}

// Export sizes: from the smallest plot that still shows its labels to what Qt paints.
constexpr int kMinExportWidth = 200;
constexpr int kMinExportHeight = 150;
constexpr int kMaxExportSide = 16384;

bool StoreExportOptions(const QCommandLineParser& parser, CommandLineOptions& options,
                        std::string& error)
{
    if (parser.isSet(QStringLiteral("export")))
        options.exportPath = Bytes(parser.value(QStringLiteral("export")));
    if (options.exportPath && options.follow) {
        // A picture is written once; there is nothing to follow.
        error = "--follow is for the window, not for --export";
        return false;
    }
    if (!parser.isSet(QStringLiteral("size")))
        return true;
    const QString size = parser.value(QStringLiteral("size"));
    if (!options.exportPath) {
        error = "--size is for --export";
        return false;
    }
    static const QRegularExpression kSize(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = kSize.match(size);
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < kMinExportWidth || width > kMaxExportSide || height < kMinExportHeight ||
        height > kMaxExportSide) {
        error =
            "bad --size '" + Bytes(size) + "': WxH, W from 200 and H from 150, both up to 16384";
        return false;
    }
    options.exportWidth = width;
    options.exportHeight = height;
    return true;
}

bool StorePreferenceOptions(const QCommandLineParser& parser, CommandLineOptions& options,
                            std::string& error)
{
    options.clip = parser.isSet(QStringLiteral("clip"));
    options.keepOpen = parser.isSet(QStringLiteral("keep-open"));
    options.preciseReadout = parser.isSet(QStringLiteral("precise-readout"));
    options.light = parser.isSet(QStringLiteral("light"));
    options.logValues = parser.isSet(QStringLiteral("log-values"));
    options.axisNames = parser.isSet(QStringLiteral("axis-names"));
    options.remember = parser.isSet(QStringLiteral("remember"));
    options.noPreferences = parser.isSet(QStringLiteral("no-preferences"));
    if (!parser.isSet(QStringLiteral("dot-size")))
        return true;
    const QString value = parser.value(QStringLiteral("dot-size"));
    long long size = 0;
    if (!ParseCount(value, 3, size) || size < 1) {
        error = "bad --dot-size '" + Bytes(value) + "': 1, 2 or 3 pixels";
        return false;
    }
    options.dotSize = static_cast<int>(size);
    return true;
}

// The options given, into the plain struct; false, with the reason, for a value that is wrong.
bool StoreOptions(const QCommandLineParser& parser, CommandLineOptions& options, std::string& error)
{
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        options.dataFile = Bytes(files.front());
    for (qsizetype i = 1; i < files.size(); ++i)
        options.moreFiles.push_back(Bytes(files[i]));

    // The graph window's start state.
    options.logX = parser.isSet(QStringLiteral("logx"));
    options.logY = parser.isSet(QStringLiteral("logy"));
    options.includeOrigin = parser.isSet(QStringLiteral("origin"));
    options.dots = parser.isSet(QStringLiteral("dots"));
    options.follow = parser.isSet(QStringLiteral("follow"));
    return StoreRange(parser, "xrange", options.xRange, error) &&
           StoreRange(parser, "yrange", options.yRange, error) &&
           StoreReadOptions(parser, options, error) && StoreExportOptions(parser, options, error) &&
           StorePreferenceOptions(parser, options, error);
}

// The row of kOptions or kQtOptions that takes `name`, or null.
const OptionRow* FindRow(const QString& name)
{
    for (const std::span<const OptionRow> rows :
         {std::span<const OptionRow>(kOptions), std::span<const OptionRow>(kQtOptions)}) {
        for (const OptionRow& row : rows) {
            if (row.names.contains(name))
                return &row;
        }
    }
    return nullptr;
}

// The options the parser did not know, as they were typed ("--bogus", "-x", without a value
// given with "="), walked as the parser walks them: the argument after an option that takes
// a value is that value, and "--" ends the options.
QStringList TypedUnknownOptions(const QStringList& arguments)
{
    QStringList unknown;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
            continue;
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        const QString name = typed.mid(typed.startsWith(QStringLiteral("--")) ? 2 : 1);
        const OptionRow* row = FindRow(name);
        if (row == nullptr)
            unknown << typed;
        else if (row->valueName && typed.size() == argument.size())
            ++i;
    }
    return unknown;
}

// The parser's reason, with an unknown option named as the user typed it: Qt's own text
// drops the dashes, and "Unknown option 'x'" leaves the user guessing what x was.
std::string ParseError(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList typed = TypedUnknownOptions(arguments);
    // Should the walk ever read the arguments otherwise than the parser did, Qt's text stands.
    if (parser.unknownOptionNames().isEmpty() || typed.size() != parser.unknownOptionNames().size())
        return Bytes(parser.errorText());
    std::string list;
    for (const QString& option : typed)
        list += (list.empty() ? "'" : ", '") + Bytes(option) + "'";
    return (typed.size() == 1 ? "Unknown option " : "Unknown options ") + list + ".";
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeEscapingBytes(argv[i]);
    if (arguments.isEmpty())
        arguments << QStringLiteral("trazel");

    QCommandLineParser parser;
    // Qt's options are words behind one dash (-platform), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddOptions(parser);

    ParsedCommandLine result;
    if (!parser.parse(arguments)) {
        result.outcome = ParsedCommandLine::Outcome::Refuse;
        result.error = ParseError(parser, arguments);
    } else if (parser.isSet(QStringLiteral("help"))) {
        result.outcome = ParsedCommandLine::Outcome::ShowHelp;
    } else if (parser.isSet(QStringLiteral("version"))) {
        result.outcome = ParsedCommandLine::Outcome::ShowVersion;
    } else if (!StoreOptions(parser, result.options, result.error)) {
        result.outcome = ParsedCommandLine::Outcome::Refuse;
    }
    return result;
}

std::string CommandLineUsage()
{
    std::size_t width = 0;
    for (const OptionRow& row : kOptions)
        width = std::max(width, Spelling(row).size());
    std::string text = std::string(kSynopsis) + "\nOptions:\n";
    for (const OptionRow& row : kOptions) {
        const std::string spelling = Spelling(row);
        text += "  " + spelling + std::string(width - spelling.size() + 2, ' ') + row.description +
                "\n";
    }
    return text + "\n" + kQtOptionsNote;
}

std::string VersionLine()
{
    const ResourceTable* table = AfxGetResourceTable();
    const VersionInfo* version = table ? table->version : nullptr;
    if (version == nullptr || version->internalName == nullptr)
        return "trazel";
    const WORD* v = version->productVersion;
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%u.%u.%u.%u", unsigned{v[0]}, unsigned{v[1]},
                  unsigned{v[2]}, unsigned{v[3]});
    return std::string(version->internalName) + " " + numbers;
}
