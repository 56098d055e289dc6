/*
 * Tells gzip, zstd, xz and bzip2 data by its first bytes and decodes it piece by piece through
 * each format's library. CDecompressor::Run is the shared loop: a decoder's Decode takes it
 * through a stream, then LookBetweenStreams decides whether another stream of the same format
 * follows, the data is finished, or what follows is damage. CDecompressingReader sits on top: it
 * fetches blocks from the caller's input function and runs them through the decoder that Make
 * chose, until the caller's buffer is full or the data ends. Decoders keep their library state
 * between calls, so the bytes must arrive in order, each once, and the end of input must be said
 * for a cut-off file to be noticed.
 */
#include "data/Decompress.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

namespace {

// The words each tool uses for data that stops in the middle.
constexpr char kEndsTooSoon[] = "unexpected end of file";
constexpr char kOtherBytesAfter[] = "other bytes follow the compressed data";
constexpr char kNoMemory[] = "not enough memory to decode it";

// The largest zstd window, 2 GiB, as `zstd --long=31` makes them; beyond the library's default
// of 128 MiB, which would refuse such a file.
constexpr int kZstdLargestWindowLog = 31;

// What one call of zlib or bzip2 is given: their counts are 32-bit.
constexpr std::size_t kMostPerCall = UINT_MAX;

constexpr unsigned char kXzMagic[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};
constexpr unsigned char kZstdMagic[] = {0x28, 0xB5, 0x2F, 0xFD};
// After "BZh" and the block size digit: a block's magic, or the end of an empty stream.
constexpr unsigned char kBzip2Block[] = {0x31, 0x41, 0x59, 0x26, 0x53, 0x59};
constexpr unsigned char kBzip2End[] = {0x17, 0x72, 0x45, 0x38, 0x50, 0x90};

template <std::size_t N>
bool StartsWith(const unsigned char* start, std::size_t size, const unsigned char (&magic)[N])
{
    // The size is tested first, so memcmp never reads past a start shorter than the magic number.
    return size >= N && std::memcmp(start, magic, N) == 0;
}

// A zstd skippable frame, which a file may start with: 0x184D2A50 to 0x184D2A5F, little-endian.
bool IsZstdSkippable(const unsigned char* start, std::size_t size)
{
    // The mask lets the low four bits be anything: 0x184D2A53 lies in the file as 53 2A 4D 18, and
    // 0x53 & 0xF0 is 0x50.
    return size >= 4 && (start[0] & 0xF0) == 0x50 && start[1] == 0x2A && start[2] == 0x4D &&
           start[3] == 0x18;
}

bool IsBzip2(const unsigned char* start, std::size_t size)
{
    // Ten bytes are needed: "BZh", the digit, and six of block or end magic. Plain text that
    // merely begins with "BZh5" is therefore not taken for bzip2.
    if (size < 10 || start[0] != 'B' || start[1] != 'Z' || start[2] != 'h' || start[3] < '1' ||
        start[3] > '9')
        return false;
    return StartsWith(start + 4, size - 4, kBzip2Block) ||
           StartsWith(start + 4, size - 4, kBzip2End);
}

class GzipDecoder : public CDecompressor {
public:
    GzipDecoder() : CDecompressor(Compression::Gzip)
    {
        // 16 + the largest window: the gzip wrapper, and no other.
        m_ready = inflateInit2(&m_stream, 16 + MAX_WBITS) == Z_OK;
    }
    ~GzipDecoder() override
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }

private:
    Decoded Decode(const unsigned char*& in, std::size_t& inSize, unsigned char*& out,
                   std::size_t& room, bool inputEnds, std::string& why) override
    {
        // A constructor has no result to return, so a failed set-up is reported by the first
        // Decode instead. The other decoders do the same.
        if (!m_ready) {
            why = kNoMemory;
            return Decoded::Damaged;
        }
        // Decode moves `in` and `out` on and lowers inSize and room as it goes, through the
        // references. Going means that the caller must bring more input or more room; StreamEnded
        // leaves `in` just after this gzip member, where LookBetweenStreams takes over.
        for (;;) {
            // With 5 GiB of input, the first call is offered 4294967295 bytes and the loop offers
            // the rest later.
            const auto inCall = static_cast<uInt>(std::min(inSize, kMostPerCall));
            const auto outCall = static_cast<uInt>(std::min(room, kMostPerCall));
            m_stream.next_in = const_cast<Bytef*>(in);
            m_stream.avail_in = inCall;
            m_stream.next_out = out;
            m_stream.avail_out = outCall;
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            in += inCall - m_stream.avail_in;
            // avail_in now holds what was left over: of 100 bytes offered with 30 left, 70 were
            // taken. The output is counted the same way.
            inSize -= inCall - m_stream.avail_in;
            out += outCall - m_stream.avail_out;
            room -= outCall - m_stream.avail_out;
            if (result == Z_STREAM_END)
                return Decoded::StreamEnded;
            if (result == Z_OK) {
                // When the input has ended but room is left, the loop calls again, since inflate
                // may still hold output; it leaves by Z_STREAM_END, Z_BUF_ERROR or a full buffer.
                if (room == 0 || (inSize == 0 && !inputEnds))
                    return Decoded::Going;
                continue;
            }
            if (result == Z_BUF_ERROR) {
                // No progress: it waits for input, which never comes when the input has ended.
                if (inSize == 0 && room > 0 && inputEnds) {
                    why = kEndsTooSoon;
                    return Decoded::Damaged;
                }
                // Z_BUF_ERROR is not fatal in zlib: decoding goes on where it stood once there is
                // more input or room.
                return Decoded::Going;
            }
            why = result == Z_MEM_ERROR     ? kNoMemory
                  : m_stream.msg != nullptr ? m_stream.msg
                                            : "it cannot be decoded";
            return Decoded::Damaged;
        }
    }

