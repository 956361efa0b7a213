/*
 * Computes CRC-32 and CRC-64 checksums over byte arrays and streams, in one call or piece by
 * piece. A general base class handles null checks, buffer sizes and chunked reading, and leaves
 * the arithmetic to the derived class, here Crc64. The static Verifier functions that compute a
 * checksum work on one shared set of calculators, so callers must keep those calls from
 * overlapping. The CRC-32 functions put their calculator back to its seed when they finish, while
 * the CRC-64 ones reset theirs before they start.
 */
#include "framework/security/Verifier.h"

#include <array>
#include <stdexcept>

#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkGuard.h"

namespace OrvoFramework::Utility {

namespace {

constexpr std::size_t kCachedBytesLength = 0x1000;

// The reflected CRC-32 calculator the checksum forms share.
class Crc32 {
 public:
  static constexpr int TableLength = 256;
  static constexpr std::uint32_t DefaultPolynomial = 0xEDB88320U;
  static constexpr std::uint32_t DefaultSeed = 0xFFFFFFFFU;

  Crc32() : Crc32(DefaultPolynomial, DefaultSeed) {}
  // The table depends only on the polynomial, so it is filled once here and Initialize has to
  // restore just the running value.
  Crc32(std::uint32_t polynomial, std::uint32_t seed) : m_Seed(seed), m_Hash(seed) { InitializeTable(polynomial); }

  void Initialize() { m_Hash = m_Seed; }
  // Continues from the running value, so feeding data in several pieces gives the same checksum as
  // feeding it at once.
  void HashCore(const std::uint8_t* bytes, int offset, int length) {
    m_Hash = CalculateHash(m_Table, m_Hash, bytes, offset, length);
  }
  // Returns the complement without changing the state. With the default seed and no data the
  // result is 0.
  std::uint32_t HashFinal() const { return ~m_Hash; }

 private:
  void InitializeTable(std::uint32_t polynomial) {
    for (int i = 0; i < TableLength; ++i) {
      std::uint32_t entry = static_cast<std::uint32_t>(i);
      // Works out the effect of eight single-bit steps in advance. Entry 128 shifts down to 1 in
      // seven steps and the eighth turns it into the polynomial itself.
      for (int j = 0; j < 8; ++j) entry = (entry & 1) == 1 ? (entry >> 1) ^ polynomial : entry >> 1;
      m_Table[static_cast<std::size_t>(i)] = entry;
    }
  }
  static std::uint32_t CalculateHash(const std::array<std::uint32_t, TableLength>& table, std::uint32_t value,
                                     const std::uint8_t* bytes, int offset, int length) {
    // The low byte of the running value, combined with the next data byte, picks the entry, and
    // the remaining 24 bits move down.
    for (int i = offset; i < offset + length; ++i) value = table[(bytes[i] ^ value) & 0xFF] ^ (value >> 8);
    return value;
  }

  std::uint32_t m_Seed;
  std::array<std::uint32_t, TableLength> m_Table{};
  std::uint32_t m_Hash;
};

constexpr std::array<std::uint64_t, 256> MakeCrc64Table() {
  std::array<std::uint64_t, 256> table{};
  constexpr std::uint64_t polynomial = 0x42F0E1EBA9EA3693ULL;
  for (std::uint64_t i = 0; i < 256; ++i) {
    // This variant works from the highest bit, so the index starts in the top byte. Entry 1
    // reaches bit 63 after seven shifts and becomes the polynomial on the eighth.
    std::uint64_t crc = i << 56;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & (1ULL << 63)) != 0 ? (crc << 1) ^ polynomial : crc << 1;
    table[i] = crc;
  }
  return table;
}
constexpr auto kCrc64Table = MakeCrc64Table();

struct Shared {
  std::array<std::uint8_t, kCachedBytesLength> SCachedBytes{};
  Crc32 SAlgorithm;
  Verifier::Crc64 SAlgorithm64;
};

Shared& shared() {
  // Built on first use, so the CRC-32 table is ready whenever a caller gets the reference.
  static Shared instance;
  return instance;
}

std::int32_t FinishCrc32(Crc32& algorithm) {
  const std::uint32_t result = algorithm.HashFinal();
  // The seed has to be restored here because the CRC-32 functions do not reset on entry.
  algorithm.Initialize();
  // The unsigned result is reinterpreted as signed, so checksums with the top bit set come out
  // negative: 0xCBF43926 becomes -873187034.
  return static_cast<std::int32_t>(result);
}

// Reads up to one buffer of the stream; 0 at its end.
int ReadChunk(std::istream& stream, std::array<std::uint8_t, kCachedBytesLength>& buffer) {
  stream.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
  // A short read at the end of the stream is no error: the count is returned, and the next call
  // gives 0 and ends the caller's loop.
  if (stream.bad()) throw std::ios_base::failure("stream could not be read");
  return static_cast<int>(stream.gcount());
}

// The destination needs at least eight bytes; this is not checked here, so callers have to make
// sure of it.
void WriteBigEndian(std::uint64_t value, std::span<std::uint8_t> destination) {
  for (int i = 0; i < 8; ++i) destination[static_cast<std::size_t>(i)] = std::uint8_t(value >> (56 - 8 * i));
}

}  // namespace

