#pragma once
// The reader's rules for one line and for opening a file (data/DataFile.h tells them in
// words), for the readers of data/ that cut the same text in other ways: each line is still
// judged here, so that the readers cannot drift apart.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "data/DataFile.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"

namespace datafile {

// Whether the line may be the first data line: made only of what numbers and their separators
// are made of (an empty line is one).
bool IsFirstDataLine(std::string_view line);

// Whether the line goes on the block of data lines: it starts like a number or with a space.
bool ContinuesBlock(std::string_view line);

enum class Separator { Whitespace, Comma, Tab };

// What the first data line decides for the whole block.
Separator ChooseSeparator(std::string_view firstDataLine);

// How the block's lines are read with that separator (numberscan::ScanPair).
numberscan::PairForm FormOf(Separator separator);

// Opens path for reading when it names a plain file, and only then; otherwise says why in
// `problem` and returns nullptr.
std::FILE* OpenPlainFile(const char* path, std::string& problem);

// The same, without a stream: the descriptor of the plain file (still marked not to wait,
// which a plain file ignores), and its size when opened; -1 with `problem` said otherwise.
int OpenPlainDescriptor(const char* path, std::string& problem, std::size_t& size);

// The lines left in the block after `counted` points, cut as for reading and judged by their
// first character alone, added to `counted`: a block may hold more lines than an int counts.
long long CountRestOfBlock(CLineReader& reader, long long counted);

// The reading in its plain form, for the tests and the fuzzer to hold ReadDataFile and
// ReadAndCountDataFile to: the file through a stdio stream, every line through
// CLineReader::ReadLine, and for the first two fields numberscan::ScanPairReference, a character
// at a time. countRest is as for ReadAndCountDataFile.
DataFileRead ReadLineByLine(const char* path, int skipLines, float* xValues, float* yValues,
                            int maxPoints, bool countRest, const DataReadOptions& options);

}  // namespace datafile
