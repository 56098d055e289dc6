#pragma once
// Bytes through a QString and back, unchanged. Arguments and file names are bytes, which need
// not be UTF-8; Qt's parsers want a QString, and a plain decoding turns every byte that is not
// UTF-8 into the same U+FFFD, so that the name cannot be had back. Here valid UTF-8 decodes
// as usual, and each other byte becomes a lone surrogate, U+DC80 + (byte - 0x80), which no
// valid UTF-8 yields; encoding turns those back into their bytes.

#include <QString>

#include <string>
#include <string_view>

QString DecodeEscapingBytes(std::string_view bytes);
// The bytes DecodeEscapingBytes took, for any text it made; other text as UTF-8.
std::string EncodeEscapedBytes(const QString& text);