    // Resets for the next member without allocating again, and keeps the window size and gzip
    // wrapper chosen in the constructor.
    bool Restart() override { return inflateReset(&m_stream) == Z_OK; }

    // Zeroed because inflateInit2 reads its allocator fields: null ones choose zlib's own
    // allocator.
    z_stream m_stream{};
    bool m_ready = false;
};

// The library goes from one frame to the next by itself, skippable frames included.
class ZstdDecoder : public CDecompressor {
public:
    ZstdDecoder() : CDecompressor(Compression::Zstd), m_context(ZSTD_createDCtx())
    {
        if (m_context != nullptr)
            ZSTD_DCtx_setParameter(m_context, ZSTD_d_windowLogMax, kZstdLargestWindowLog);
    }
    // ZSTD_freeDCtx accepts null, so a context that could not be made needs no test here.
    ~ZstdDecoder() override { ZSTD_freeDCtx(m_context); }

private:
    Decoded Decode(const unsigned char*& in, std::size_t& inSize, unsigned char*& out,
                   std::size_t& room, bool inputEnds, std::string& why) override
    {
        if (m_context == nullptr) {
            why = kNoMemory;
            return Decoded::Damaged;
        }
        // m_frameEnded outlives the call: if the last frame ends just as the room runs out, this
        // call returns Going, and the next, with no input left, must still know that the frame was
        // whole.
        for (;;) {
            // Called again without input after a frame, the decoder would begin another.
            if (inSize == 0 && inputEnds && m_frameEnded)
                return Decoded::StreamEnded;
            ZSTD_inBuffer input{in, inSize, 0};
            ZSTD_outBuffer output{out, room, 0};
            const std::size_t result = ZSTD_decompressStream(m_context, &output, &input);
            in += input.pos;
            inSize -= input.pos;
            out += output.pos;
            room -= output.pos;
            if (ZSTD_isError(result)) {
                why = ZSTD_getErrorName(result);
                return Decoded::Damaged;
            }
            // 0: a frame is whole, and all of it put out.
            m_frameEnded = result == 0;
            // Tested before the input, because with a full buffer the decoder may still hold
            // output, even when all input is taken.
            if (room == 0)
                return Decoded::Going;
            // With room left, the decoder has put out all it could of the input it had.
            if (inSize == 0) {
                if (!inputEnds)
                    return Decoded::Going;
                if (m_frameEnded)
                    return Decoded::StreamEnded;
                // Input over, frame not whole and nothing put out: no later call could get
                // further. If something did come out, the loop asks once more before judging.
                if (output.pos == 0) {
                    why = kEndsTooSoon;
                    return Decoded::Damaged;
                }
            }
        }
    }

