#pragma once
// The text of a data file, the bytes its lines are cut from.
//
// Most data files are 8-bit text, and their bytes are the text as they stand. Some editors
// put a byte-order mark at the start, which is no part of the text:
// - a UTF-8 mark (EF BB BF) at the very start of the file is dropped; anywhere else it stays;
// - a file that starts with a UTF-16 mark (FF FE little-endian, FE FF big-endian) is decoded,
//   and every character comes out as its UTF-8 bytes. The file then reads exactly as the same
//   characters saved as UTF-8 do: ASCII is one byte each, CR LF stays CR LF, lines are cut
//   after the same 199 bytes, and any other character becomes bytes of 0x80 and above, which
//   belong to no number or separator (a header line holding one is passed over, a block line
//   starting with one ends the block).
// A surrogate without its partner, and an odd last byte of a UTF-16 file, each read as U+FFFD
// (the replacement character), so that damage is never taken for a digit or a newline.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Whether the plain file open on descriptor is, looked at now, `bytes` long. A read that met
// the end after that many bytes then met the file's real end, and not the moment a writer was
// in the middle of a line or the file was being cut: its last line, should it lack a newline,
// is the file's own. The file is the one the descriptor was opened on, whatever its name now
// names, so it is the same file (device and inode) as the one read.
bool FileEndsAt(int descriptor, std::uint64_t bytes);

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
    // Reads text that goes on from an earlier read of the same file, in the encoding that the
    // start of the file chose: no mark is looked for, since the file's start is not here.
    CTextSource(std::FILE* file, Encoding encoding);

    // What the first bytes of a file say of its encoding, and how many of them are the mark
    // (0 when there is none). `size` is how many bytes there are, up to 3 of them looked at.
    static Encoding EncodingOfStart(const unsigned char* start, std::size_t size,
                                    std::size_t& markLength);

    // Puts up to `room` bytes of text into out and returns how many. Returns 0 only at the end
    // of the file, or when it cannot be read on.
    std::size_t Read(char* out, std::size_t room);

    // After Read has given 0: whether the file still ends where the reading found its end
    // (FileEndsAt), which a read that could not read on never does. A stream with no
    // descriptor (text in memory) ends where its text does.
    bool EndsWhereRead() const;

private:
    // Up to `size` raw bytes of the file, fewer only at its end (or when it cannot be read on).
    std::size_t ReadRaw(void* out, std::size_t size);
    // Looks at the first bytes of the file for a byte-order mark.
    void DetectEncoding();
    // The first read of a descriptor, into out, with the mark looked for in what it brought.
    std::size_t ReadFirstInPlace(char* out, std::size_t room);
    // The next UTF-16 code unit, kEnd at the end of the file, or kOddByte for a last byte
    // without its partner.
    long NextUnit();
    // Decodes the next character into m_pending; false at the end of the file.
    bool DecodeCharacter();
    void SetPendingUtf8(char32_t character);

    static constexpr long kEnd = -1;
    static constexpr long kOddByte = -2;
    static constexpr long kNoUnit = -3;

    std::FILE* m_file = nullptr;
    int m_descriptor = -1;
    bool m_descriptorAtEnd = false;  // a read of the descriptor brought nothing: the end
    bool m_readFailed = false;
    std::uint64_t m_descriptorBytes = 0;  // how many bytes the descriptor has given
    bool m_detected = false;
    Encoding m_encoding = Encoding::Bytes;

    // Text decoded (or bytes read while looking for a mark) and not yet handed out.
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