// ----- NonCryptographicHashAlgorithm -----

Verifier::NonCryptographicHashAlgorithm::NonCryptographicHashAlgorithm(int hashLengthInBytes)
    : hashLengthInBytes_(hashLengthInBytes) {
  if (hashLengthInBytes < 1) {
    throw ArgumentOutOfRangeException("Specified argument was out of the range of valid values.", "hashLengthInBytes");
  }
}

void Verifier::NonCryptographicHashAlgorithm::Append(const ByteArray* source) {
  if (source == nullptr) throw ArgumentNullException("Value cannot be null.", "source");
  Append(std::span<const std::uint8_t>(*source));
}

void Verifier::NonCryptographicHashAlgorithm::Append(std::istream* stream) {
  if (stream == nullptr) throw ArgumentNullException("Value cannot be null.", "stream");
  // Uses a buffer of its own rather than the shared one, so separate hash objects do not disturb
  // each other while reading.
  std::array<std::uint8_t, kCachedBytesLength> buffer{};
  for (int read = ReadChunk(*stream, buffer); read > 0; read = ReadChunk(*stream, buffer)) {
    Append(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(read)));
  }
}

// Leaves the running state as it is, so more data can be appended afterwards.
ByteArray Verifier::NonCryptographicHashAlgorithm::GetCurrentHash() {
  ByteArray result(static_cast<std::size_t>(hashLengthInBytes_));
  GetCurrentHashCore(result);
  return result;
}

bool Verifier::NonCryptographicHashAlgorithm::TryGetCurrentHash(std::span<std::uint8_t> destination,
                                                               int& bytesWritten) {
  if (destination.size() < static_cast<std::size_t>(hashLengthInBytes_)) {
    bytesWritten = 0;
    return false;
  }
  // The core gets a span of exactly the hash length, and any further bytes of the caller's buffer
  // stay untouched.
  GetCurrentHashCore(destination.first(static_cast<std::size_t>(hashLengthInBytes_)));
  bytesWritten = hashLengthInBytes_;
  return true;
}

int Verifier::NonCryptographicHashAlgorithm::GetCurrentHash(std::span<std::uint8_t> destination) {
  if (destination.size() < static_cast<std::size_t>(hashLengthInBytes_)) {
    throw ArgumentException("Destination is too short.", "destination");
  }
  GetCurrentHashCore(destination.first(static_cast<std::size_t>(hashLengthInBytes_)));
  return hashLengthInBytes_;
}

ByteArray Verifier::NonCryptographicHashAlgorithm::GetHashAndReset() {
  ByteArray result(static_cast<std::size_t>(hashLengthInBytes_));
  GetHashAndResetCore(result);
  return result;
}

bool Verifier::NonCryptographicHashAlgorithm::TryGetHashAndReset(std::span<std::uint8_t> destination,
                                                                int& bytesWritten) {
  // A destination that is too short leaves the running state alone, so the caller can try again
  // with a larger one.
  if (destination.size() < static_cast<std::size_t>(hashLengthInBytes_)) {
    bytesWritten = 0;
    return false;
  }
  GetHashAndResetCore(destination.first(static_cast<std::size_t>(hashLengthInBytes_)));
  bytesWritten = hashLengthInBytes_;
  return true;
}