    // Nothing to reset: Decode gives StreamEnded only once the input is over, so Run finds no
    // further stream to restart for.
    bool Restart() override { return true; }

    ZSTD_DCtx* m_context;
    bool m_frameEnded = false;
};

// The library goes from one stream to the next by itself, and over the padding between them.
class XzDecoder : public CDecompressor {
public:
    XzDecoder() : CDecompressor(Compression::Xz)
    {
        // UINT64_MAX sets no memory limit. With LZMA_CONCATENATED the library reports
        // LZMA_STREAM_END only after it has been given LZMA_FINISH, so Decode has to pass on
        // inputEnds.
        m_ready = lzma_stream_decoder(&m_stream, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK;
    }
    // lzma_end is valid on a stream that holds only LZMA_STREAM_INIT, so m_ready need not be
    // asked.
    ~XzDecoder() override { lzma_end(&m_stream); }

private:
    static const char* Why(lzma_ret result)
    {
        switch (result) {
        case LZMA_MEM_ERROR:
        case LZMA_MEMLIMIT_ERROR:
            return kNoMemory;
        case LZMA_FORMAT_ERROR:
            return "file format not recognized";
        case LZMA_OPTIONS_ERROR:
            return "unsupported options";
        // Decode passes this result here only when the input has ended and room is left, so it can
        // only mean data cut short.
        case LZMA_BUF_ERROR:
            return kEndsTooSoon;
        default:
            return "compressed data is corrupt";
        }
    }

    Decoded Decode(const unsigned char*& in, std::size_t& inSize, unsigned char*& out,
                   std::size_t& room, bool inputEnds, std::string& why) override
    {
        if (!m_ready) {
            why = kNoMemory;
            return Decoded::Damaged;
        }
        // The counts are not capped here, as liblzma's are 64-bit or size_t wide. After
        // LZMA_FINISH the library refuses input that grows, so a caller that sets inputEnds must
        // already hand in everything that is left.
        for (;;) {
            m_stream.next_in = in;
            m_stream.avail_in = inSize;
            m_stream.next_out = out;
            m_stream.avail_out = room;
            // Once the input has ended, every call finishes: all of it is in `in`.
            const lzma_ret result = lzma_code(&m_stream, inputEnds ? LZMA_FINISH : LZMA_RUN);
            in += inSize - m_stream.avail_in;
            inSize = m_stream.avail_in;
            out += room - m_stream.avail_out;
            room = m_stream.avail_out;
            if (result == LZMA_STREAM_END)
                return Decoded::StreamEnded;
            if (result == LZMA_OK) {
                if (room == 0 || (inSize == 0 && !inputEnds))
                    return Decoded::Going;
                continue;
            }
            // No progress is an error only when nothing more can come. With room 0 it is Going;
            // with the input ended, none left and 500 bytes of room, it is an unexpected end.
            if (result == LZMA_BUF_ERROR && !(inputEnds && inSize == 0 && room > 0))
                return Decoded::Going;
            why = Why(result);
            return Decoded::Damaged;
        }
    }

    bool Restart() override { return true; }

    lzma_stream m_stream = LZMA_STREAM_INIT;
    bool m_ready = false;
};

// libbz2 stops at the end of each stream and has no reset, so Restart tears the decoder down and
// sets it up again for the next one.
class Bzip2Decoder : public CDecompressor {
public:
    Bzip2Decoder() : CDecompressor(Compression::Bzip2) { Start(); }
    ~Bzip2Decoder() override { Stop(); }

private:
    void Start() { m_ready = BZ2_bzDecompressInit(&m_stream, 0, 0) == BZ_OK; }
    void Stop()
    {
        if (m_ready)
            BZ2_bzDecompressEnd(&m_stream);
        // Cleared so that a Stop after a failed Start, as in the destructor, does not end the
        // stream twice; the emptied bz_stream is what the next Start needs.
        m_ready = false;
        m_stream = bz_stream{};
    }

