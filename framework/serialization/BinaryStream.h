#pragma once
// Byte-at-a-time readers and writers over standard streams, as the framework's binary files use them.
// Texts are written as their UTF-8 byte length (7-bit encoded) followed by the bytes.
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace OrvoFramework {

// A read that needed more bytes than the stream holds.
class EndOfStreamException : public std::runtime_error {
 public:
  EndOfStreamException() : std::runtime_error("Unable to read beyond the end of the stream.") {}
};

class BinaryWriter {
 public:
  explicit BinaryWriter(std::ostream& stream) : stream_(stream) {}
  std::ostream& BaseStream() { return stream_; }
  void Write(std::uint8_t value);
  void Write(const std::uint8_t* bytes, std::size_t count);
  // Length-prefixed UTF-8.
  void Write(std::string_view text);

 private:
  std::ostream& stream_;
};

class BinaryReader {
 public:
  explicit BinaryReader(std::istream& stream) : stream_(stream) {}
  std::istream& BaseStream() { return stream_; }
  // Raises EndOfStreamException at the end.
  std::uint8_t ReadByte();
  std::string ReadString();

 private:
  std::istream& stream_;
};

}  // namespace OrvoFramework
