#pragma once
// The data file reader: a text file of number pairs, after any header lines, becomes two
// parallel arrays of floats.
//
// The file is read in lines of at most 199 characters (a longer line comes as several; see
// data/LineReader.h). Lines before the first data line are passed over; the first data line
// is the first made only of "+-.0123456789 eE,\t\n" (an empty line is one). The block of data
// lines goes on while a line begins with one of "+-.0123456789 ". Each line of it is one point:
// its first number is x and its second is y. The first data line decides for the whole block
// how the two are separated: by a tab (tabs become commas), by a comma, or by white space.
// A number that a line does not supply keeps the previous point's value; on the first data
// line that value is 0. A NUL byte is a character like any other that belongs to none of
// these sets, so a line holding one is never a first data line and the numbers of a line end
// before it. A last line without its newline is read only when the file, looked at after the
// read, still ends there (data/LineReader.h). Reading is the same in every locale. A
// byte-order mark at the start is no part of the text, and a UTF-16 file reads as the same
// text saved as UTF-8 (data/TextSource.h).

#include <string>

// Reads up to maxPoints points of the file at path into xValues[0..n) and yValues[0..n) after
// passing over skipLines lines, and returns n. Returns 0, touching neither array, when the
// file cannot be opened or holds no data line, and when maxPoints is not positive. Elements
// from n onward are never touched. Only a plain file is read: a FIFO, a socket, a device or a
// directory gives 0 at once, without waiting.
int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints);

// A read that also tells how much it left: `stored` is what ReadDataFile returns, and
// `inFile` what it would return with no cap. They differ only when the read stopped at
// maxPoints; the rest of the block is then cut into lines as for reading and counted by the
// block's rule, without a number being parsed, so it costs a pass of newline counting.
// `widestLine` is the most fields that a line read into a point had, counted no further than
// the later of the two fields read (DataReadOptions below): a read of fields 1 and 2 counts 2
// for a line that gave both, and less than that field says that no line reached it.
struct DataFileRead {
    int stored = 0;
    long long inFile = 0;
    int widestLine = 0;
};
DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints);

// Which fields of a data line are x and y, counted from 1. A line is read as numbers one after
// another, with the separator the first data line decides, the way its first two are read; x
// and y are then the fields named here (they may be the same one, in either order). A field
// that a line does not reach keeps the previous point's value, as a missing second number
// does. The header rule and the block rule are the same whichever fields are read, and fields
// 1 and 2 are the read above exactly. A field below 1 is never reached.
struct DataReadOptions {
    int xColumn = 1;
    int yColumn = 2;
    bool DefaultColumns() const { return xColumn == 1 && yColumn == 2; }
};
int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints,
                 const DataReadOptions& options);
DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints, const DataReadOptions& options);

// What to tell the user when no line read reached a field asked for, given the read's
// widestLine: one short line such as "no line has field 100 (the most is 2)", naming each field
// that no line reached; an empty text when a line reached both.
std::string ColumnsNotReachedNote(const DataReadOptions& options, int widestLine);

// Why ReadDataFile cannot open path, in a few words for the user ("No such file or
// directory", "Is a directory", "not a regular file" ...), or an empty text when it can.
std::string DataFileOpenProblem(const char* path);

// Replaces every tab of a NUL-terminated line by a comma, in place.
void TabsToCommas(char* line);