int Verifier::NonCryptographicHashAlgorithm::GetHashAndReset(std::span<std::uint8_t> destination) {
  if (destination.size() < static_cast<std::size_t>(hashLengthInBytes_)) {
    throw ArgumentException("Destination is too short.", "destination");
  }
  GetHashAndResetCore(destination.first(static_cast<std::size_t>(hashLengthInBytes_)));
  return hashLengthInBytes_;
}

void Verifier::NonCryptographicHashAlgorithm::GetHashAndResetCore(std::span<std::uint8_t> destination) {
  // The value must be written before Reset, which discards it.
  GetCurrentHashCore(destination);
  Reset();
}

int Verifier::NonCryptographicHashAlgorithm::GetHashCode() const {
  throw std::logic_error("GetHashCode is not supported by checksum objects.");
}

// ----- Crc64 -----

Verifier::Crc64::Crc64() : NonCryptographicHashAlgorithm(Size) {}

void Verifier::Crc64::Append(std::span<const std::uint8_t> source) { _crc = Update(_crc, source); }

void Verifier::Crc64::Reset() { _crc = InitialState; }

void Verifier::Crc64::GetCurrentHashCore(std::span<std::uint8_t> destination) { WriteBigEndian(_crc, destination); }

void Verifier::Crc64::GetHashAndResetCore(std::span<std::uint8_t> destination) {
  WriteBigEndian(_crc, destination);
  _crc = InitialState;
}

// The one-shot forms start from InitialState and use no object, so they neither read nor change a
// running checksum.
ByteArray Verifier::Crc64::Hash(const ByteArray* source) {
  if (source == nullptr) throw ArgumentNullException("Value cannot be null.", "source");
  return Hash(std::span<const std::uint8_t>(*source));
}

ByteArray Verifier::Crc64::Hash(std::span<const std::uint8_t> source) {
  ByteArray result(Size);
  WriteBigEndian(HashToUInt64(source), result);
  return result;
}

bool Verifier::Crc64::TryHash(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                              int& bytesWritten) {
  if (destination.size() < static_cast<std::size_t>(Size)) {
    bytesWritten = 0;
    return false;
  }
  WriteBigEndian(HashToUInt64(source), destination);
  bytesWritten = Size;
  return true;
}

int Verifier::Crc64::Hash(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) {
  if (destination.size() < static_cast<std::size_t>(Size)) {
    throw ArgumentException("Destination is too short.", "destination");
  }
  WriteBigEndian(HashToUInt64(source), destination);
  return Size;
}

std::uint64_t Verifier::Crc64::HashToUInt64(std::span<const std::uint8_t> source) {
  // The register is returned without a final complement, so empty input gives InitialState itself.
  return Update(InitialState, source);
}

std::uint64_t Verifier::Crc64::Update(std::uint64_t crc, std::span<const std::uint8_t> source) {
  // The top byte of the register combined with the data byte gives an index from 0 to 255. From a
  // register of 0, the byte 01 picks entry 1 and the result is the polynomial.
  for (std::uint8_t b : source) crc = kCrc64Table[static_cast<std::size_t>((crc >> 56) ^ b)] ^ (crc << 8);
  return crc;
}

// ----- Verifier -----

std::int32_t Verifier::GetCrc32(const ByteArray* bytes) {
  if (bytes == nullptr) throw GameFrameworkException("Bytes is invalid.");
  return GetCrc32(bytes, 0, static_cast<int>(bytes->size()));
}

std::int32_t Verifier::GetCrc32(const ByteArray* bytes, int offset, int length) {
  if (bytes == nullptr) throw GameFrameworkException("Bytes is invalid.");
  // Both values are widened before the addition, so the sum cannot overflow an int. With 10 bytes,
  // offset 8 and length 3 give 11 and are refused, while offset 10 with length 0 is allowed.
  if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > bytes->size()) {
    throw GameFrameworkException("Offset or length is invalid.");
  }
  auto& algorithm = shared().SAlgorithm;
  algorithm.HashCore(bytes->data(), offset, length);
  return FinishCrc32(algorithm);
}

