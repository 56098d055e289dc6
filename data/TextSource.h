#pragma once
// The text of a data file, the bytes its lines are cut from.
//
// Most data files are 8-bit text, and their bytes are the text as they stand. Some editors
// put a byte-order mark at the start, which is no part of the text:
// - a UTF-8 mark (EF BB BF) at the very start of the file is dropped; anywhere else it stays;
// - a file that starts with a UTF-16 mark (FF FE little-endian, FE FF big-endian) is decoded,
//   and every character comes out as its UTF-8 bytes. The file then reads exactly as the same
//   characters saved as UTF-8 do: ASCII is one byte each, CR LF stays CR LF, lines end at the
//   same newlines, and any other character becomes bytes of 0x80 and above, which
//   belong to no number or separator (a header line holding one is passed over, a block line
//   starting with one ends the block).
// A surrogate without its partner, and an odd last byte of a UTF-16 file, each read as U+FFFD
// (the replacement character), so that damage is never taken for a digit or a newline.
//
// A file compressed with gzip, xz, zstd or bzip2 (data/Decompress.h), whatever its name, is
// read as the bytes it holds, and those are then read as above: a mark is looked for at the
// start of what it holds.
//
// A file whose first 64 KB (of what it holds, when compressed) hold a NUL byte is no text: a
// picture, a recording of 16-bit samples, a program. Its text is empty, and Problem() says
// "not a text data file". A UTF-16 file, whose characters are half zero bytes, is text; one
// without its mark is not told from such a recording, and is no text either.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "data/Decompress.h"

class CDecompressingReader;
class CReadAhead;

// Whether the plain file open on descriptor is, looked at now, `bytes` long. A read that met
// the end after that many bytes then met the file's real end, and not the moment a writer was
// in the middle of a line or the file was being cut: its last line, should it lack a newline,
// is the file's own. The file is the one the descriptor was opened on, whatever its name now
// names, so it is the same file (device and inode) as the one read.
bool FileEndsAt(int descriptor, std::uint64_t bytes);

// How far into a file a NUL byte makes it no text.
constexpr std::size_t kTextLookBytes = 64 * 1024;
// What Problem() says of a file that is no text.
inline constexpr char kNotTextProblem[] = "not a text data file";

// Whether bytes[0..size), the start of a file that is not UTF-16, hold a NUL byte within its
// first kTextLookBytes: the file is then no text. `offset` is where bytes lie in the file.
bool HoldsNulInTextLook(const char* bytes, std::size_t size, std::uint64_t offset = 0);

// What is wrong with the text of the plain file open on descriptor, read from its start (as
// CTextSource::Problem says it), or an empty text: its first 64 KB of text are looked at, and
// with wholeText a compressed file's whole text, for damage anywhere in it.
std::string TextProblem(int descriptor, bool wholeText);

// How a descriptor is read (CTextSource(int, const TextSourceOptions&)).
struct TextSourceOptions {
    // A pipe, a terminal or another device rather than a plain file: it has no size and cannot
    // be read twice, and its text ends where its writer stops, so that a last line without its
    // newline is its own. Each read waits for bytes at most a tenth of a second at a time, and
    // gives up once `cancel` is set.
    bool stream = false;
    // A compressed plain file is decompressed once to see that it is whole before any of its
    // text is handed out: its points go straight where the caller's data lies, which a read
    // that stops at the damage must not have touched. A reader that stores into memory of its
    // own (and drops it on damage) decompresses once. Never for a stream.
    bool wholeBeforeText = true;
    // A compressed text is decompressed on a thread of its own, ahead of the reading.
    bool decompressAhead = false;
    // When set, from any thread, the reading ends as at the end of the text (Cancelled()).
    const std::atomic<bool>* cancel = nullptr;
    // Called on the reading thread now and then, with how many bytes the descriptor has given.
    std::function<void(std::uint64_t)> progress;
};

class CTextSource {
public:
    enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

    // Reads from file, which stays the caller's to close.
    explicit CTextSource(std::FILE* file);
    // Reads from the descriptor of a plain file with read(2), which stays the caller's to
    // close, without a stream between: the first read goes straight into the caller's buffer
    // and the mark is looked for there, so that a small file costs two read calls (the second
    // says that the file ends).
    explicit CTextSource(int descriptor);
    // The same, read as `options` say: a stream, or a compressed file decompressed ahead.
    CTextSource(int descriptor, const TextSourceOptions& options);
    // Reads text that goes on from an earlier read of the same file, in the encoding that the
    // start of the file chose: no mark is looked for, since the file's start is not here, and
    // the bytes are what they are (no decompression, no look for a NUL).
    CTextSource(std::FILE* file, Encoding encoding);
    ~CTextSource();
    CTextSource(const CTextSource&) = delete;
    CTextSource& operator=(const CTextSource&) = delete;