    Decoded Decode(const unsigned char*& in, std::size_t& inSize, unsigned char*& out,
                   std::size_t& room, bool inputEnds, std::string& why) override
    {
        if (!m_ready) {
            why = kNoMemory;
            return Decoded::Damaged;
        }
        for (;;) {
            const auto inCall = static_cast<unsigned>(std::min(inSize, kMostPerCall));
            const auto outCall = static_cast<unsigned>(std::min(room, kMostPerCall));
            m_stream.next_in = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
            m_stream.avail_in = inCall;
            m_stream.next_out = reinterpret_cast<char*>(out);
            m_stream.avail_out = outCall;
            const int result = BZ2_bzDecompress(&m_stream);
            const std::size_t taken = inCall - m_stream.avail_in;
            const std::size_t given = outCall - m_stream.avail_out;
            in += taken;
            inSize -= taken;
            out += given;
            room -= given;
            if (result == BZ_STREAM_END)
                return Decoded::StreamEnded;
            if (result != BZ_OK) {
                why = result == BZ_MEM_ERROR          ? kNoMemory
                      : result == BZ_DATA_ERROR_MAGIC ? "bad magic number"
                                                      : "data integrity (CRC) error in data";
                return Decoded::Damaged;
            }
            if (room == 0 || (inSize == 0 && !inputEnds))
                return Decoded::Going;
            // libbz2 answers BZ_OK even when it could do nothing, where zlib has Z_BUF_ERROR, so a
            // cut-off stream shows only as a call that took and gave nothing with no input left.
            // Without this test the loop would never end.
            if (inSize == 0 && taken == 0 && given == 0) {
                why = kEndsTooSoon;
                return Decoded::Damaged;
            }
        }
    }

    bool Restart() override
    {
        Stop();
        Start();
        return m_ready;
    }

    bz_stream m_stream{};
    bool m_ready = false;
};

}  // namespace

// A start too short for its format's test gives None, though more bytes could change that: bzip2
// needs ten, gzip two. MayBecomeCompressionStart answers for such short starts.
Compression CompressionOfStart(const unsigned char* start, std::size_t size)
{
    if (size >= 2 && start[0] == 0x1F && start[1] == 0x8B)
        return Compression::Gzip;
    if (StartsWith(start, size, kXzMagic))
        return Compression::Xz;
    if (StartsWith(start, size, kZstdMagic) || IsZstdSkippable(start, size))
        return Compression::Zstd;
    if (IsBzip2(start, size))
        return Compression::Bzip2;
    return Compression::None;
}