std::int32_t Verifier::GetCrc32(std::istream* stream) {
  if (stream == nullptr) throw GameFrameworkException("Stream is invalid.");
  auto& s = shared();
  // Reading starts at the stream's current position and leaves the stream at its end.
  for (int read = ReadChunk(*stream, s.SCachedBytes); read > 0; read = ReadChunk(*stream, s.SCachedBytes)) {
    s.SAlgorithm.HashCore(s.SCachedBytes.data(), 0, read);
  }
  // Clears the caller's data from the buffer, which lives as long as the program.
  s.SCachedBytes.fill(0);
  return FinishCrc32(s.SAlgorithm);
}

std::int32_t Verifier::GetCrc32(std::istream* stream, const ByteArray* code, int length) {
  if (stream == nullptr) throw GameFrameworkException("Stream is invalid.");
  if (code == nullptr) throw GameFrameworkException("Code is invalid.");
  if (code->empty()) throw GameFrameworkException("Code length is invalid.");

  // The whole length of the stream, as its seekable size from the start.
  const auto here = stream->tellg();
  stream->seekg(0, std::ios::end);
  const auto end = stream->tellg();
  // Measuring the size moved the position, so it is put back before the data is read.
  stream->seekg(here);
  const long long streamLength = end >= 0 ? static_cast<long long>(end) : 0;
  long long toMask = length;
  // A negative length or one beyond the stream's size means the whole stream: for 10 bytes, both
  // -1 and 50 become 10.
  if (length < 0 || length > streamLength) toMask = streamLength;

  auto& s = shared();
  // Declared outside the read loop so that the code carries on across chunks. With a 3-byte code,
  // the second chunk of 4096 bytes starts at index 4096 % 3 = 1.
  std::size_t codeIndex = 0;
  for (int read = ReadChunk(*stream, s.SCachedBytes); read > 0; read = ReadChunk(*stream, s.SCachedBytes)) {
    // Once toMask reaches zero the remaining bytes are hashed as they are. The XOR changes the
    // buffer's copy, not the stream.
    for (int i = 0; i < read && toMask > 0; ++i, --toMask) {
      s.SCachedBytes[static_cast<std::size_t>(i)] ^= (*code)[codeIndex];
      codeIndex = (codeIndex + 1) % code->size();
    }
    s.SAlgorithm.HashCore(s.SCachedBytes.data(), 0, read);
  }
  s.SCachedBytes.fill(0);
  return FinishCrc32(s.SAlgorithm);
}

ByteArray Verifier::GetCrc32Bytes(std::int32_t crc32) {
  ByteArray result(4);
  GetCrc32Bytes(crc32, &result, 0);
  return result;
}

void Verifier::GetCrc32Bytes(std::int32_t crc32, ByteArray* bytes) { GetCrc32Bytes(crc32, bytes, 0); }

void Verifier::GetCrc32Bytes(std::int32_t crc32, ByteArray* bytes, int offset) {
  if (bytes == nullptr) throw GameFrameworkException("Result is invalid.");
  // Four bytes are written, so the offset may be at most the size minus 4.
  if (offset < 0 || static_cast<std::size_t>(offset) + 4 > bytes->size()) {
    throw GameFrameworkException("Offset or length is invalid.");
  }
  const auto value = static_cast<std::uint32_t>(crc32);
  // The highest byte goes first, so 0xCBF43926 is stored as CB F4 39 26.
  for (int i = 0; i < 4; ++i) (*bytes)[static_cast<std::size_t>(offset + i)] = std::uint8_t(value >> (24 - 8 * i));
}

std::uint64_t Verifier::GetCrc64(const ByteArray* bytes) {
  auto& algorithm = shared().SAlgorithm64;
  // The shared object still holds the previous call's value, since reading the result does not
  // reset it.
  algorithm.Reset();
  // Null is caught inside Append, so it raises ArgumentNullException here, where the CRC-32
  // functions raise GameFrameworkException.
  algorithm.Append(bytes);
  return algorithm.GetCurrentHashAsUInt64();
}

std::uint64_t Verifier::GetCrc64(std::istream* stream) {
  auto& algorithm = shared().SAlgorithm64;
  algorithm.Reset();
  algorithm.Append(stream);
  return algorithm.GetCurrentHashAsUInt64();
}

}  // namespace OrvoFramework::Utility
