/*
 * Each function turns a whole text into one compressed string in memory: it makes a buffer for the
 * worst case, compresses in a single call, and cuts the result to the bytes written. A library
 * error it checks for becomes a std::runtime_error. The table at the end pairs each function with
 * its Compression value and name, so that one loop can go through the formats.
 */
#pragma once
// Text compressed by the formats' own libraries, as their tools write it, for the tests of the
// readers of compressed files and streams.

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/Decompress.h"

namespace compressed {

inline std::string Gzip(const std::string& text)
{
    z_stream stream{};
    // 16 + the window: the gzip wrapper, as gzip writes a member.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // The bound depends on the settings made by deflateInit2, the gzip wrapper included, so it is
    // asked for after that call.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out is read before deflateEnd, and the stream is freed before the check, so a throw
    // leaks nothing.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

inline std::string Xz(const std::string& text)
{
    std::string out(lzma_stream_buffer_bound(text.size()), '\0');
    // The encoder writes from this position on and advances it, so it starts at 0 and ends as the
    // length.
    std::size_t written = 0;
    if (lzma_easy_buffer_encode(
            6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(text.data()),
            text.size(), reinterpret_cast<uint8_t*>(out.data()), &written, out.size()) != LZMA_OK)
        throw std::runtime_error("lzma_easy_buffer_encode");
    out.resize(written);
    return out;
}

// With the checksum that the zstd tool writes.
inline std::string Zstd(const std::string& text)
{
    ZSTD_CCtx* const context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    std::string out(ZSTD_compressBound(text.size()), '\0');
    const std::size_t written =
        ZSTD_compress2(context, out.data(), out.size(), text.data(), text.size());
    ZSTD_freeCCtx(context);
    // A size and an error code share one size_t, so this check comes before the resize.
    if (ZSTD_isError(written))
        throw std::runtime_error("ZSTD_compress2");
    out.resize(written);
    return out;
}

inline std::string Bzip2(const std::string& text)
{
    // Room for bzip2's worst case, 1% more plus 600 bytes: a text of 1000 bytes gets 1610.
    std::vector<char> out(text.size() + text.size() / 100 + 600);
    // Goes in as the buffer's capacity and comes back as the compressed length.
    auto written = static_cast<unsigned>(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &written, const_cast<char*>(text.data()),
                                 static_cast<unsigned>(text.size()), 9, 0, 0) != BZ_OK)
        throw std::runtime_error("BZ2_bzBuffToBuffCompress");
    return std::string(out.data(), written);
}

struct Format {
    Compression compression;
    const char* name;  // as the reader names it in its messages
    std::string (*compress)(const std::string&);
};

inline const Format kFormats[] = {
    {Compression::Gzip, "gzip", Gzip},
    {Compression::Xz, "xz", Xz},
    {Compression::Zstd, "zstd", Zstd},
    {Compression::Bzip2, "bzip2", Bzip2},
};

}  // namespace compressed