namespace {

// Whether start[0..size) agrees with `magic` as far as either goes.
template <std::size_t N>
bool AgreesWith(const unsigned char* start, std::size_t size, const unsigned char (&magic)[N])
{
    // Compares only the bytes present: FD 37 agrees with the xz magic, FD 38 does not, and a size
    // of 0 agrees with anything.
    return std::memcmp(start, magic, std::min(size, N)) == 0;
}

// Needs at least one byte, as the zstd case reads start[0] without asking;
// MayBecomeCompressionStart has answered for an empty start before it calls this.
bool MayBecome(Compression compression, const unsigned char* start, std::size_t size)
{
    static constexpr unsigned char kGzipMagic[] = {0x1F, 0x8B};
    static constexpr unsigned char kBzip2Magic[] = {'B', 'Z', 'h'};
    switch (compression) {
    case Compression::Gzip:
        return AgreesWith(start, size, kGzipMagic);
    case Compression::Xz:
        return AgreesWith(start, size, kXzMagic);
    case Compression::Zstd:
        // A frame, or a skippable one (its first byte 0x50 to 0x5F).
        return AgreesWith(start, size, kZstdMagic) ||
               ((start[0] & 0xF0) == 0x50 && (size < 2 || start[1] == 0x2A) &&
                (size < 3 || start[2] == 0x4D));
    case Compression::Bzip2:
        if (!AgreesWith(start, size, kBzip2Magic))
            return false;
        // The digit has not arrived yet. From four bytes on it must be 1 to 9, and whatever
        // follows must agree with one of the two six-byte magics.
        if (size < 4)
            return true;
        return start[3] >= '1' && start[3] <= '9' &&
               (AgreesWith(start + 4, size - 4, kBzip2Block) ||
                AgreesWith(start + 4, size - 4, kBzip2End));
    case Compression::None:
        break;
    }
    return false;
}

}  // namespace

bool MayBecomeCompressionStart(const unsigned char* start, std::size_t size, Compression only)
{
    if (size == 0)
        return true;
    // With this many bytes there is nothing to wait for: CompressionOfStart can decide, so "may
    // become" is no longer the question.
    if (size >= kCompressionMagicBytes)
        return false;
    if (only != Compression::None)
        return MayBecome(only, start, size);
    for (const Compression compression :
         {Compression::Gzip, Compression::Xz, Compression::Zstd, Compression::Bzip2}) {
        if (MayBecome(compression, start, size))
            return true;
    }
    return false;
}

const char* CompressionName(Compression compression)
{
    switch (compression) {
    case Compression::Gzip:
        return "gzip";
    case Compression::Xz:
        return "xz";
    case Compression::Zstd:
        return "zstd";
    case Compression::Bzip2:
        return "bzip2";
    case Compression::None:
        break;
    }
    return "plain";
}

// Gives null for Compression::None. CDecompressingReader uses the result without a test, so it
// must be made with one of the four formats.
std::unique_ptr<CDecompressor> CDecompressor::Make(Compression compression)
{
    switch (compression) {
    case Compression::Gzip:
        return std::make_unique<GzipDecoder>();
    case Compression::Xz:
        return std::make_unique<XzDecoder>();
    case Compression::Zstd:
        return std::make_unique<ZstdDecoder>();
    case Compression::Bzip2:
        return std::make_unique<Bzip2Decoder>();
    case Compression::None:
        break;
    }
    return nullptr;
}

// Ends the decoding for good: Run's loop does not enter the Damaged state, and the text set here
// stops CDecompressingReader::Read. An example is "gzip data is damaged: unexpected end of file".
void CDecompressor::Damage(const std::string& why)
{
    m_state = State::Damaged;
    m_problem = std::string(CompressionName(m_compression)) + " data is damaged: " + why;
}

void CDecompressor::LookBetweenStreams(const unsigned char*& in, std::size_t& inSize,
                                       bool inputEnds)
{
    // Zero bytes after a stream are passed over as padding; none of the formats' magic numbers
    // begins with a zero, so no stream's start is lost.
    while (inSize > 0 && *in == 0) {
        ++in;
        --inSize;
    }
    if (inSize == 0) {
        if (inputEnds)
            m_state = State::Finished;
        return;
    }
    // Only the same format may follow: xz data after a gzip stream is damage. `in` stays at the
    // magic number, since the decoder reads it itself.
    if (CompressionOfStart(in, inSize) == m_compression) {
        m_state = State::InStream;
        return;
    }
    // Too few bytes yet to tell another stream's magic number from other bytes.
    if (!inputEnds && MayBecomeCompressionStart(in, inSize, m_compression))
        return;
    Damage(kOtherBytesAfter);
}

