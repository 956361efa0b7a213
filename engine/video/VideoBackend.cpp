/*
 * Opens a clip or URL for playback and puts its frames on a texture. The null backend only finds
 * out a length, from the clip or from what its resolver returns. The decoding backend tries real
 * video data first and falls back to the null backend when there is no file to decode. Open sets
 * up the decoder and sound, Present then draws by play time, and a drawing error is kept until
 * TakeError collects it.
 */
#include "engine/video/VideoBackend.h"

#include <cstdio>
#include <filesystem>
#include <utility>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"

namespace engine::video {

NullVideoBackend::NullVideoBackend()
    : NullVideoBackend([](const std::string& url) { return VideoClip::FromLocalUrl(url); }) {}

NullVideoBackend::NullVideoBackend(Resolver resolver) : resolver_(std::move(resolver)) {}

// A clip wins over the URL, which is then ignored. An empty resolver is checked for because
// calling it would throw, and it counts as finding nothing.
VideoOpenResult NullVideoBackend::Open(const VideoClip* clip, const std::string& url) {
  if (clip != nullptr) return {true, clip->length(), {}};
  if (url.empty()) return {false, 0.0, "no video clip or URL"};
  std::shared_ptr<const VideoClip> resolved = resolver_ ? resolver_(url) : nullptr;
  if (!resolved) return {false, 0.0, "cannot open " + url};
  return {true, resolved->length(), {}};
}

namespace {

// The local file a URL names, or empty for a remote URL or a file that is not there.
std::string LocalVideoFile(std::string_view url) {
  constexpr std::string_view kFileScheme = "file://";
  if (url.starts_with(kFileScheme)) url.remove_prefix(kFileScheme.size());
  else if (url.find("://") != std::string_view::npos) return {};
  if (url.empty()) return {};
  std::error_code ec;
  const std::filesystem::path path(url);
  // The error code overload reports a failed lookup as false instead of throwing; a directory is
  // turned down as well.
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  return path.string();
}

}  // namespace

DecodingVideoBackend::DecodingVideoBackend() : texture_(std::make_shared<ui::Texture2D>()) {}

DecodingVideoBackend::DecodingVideoBackend(Resolver resolver)
    : NullVideoBackend(std::move(resolver)), texture_(std::make_shared<ui::Texture2D>()) {}

// Defined here because destroying the unique_ptr needs the complete VideoDecoder type, which the
// header only declares.
DecodingVideoBackend::~DecodingVideoBackend() = default;

VideoOpenResult DecodingVideoBackend::Open(const VideoClip* clip, const std::string& url) {
  // Drops the previous decoder, sound and error first, so a failed open cannot leave the old video
  // playing.
  Close();
  std::string error;
  std::string file;  // the file on disk of a clip given by its address
  if (clip != nullptr && clip->data()) {
    decoder_ = VideoDecoder::OpenBytes(clip->data(), clip->name(), &error);
  } else if (clip == nullptr) {
    file = LocalVideoFile(url);
    if (file.empty()) return NullVideoBackend::Open(clip, url);
    decoder_ = VideoDecoder::OpenFile(file, &error);
    if (!decoder_) {
      // Content may ship a stand-in file with its descriptor beside it.
      VideoOpenResult stand_in = NullVideoBackend::Open(clip, url);
      // The decoder is still null here, so Present draws nothing while the descriptor's length
      // plays.
      if (stand_in.ok) {
        Log::Warning("Video '" + url + "': " + error + "; playing its descriptor instead");
        return stand_in;
      }
    }
  } else {
    return NullVideoBackend::Open(clip, url);
  }
  // A clip with damaged bytes ends here, since only the URL branch tries a descriptor.
  if (!decoder_) return {false, 0.0, error};
  std::string soundError;
  const std::string label = clip != nullptr ? clip->name() : url;
  sound_ = clip != nullptr ? VideoDecoder::DecodeSoundBytes(clip->data(), clip->name(), &soundError)
                           : VideoDecoder::DecodeSoundFile(file, &soundError);
  // No sound and no error text means the video is simply silent, which needs no warning.
  if (!sound_ && !soundError.empty()) Log::Warning("Video '" + label + "': " + soundError + "; playing it without sound");
  label_ = label;
  endLogged_ = false;
  char line[160];
  // snprintf cuts the text to fit the buffer when the label is long; the sound part is appended
  // afterwards and is kept.
  std::snprintf(line, sizeof line, "[video] '%s' decodes %d x %d, %.2f s, ", label.c_str(), decoder_->width(),
                decoder_->height(), decoder_->duration());
  Log::Info(line + (sound_ ? "with sound of " + std::to_string(sound_->channels()) + " channels at " +
                                 std::to_string(sound_->frequency()) + " Hz"
                           : std::string("without sound")));
  return {true, decoder_->duration(), {}};
}

void DecodingVideoBackend::Present(double time, const std::string&) {
  if (!decoder_) return;
  std::string error;
  // Keeps the error for TakeError, as Present returns nothing. While it waits there, the end is
  // not logged.
  if (!decoder_->ShowFrameAt(time, *texture_, &error)) error_ = error;
  if (error_.empty() && !endLogged_ && time >= decoder_->duration()) {
    endLogged_ = true;
    Log::Info("[video] '" + label_ + "' shown to its end, " + std::to_string(decoder_->framesDecoded()) +
              " frames decoded");
  }
}

// The texture stays, so whoever holds it from frameTexture() keeps the same object across videos.
void DecodingVideoBackend::Close() {
  decoder_.reset();
  sound_.reset();
  error_.clear();
}

// Empties the stored error as it returns it, so one failure is reported once.
std::string DecodingVideoBackend::TakeError() { return std::exchange(error_, {}); }

}  // namespace engine::video
