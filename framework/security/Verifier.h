#pragma once
// Utility::Verifier: CRC-32 (reflected, 0xEDB88320) and CRC-64/ECMA-182 checksums over bytes and streams,
// a CRC-32 over a stream masked with a repeating XOR code on the fly, and the four-byte form of a CRC-32.
// The shared calculators and buffer are for one thread at a time (the main thread).
#include <cstdint>
#include <istream>
#include <span>

#include "framework/security/Bytes.h"

namespace OrvoFramework::Utility {

class Verifier {
 public:
  // Base of incremental checksums with a fixed result length.
  class NonCryptographicHashAlgorithm {
   public:
    virtual ~NonCryptographicHashAlgorithm() = default;
    int HashLengthInBytes() const { return hashLengthInBytes_; }

    virtual void Append(std::span<const std::uint8_t> source) = 0;
    virtual void Reset() = 0;
    // A null array raises ArgumentNullException "source".
    void Append(const ByteArray* source);
    // Reads to the end in chunks of up to 4096 bytes; null raises ArgumentNullException "stream".
    void Append(std::istream* stream);

    ByteArray GetCurrentHash();
    bool TryGetCurrentHash(std::span<std::uint8_t> destination, int& bytesWritten);
    // A destination shorter than the hash raises ArgumentException "destination".
    int GetCurrentHash(std::span<std::uint8_t> destination);
    ByteArray GetHashAndReset();
    bool TryGetHashAndReset(std::span<std::uint8_t> destination, int& bytesWritten);
    int GetHashAndReset(std::span<std::uint8_t> destination);

    // Checksum objects have no hash code of their own: always raises std::logic_error.
    [[noreturn]] int GetHashCode() const;

   protected:
    // A length of 0 or less raises ArgumentOutOfRangeException "hashLengthInBytes".
    explicit NonCryptographicHashAlgorithm(int hashLengthInBytes);
    virtual void GetCurrentHashCore(std::span<std::uint8_t> destination) = 0;
    virtual void GetHashAndResetCore(std::span<std::uint8_t> destination);

   private:
    int hashLengthInBytes_;
  };

  class Crc64 final : public NonCryptographicHashAlgorithm {
   public:
    static constexpr std::uint64_t InitialState = 0;
    static constexpr int Size = 8;

    Crc64();
    using NonCryptographicHashAlgorithm::Append;
    void Append(std::span<const std::uint8_t> source) override;
    void Reset() override;
    std::uint64_t GetCurrentHashAsUInt64() const { return _crc; }

    // A null array raises ArgumentNullException "source".
    static ByteArray Hash(const ByteArray* source);
    static ByteArray Hash(std::span<const std::uint8_t> source);
    static bool TryHash(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                        int& bytesWritten);
    // A destination shorter than 8 raises ArgumentException "destination".
    static int Hash(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination);
    static std::uint64_t HashToUInt64(std::span<const std::uint8_t> source);
    static std::uint64_t Update(std::uint64_t crc, std::span<const std::uint8_t> source);

   protected:
    void GetCurrentHashCore(std::span<std::uint8_t> destination) override;
    void GetHashAndResetCore(std::span<std::uint8_t> destination) override;

   private:
    std::uint64_t _crc = InitialState;
  };

  // The CRC-32 values carry the unsigned checksum's bits in a signed number.
  static std::int32_t GetCrc32(const ByteArray* bytes);
  static std::int32_t GetCrc32(const ByteArray& bytes) { return GetCrc32(&bytes); }
  static std::int32_t GetCrc32(const ByteArray* bytes, int offset, int length);
  static std::int32_t GetCrc32(std::istream* stream);
  // Masks the first `length` bytes (all when negative or past the end) with `code` as they are read.
  static std::int32_t GetCrc32(std::istream* stream, const ByteArray* code, int length);

  // Most significant byte first.
  static ByteArray GetCrc32Bytes(std::int32_t crc32);
  static void GetCrc32Bytes(std::int32_t crc32, ByteArray* bytes);
  static void GetCrc32Bytes(std::int32_t crc32, ByteArray* bytes, int offset);

  static std::uint64_t GetCrc64(const ByteArray* bytes);
  static std::uint64_t GetCrc64(const ByteArray& bytes) { return GetCrc64(&bytes); }
  static std::uint64_t GetCrc64(std::istream* stream);
};

}  // namespace OrvoFramework::Utility
