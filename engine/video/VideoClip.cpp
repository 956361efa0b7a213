/*
 * Builds video clips from encoded video bytes or from a small JSON descriptor that gives only a
 * length. At start-up it registers asset loaders by file suffix; these, the direct Load call and
 * the local URL lookup all end in the same few factory functions. Encoded bytes are opened once
 * with the decoder to prove they are readable and to get the duration, then kept in the clip.
 * Failures are logged and give a null clip.
 */
#include "engine/video/VideoClip.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"

namespace engine::video {
namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void LogLoadFailure(const std::string& name, std::string_view why) {
  Log::Error("Video clip '" + name + "' failed to load: " + std::string(why));
}

// Views the string's memory without copying, so the string must outlive the span.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The bytes move into one shared string that both the decoder and the clip can hold. The decoder
// is dropped on return; on failure the reason is left in why and the caller does the logging.
std::shared_ptr<VideoClip> ClipFromVideoBytes(std::string name, std::string bytes, std::string* why) {
  auto data = std::make_shared<const std::string>(std::move(bytes));
  auto decoder = VideoDecoder::OpenBytes(data, name, why);
  if (!decoder) return nullptr;
  return VideoClip::WithData(VideoClip::Make(std::move(name), decoder->duration()), std::move(data));
}

// A video file plays from its bytes; content without the file plays for the length its descriptor gives.
std::shared_ptr<Asset> LoadVideoFile(const AssetLoadInput& in) {
  const std::string name = VideoClip::NameFromAddress(in.file);
  std::string why;
  if (!in.bytes.empty() && !EndsWith(in.file, ".video")) {
    // On failure the reason stays in why, and the descriptor below gets its turn.
    if (auto clip = ClipFromVideoBytes(name, in.bytes, &why)) return clip;
  }
  // Without a source to read from, the descriptor counts as not found.
  std::optional<std::string> descriptor =
      in.source ? in.source->ReadBytes(in.file + ".video") : std::optional<std::string>();
  if (!descriptor) {
    LogLoadFailure(name, why.empty() ? "no video file and no descriptor " + in.file + ".video"
                                     : why + ", and no descriptor " + in.file + ".video");
    return nullptr;
  }
  if (!why.empty()) Log::Warning("Video clip '" + name + "': " + why + "; playing its descriptor instead");
  // The added suffix makes Load take the descriptor path. The name stays the same, because both
  // suffixes are stripped: "Intro.mp4.video" gives "Intro".
  return VideoClip::Load(in.file + ".video", Bytes(*descriptor));
}

// The lambda runs while statics are initialised, which registers the loaders before main without
// an explicit call. The constant exists only to trigger it.
[[maybe_unused]] const bool kLoadersRegistered = [] {
  AssetLoaderRegistry::Register(".video", [](const AssetLoadInput& in) -> std::shared_ptr<Asset> {
    return VideoClip::Load(in.file, Bytes(in.bytes));
  });
  AssetLoaderRegistry::Register(".mp4", &LoadVideoFile);
  AssetLoaderRegistry::Register(".webm", &LoadVideoFile);
  AssetLoaderRegistry::RegisterDescriptorSuffix(".video");
  return true;
}();

}  // namespace

// The address suffix alone decides how the bytes are read: ".video" means a JSON descriptor,
// anything else encoded video.
std::shared_ptr<VideoClip> VideoClip::Load(std::string_view address, std::span<const uint8_t> bytes) {
  std::string name = NameFromAddress(address);
  if (!EndsWith(address, ".video"))
    return FromVideoBytes(std::move(name), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return FromDescriptor(std::move(name),
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::shared_ptr<VideoClip> VideoClip::FromDescriptor(std::string name, std::string_view json) {
  // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
  // fails the next check.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object() || !doc.contains("length") || !doc["length"].is_number()) {
    LogLoadFailure(name, "descriptor needs {\"length\": seconds}");
    return nullptr;
  }
  double length = doc["length"].get<double>();
  // Zero is accepted as a length; negative and non-finite values are refused here, before Make
  // would quietly turn them into 0.
  if (!std::isfinite(length) || length < 0.0) {
    LogLoadFailure(name, "length must be a non-negative number");
    return nullptr;
  }
  return Make(std::move(name), length);
}

// Never fails on a bad length: NaN, infinity and negative numbers become 0.
std::shared_ptr<VideoClip> VideoClip::Make(std::string name, double length) {
  return std::make_shared<VideoClip>(Key{}, std::move(name),
                                     std::isfinite(length) ? std::max(0.0, length) : 0.0);
}

std::shared_ptr<VideoClip> VideoClip::FromVideoBytes(std::string name, std::string bytes) {
  std::string why;
  auto clip = ClipFromVideoBytes(name, std::move(bytes), &why);
  if (!clip) LogLoadFailure(name, why);
  return clip;
}

std::shared_ptr<VideoClip> VideoClip::WithData(std::shared_ptr<VideoClip> clip,
                                               std::shared_ptr<const std::string> data) {
  clip->data_ = std::move(data);
  return clip;
}

std::shared_ptr<VideoClip> VideoClip::FromLocalUrl(std::string_view url) {
  constexpr std::string_view kFileScheme = "file://";
  if (url.starts_with(kFileScheme)) {
    url.remove_prefix(kFileScheme.size());
  } else if (url.find("://") != std::string_view::npos) {
    return nullptr;  // remote: nothing local to read
  }
  if (url.empty()) return nullptr;
  std::ifstream in(std::string(url) + ".video", std::ios::binary);
  if (!in) return nullptr;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromDescriptor(NameFromAddress(url), text);
}

// Strips the folders, then a ".video" suffix, then one more extension: "clips/Intro.mp4.video" and
// "clips/Intro.mp4" both give "Intro".
std::string VideoClip::NameFromAddress(std::string_view address) {
  size_t slash = address.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? address : address.substr(slash + 1);
  if (EndsWith(file, ".video")) file.remove_suffix(6);
  size_t dot = file.find_last_of('.');
  // Only the last extension goes, so "a.b.mp4" gives "a.b". A leading dot is part of the name and
  // stays.
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace engine::video
