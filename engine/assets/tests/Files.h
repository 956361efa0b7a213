/*
 * Writes and reads whole files as raw bytes, without newline translation, so that contents and
 * digests compare exactly.
 */
#pragma once
// Small file helpers for the asset tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::assets::testing {

// Creates missing parent folders and replaces any earlier contents.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace engine::assets::testing