// Returns how much input was taken and output given. Input not taken must be handed in again at
// the front of the next call. What was decoded before damage was met still counts as given.
CDecompressor::Step CDecompressor::Run(const unsigned char* in, std::size_t inSize,
                                       unsigned char* out, std::size_t room, bool inputEnds)
{
    const unsigned char* const inStart = in;
    unsigned char* const outStart = out;
    while (m_state == State::InStream || m_state == State::BetweenStreams) {
        if (m_state == State::InStream) {
            std::string why;
            const Decoded decoded = Decode(in, inSize, out, room, inputEnds, why);
            if (decoded == Decoded::Going)
                break;
            if (decoded == Decoded::Damaged) {
                Damage(why);
                break;
            }
            m_state = State::BetweenStreams;
            continue;
        }
        LookBetweenStreams(in, inSize, inputEnds);
        // Still between streams means that more input is needed to decide, so looping again on the
        // same bytes would never end.
        if (m_state == State::BetweenStreams)
            break;
        // The decoder is still at the end of its last stream, so it must be restarted before the
        // loop calls Decode on the new one.
        if (m_state == State::InStream && !Restart())
            Damage(kNoMemory);
    }
    return {static_cast<std::size_t>(in - inStart), static_cast<std::size_t>(out - outStart)};
}

namespace {

// Enough for several of the formats' own blocks of input at once.
constexpr std::size_t kInputBlock = 256 * 1024;

}  // namespace

// The prefix is decoded before anything that `input` gives. The buffer grows to hold a prefix
// larger than a block: one of 300 KiB gets a buffer of 300 KiB, while later reads still ask for at
// most 256 KiB.
CDecompressingReader::CDecompressingReader(Compression compression, Input input,
                                           const unsigned char* prefix, std::size_t prefixSize)
    : m_decoder(CDecompressor::Make(compression)), m_input(std::move(input)),
      m_buffer(std::make_unique_for_overwrite<unsigned char[]>(std::max(kInputBlock, prefixSize)))
{
    // memcpy must not be given a null pointer even for 0 bytes, so an empty prefix may be null.
    if (prefixSize > 0)
        std::memcpy(m_buffer.get(), prefix, prefixSize);
    m_end = prefixSize;
}

// Gives fewer than `size` bytes only when the data is finished or damaged, so a short count alone
// does not tell which; Problem does.
std::size_t CDecompressingReader::Read(void* out, std::size_t size)
{
    auto* const bytes = static_cast<unsigned char*>(out);
    std::size_t given = 0;
    while (given < size && !m_decoder->Finished() && m_decoder->Problem().empty()) {
        // Refills only an emptied buffer, because the new block overwrites it from the start. A
        // read of 0 bytes is taken as the end of the input, after which m_input is not called
        // again.
        if (m_begin == m_end && !m_inputEnded) {
            m_begin = m_end = 0;
            const std::size_t got = m_input(m_buffer.get(), kInputBlock);
            m_end = got;
            m_inputEnded = got == 0;
        }
        // Also called with no input once the input has ended: only then can the decoder give out
        // what it still holds, and tell a whole file from a cut one.
        const CDecompressor::Step step = m_decoder->Run(m_buffer.get() + m_begin, m_end - m_begin,
                                                        bytes + given, size - given, m_inputEnded);
        m_begin += step.taken;
        given += step.given;
        if (step.taken == 0 && step.given == 0 && !m_inputEnded && m_begin < m_end) {
            // A few bytes between two streams, too few to tell: the next block goes after them.
            const std::size_t left = m_end - m_begin;
            // The kept bytes and their new place may overlap, hence memmove. If a block ends in
            // the "BZ" of a next stream, those 2 bytes go to the front, up to 262142 more are read
            // behind them, and the next Run sees the start whole.
            std::memmove(m_buffer.get(), m_buffer.get() + m_begin, left);
            m_begin = 0;
            const std::size_t got = m_input(m_buffer.get() + left, kInputBlock - left);
            m_end = left + got;
            // If nothing follows the few bytes, the next Run is told that the input has ended, and
            // LookBetweenStreams judges them as they are instead of waiting.
            m_inputEnded = got == 0;
        }
    }
    return given;
}
