#pragma once
// What the tests of encoded video files share: each case writes its file into a temporary folder first
// (skipping where this FFmpeg lacks the encoder) and plays it by URL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TestVideoEncoder.h"
#include "engine/testing/TempDir.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayback.h"

namespace engine::video::testing {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EncodedFileTest : public ::testing::TestWithParam<TestVideo> {
 protected:
  void SetUp() override {
    path_ = dir_.path() / GetParam().file;
    std::string why;
    if (!EncodeTestVideo(GetParam(), path_.string(), &why)) GTEST_SKIP() << why;
  }
  // A player that decodes the file.
  std::unique_ptr<VideoPlayback> Player() {
    auto player = std::make_unique<VideoPlayback>(std::make_unique<DecodingVideoBackend>());
    player->SetUrl("file://" + path_.string());
    return player;
  }
  engine::testing::TempDir dir_;
  std::filesystem::path path_;
};

}  // namespace engine::video::testing
