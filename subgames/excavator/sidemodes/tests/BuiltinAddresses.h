#pragma once
// The content checks' address walk: every string in the given JSON files that starts with a folder's name
// must name a built-in file (a picture may be its placeholder descriptor, "<address>.sprite").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvo::excavator::testing {

// How many addresses were checked; each missing one is a test failure naming it.
inline size_t ExpectBuiltInAddresses(const std::vector<std::filesystem::path>& files, std::string_view prefix,
                                     const std::filesystem::path& builtin) {
  namespace fs = std::filesystem;
  size_t checked = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    if (node.is_string()) {
      const std::string text = node.get<std::string>();
      if (text.starts_with(prefix)) {
        ++checked;
        EXPECT_TRUE(fs::exists(builtin / text) || fs::exists(builtin / (text + ".sprite"))) << text;
      }
    }
    if (node.is_array() || node.is_object())
      for (const auto& child : node) walk(child);
  };
  for (const fs::path& file : files) {
    std::ifstream in(file);
    walk(nlohmann::json::parse(in));
  }
  return checked;
}

}  // namespace orvo::excavator::testing
