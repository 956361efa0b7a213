/*
 * Moves raw bytes and length-prefixed texts between memory and a standard stream, with
 * BinaryExtension supplying the prefix. A text write puts the length first and the bytes after it,
 * and ReadString takes them back in that order. Reads report a short stream by exception, while
 * writes leave failure in the stream's own state.
 */
#include "framework/serialization/BinaryStream.h"

#include <limits>
#include <vector>

#include "framework/serialization/BinaryExtension.h"

namespace OrvoFramework {

void BinaryWriter::Write(std::uint8_t value) { stream_.put(static_cast<char>(value)); }

void BinaryWriter::Write(const std::uint8_t* bytes, std::size_t count) {
  stream_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

void BinaryWriter::Write(std::string_view text) {
  // The check precedes the cast, since a larger size would not fit the signed 32-bit prefix.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("text is too long for a binary file");
  }
  BinaryExtension::Write7BitEncodedInt32(*this, static_cast<std::int32_t>(text.size()));
  Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::uint8_t BinaryReader::ReadByte() {
  const auto c = stream_.get();
  // The result of get() is wider than a byte, so a data byte 0xFF stays distinct from the end
  // marker until the cast.
  if (c == std::char_traits<char>::eof()) throw EndOfStreamException();
  return static_cast<std::uint8_t>(c);
}

std::string BinaryReader::ReadString() {
  const std::int32_t length = BinaryExtension::Read7BitEncodedInt32(*this);
  // Five encoded bytes can carry a negative pattern, which would turn into a huge size_t below.
  if (length < 0) throw std::runtime_error("Text length is invalid.");
  // Read in bounded steps, so that a damaged length cannot ask for gigabytes up front.
  std::string text;
  std::size_t remaining = static_cast<std::size_t>(length);
  char buffer[4096];
  while (remaining > 0) {
    const std::size_t step = remaining < sizeof buffer ? remaining : sizeof buffer;
    stream_.read(buffer, static_cast<std::streamsize>(step));
    // A partial block counts as the end of the stream, and the text gathered so far is dropped.
    if (static_cast<std::size_t>(stream_.gcount()) != step) throw EndOfStreamException();
    text.append(buffer, step);
    remaining -= step;
  }
  return text;
}

}  // namespace OrvoFramework