    // What the first bytes of a file say of its encoding, and how many of them are the mark
    // (0 when there is none). `size` is how many bytes there are, up to 3 of them looked at.
    static Encoding EncodingOfStart(const unsigned char* start, std::size_t size,
                                    std::size_t& markLength);

    // Puts up to `room` bytes of text into out and returns how many. Returns 0 only at the end
    // of the file, or when it cannot be read on.
    std::size_t Read(char* out, std::size_t room);

    // After Read has given 0: whether the file still ends where the reading found its end
    // (FileEndsAt), which a read that could not read on never does. A stream with no
    // descriptor (text in memory) ends where its text does, and so do a stream of a pipe and
    // a compressed file that has ended whole.
    bool EndsWhereRead() const;

    // Why the text ended before the file did: "not a text data file", or what is wrong with a
    // compressed file ("gzip data is damaged: ..."); empty otherwise. A reader of a damaged
    // file may have been handed some of its text before the damage (never with
    // wholeBeforeText), which is no part of a whole text.
    const std::string& Problem() const { return m_problem; }
    // Whether the reading ended because it was cancelled.
    bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // How the file was compressed, once Read has been called.
    Compression FileCompression() const { return m_compression; }

    // Reads what is left of a compressed text, for its damage to be found (Problem); nothing
    // for any other.
    void ReadToEnd();

private:
    // Up to `size` bytes of the file as it is, fewer only at its end (or when it cannot be
    // read on, or the reading is cancelled).
    std::size_t ReadInput(void* out, std::size_t size);
    std::size_t ReadDescriptor(void* out, std::size_t size);
    std::size_t ReadStream(void* out, std::size_t size);
    // Up to `size` bytes of what the file holds: the bytes looked ahead at, then the file's
    // (decompressed when it is compressed).
    std::size_t ReadBytes(void* out, std::size_t size);
    std::size_t ReadHeld(void* out, std::size_t size);
    // The start of the file, into out[0..room): the compression, the mark and the look for a
    // NUL; returns how many bytes of text it put there (raw UTF-16 goes to m_raw instead).
    std::size_t StartText(char* out, std::size_t room);
    // Decompresses what starts with start[0..size), the bytes read so far.
    bool StartDecompressing(const unsigned char* start, std::size_t size);
    bool DecompressesWhole(const unsigned char* start, std::size_t size);
    bool Rewind();
    // Looks on for a NUL up to kTextLookBytes of the text, after the `have` bytes of text in
    // out, keeping what it reads for the text; false when the file is no text.
    bool LookAheadForNul(const char* have, std::size_t size, std::uint64_t offset);
    // The next UTF-16 code unit, kEnd at the end of the file, or kOddByte for a last byte
    // without its partner.
    long NextUnit();
    // Decodes the next character into m_pending; false at the end of the file.
    bool DecodeCharacter();
    void SetPendingUtf8(char32_t character);
    void NoteProgress();

    static constexpr long kEnd = -1;
    static constexpr long kOddByte = -2;
    static constexpr long kNoUnit = -3;

    std::FILE* m_file = nullptr;
    int m_descriptor = -1;
    TextSourceOptions m_options;
    bool m_descriptorAtEnd = false;  // a read of the descriptor brought nothing: the end
    bool m_readFailed = false;
    // Set on the thread that reads the descriptor, which is the one ahead when there is one.
    std::atomic<bool> m_cancelled{false};
    // The source is going: a thread ahead that waits for a stream gives up.
    std::atomic<bool> m_stopInput{false};
    std::atomic<std::uint64_t> m_descriptorBytes{0};  // how many bytes the descriptor has given
    std::uint64_t m_progressNoted = 0;
    bool m_detected = false;
    Encoding m_encoding = Encoding::Bytes;
    Compression m_compression = Compression::None;
    std::string m_problem;

    // Bytes read ahead of the text (to look for a NUL in the first of them) and not yet given.
    std::unique_ptr<char[]> m_held;
    std::size_t m_heldBegin = 0;
    std::size_t m_heldEnd = 0;

    // What a compressed file holds, decompressed here or on a thread ahead of the reading.
    std::unique_ptr<CDecompressingReader> m_decompressed;
    std::unique_ptr<CReadAhead> m_readAhead;
    bool m_aheadFinished = false;

    // Text decoded and not yet handed out.
    char m_pending[4] = {};
    std::size_t m_pendingBegin = 0;
    std::size_t m_pendingEnd = 0;

    // Raw bytes of a UTF-16 file, and a code unit read too far when a surrogate lacked its
    // partner.
    std::unique_ptr<unsigned char[]> m_raw;
    std::size_t m_rawBegin = 0;
    std::size_t m_rawEnd = 0;
    long m_heldUnit = kNoUnit;
};
