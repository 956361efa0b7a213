// libFuzzer harness for the bundle reader: the input is a bundle file as it would sit in the cache after
// a download. It is opened with every decryption kind, and every asset the index lists is read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/BundleReader.h"
#include "engine/core/Log.h"

namespace {

const std::filesystem::path& InputPath() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("bundle_reader_fuzz_" + std::to_string(::getpid()) + ".bundle");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    // Damaged inputs are the point here; their log lines would only slow the run down.
    engine::Log::SetConsoleLevel(
        static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove(InputPath(), error);
    });
    return true;
  }();
  (void)quiet;
  {
    std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  using engine::assets::Decryption;
  for (Decryption kind : {Decryption::None, Decryption::Offset, Decryption::Xor}) {
    auto reader = engine::assets::BundleReader::Open(InputPath(), kind);
    if (!reader) continue;
    for (const std::string& address : reader->Addresses()) {
      if (!reader->Contains(address)) __builtin_trap();
      (void)reader->Read(address);
    }
    (void)reader->Read("Assets/not/listed");
  }
  return 0;
}
