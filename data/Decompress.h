#pragma once
// Data files that were compressed to save room: gzip, xz, zstd and bzip2, told apart by their
// first bytes (the formats' magic numbers) whatever the file is called, and decompressed with
// the formats' own libraries.
//
// A compressed file holds one or more whole streams one after the other (gzip members, zstd
// frames, xz streams, bzip2 streams), as `cat a.gz b.gz > c.gz` makes, and its text is theirs
// one after the other, as the formats' own tools give it. A file is damaged when its data does
// not decode, when it ends inside a stream, or when something other than another stream comes
// after one: zero bytes aside, which tape and block tools pad with, and which gzip and bzip2
// pass over too.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

enum class Compression { None, Gzip, Xz, Zstd, Bzip2 };

// The most bytes CompressionOfStart looks at.
constexpr std::size_t kCompressionMagicBytes = 10;

// The compression whose magic number starts [start, start + size): None for any other start, and
// for one too short to tell (a compressed file is longer than its magic number).
Compression CompressionOfStart(const unsigned char* start, std::size_t size);

// Whether [start, start + size), fewer bytes than the longest magic number, may still become one
// as more bytes come: then the bytes alone cannot tell. With `only`, of that format's alone.
bool MayBecomeCompressionStart(const unsigned char* start, std::size_t size,
                               Compression only = Compression::None);

// The format's name as its tool is called: "gzip", "xz", "zstd", "bzip2".
const char* CompressionName(Compression compression);

// Decodes one format, as its bytes come: any number of bytes in, any room out, so that a
// caller may feed it what a pipe has brought so far.
class CDecompressor {
public:
    // A decoder for compression, which must not be None.
    static std::unique_ptr<CDecompressor> Make(Compression compression);
    virtual ~CDecompressor() = default;

    struct Step {
        std::size_t taken = 0;  // bytes of the input used
        std::size_t given = 0;  // bytes of text put out
    };
    // Decodes from in[0..inSize) into out[0..room). inputEnds says that no byte follows the
    // input's: the data must then end with a whole stream. Taking less than all of the input
    // and giving less than the room only once the data has ended or is damaged, or when the
    // last bytes given are the start of something that more input is needed to tell.
    Step Run(const unsigned char* in, std::size_t inSize, unsigned char* out, std::size_t room,
             bool inputEnds);

    // Every stream has ended with the input: the text is whole.
    bool Finished() const { return m_state == State::Finished; }
    // Why the data cannot be decoded, "gzip data is damaged: ..." ; empty while it can.
    const std::string& Problem() const { return m_problem; }

protected:
    explicit CDecompressor(Compression compression) : m_compression(compression) {}

    // The format's decoder, inside one stream: decodes what it can, and says when that stream
    // has ended (the next byte is the one after it) or what is wrong with it.
    enum class Decoded { Going, StreamEnded, Damaged };
    virtual Decoded Decode(const unsigned char*& in, std::size_t& inSize, unsigned char*& out,
                           std::size_t& room, bool inputEnds, std::string& why) = 0;
    // Makes the decoder ready for a stream that follows the one that ended.
    virtual bool Restart() = 0;

private:
    enum class State { InStream, BetweenStreams, Finished, Damaged };
    // Between two streams: zeros are passed over; the next stream must start with the magic.
    void LookBetweenStreams(const unsigned char*& in, std::size_t& inSize, bool inputEnds);
    void Damage(const std::string& why);

    Compression m_compression;
    State m_state = State::InStream;
    std::string m_problem;
};

// The text of compressed data read from an input a block at a time.
class CDecompressingReader {
public:
    // Up to `size` bytes of the compressed data into out, fewer only at its end (or when it
    // cannot be read on): 0 is the end.
    using Input = std::function<std::size_t(void* out, std::size_t size)>;

    // The data starts with prefix[0..prefixSize), bytes the caller has read already, and goes on
    // with what input gives.
    CDecompressingReader(Compression compression, Input input, const unsigned char* prefix,
                         std::size_t prefixSize);

    // Up to `size` bytes of text, fewer only at its end; 0 at the end or once the data is found
    // damaged (Problem).
    std::size_t Read(void* out, std::size_t size);

    bool Finished() const { return m_decoder->Finished(); }
    const std::string& Problem() const { return m_decoder->Problem(); }

private:
    std::unique_ptr<CDecompressor> m_decoder;
    Input m_input;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_inputEnded = false;
};
