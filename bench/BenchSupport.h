#pragma once
// What the stand-alone benchmarks share: the median of a run's samples, and a scratch folder on the
// disk that is removed however the benchmark leaves.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace orvo::bench {

// The middle sample (the upper one of an even count); `values` must not be empty.
template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class ScratchFolder {
 public:
  // Made as `<parent>/<prefix>XXXXXX`; path() is empty when it could not be made.
  explicit ScratchFolder(const std::string& prefix,
                         const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

}  // namespace orvo::bench
