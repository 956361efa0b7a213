#pragma once
// A file layer whose writes stop half-way through, as on a full disk.
#include <string>
#include <string_view>

#include "engine/storage/FileLayer.h"

namespace orvo::excavator::testing {

class HalfWrites : public engine::storage::FileLayer {
 protected:
  bool WriteBytes(int fd, std::string_view bytes, std::string* error) override {
    FileLayer::WriteBytes(fd, bytes.substr(0, bytes.size() / 2), error);
    if (error != nullptr) *error = "no space left";
    return false;
  }
};

}  // namespace orvo::excavator::testing
