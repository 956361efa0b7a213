/*
 * Turns bytes in memory into AudioClip objects, either by decoding them with libsndfile or by
 * reading a JSON descriptor that gives only a length. Load chooses the path from the address;
 * Decode ends in FromSamples and FromDescriptor in Placeholder, and those two construct the clips.
 * Rejected input is logged with the clip's name and gives null, so callers must check the result.
 * The loaders register themselves during static initialisation.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Decode and FromSamples both enforce these limits; Decode does so before it sizes its chunk
// buffer from the channel count.
constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

// Read-only libsndfile stream over a byte span, so clips decode without touching the file system.
struct MemoryStream {
  std::span<const uint8_t> bytes;
  // Stays within 0 and the span's size: Seek refuses targets outside it and Read advances only by
  // what it copied.
  sf_count_t position = 0;

  static MemoryStream& Of(void* user) { return *static_cast<MemoryStream*>(user); }
  static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }
  static sf_count_t Tell(void* user) { return Of(user).position; }
  // Returns the new position, or -1 with the position unchanged. For 100 bytes, SEEK_END with -10
  // gives 90, offset 0 gives 100, which is allowed, and +1 is refused.
  static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MemoryStream& s = Of(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.position : Length(user);
    sf_count_t target = base + offset;
    if (target < 0 || target > Length(user)) return -1;
    s.position = target;
    return target;
  }
  // Near the end it returns fewer bytes than asked: at position 96 of 100, a request for 8 copies
  // 4. Nothing is copied when n is 0, as an empty span may have a null data pointer.
  static sf_count_t Read(void* out, sf_count_t count, void* user) {
    MemoryStream& s = Of(user);
    sf_count_t available = std::max<sf_count_t>(0, Length(user) - s.position);
    sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
    if (n > 0) std::memcpy(out, s.bytes.data() + s.position, static_cast<size_t>(n));
    s.position += n;
    return n;
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
};

// The size test must come first, since the subtraction would wrap around for a text shorter than
// the suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void LogLoadFailure(const std::string& name, std::string_view why) {
  Log::Error("Audio clip '" + name + "' failed to load: " + std::string(why));
}

// `in.file` is what was read: "x.mp3" itself, or its "x.mp3.clip" stand-in.
std::shared_ptr<Asset> LoadClipAsset(const AssetLoadInput& in) {
  return AudioClip::Load(in.file, {reinterpret_cast<const uint8_t*>(in.bytes.data()), in.bytes.size()});
}

// The variable exists so that its initialiser runs the registrations; its value is not read.
[[maybe_unused]] const bool kLoadersRegistered = [] {
  for (const char* suffix : {".wav", ".ogg", ".flac", ".mp3", ".clip"})
    AssetLoaderRegistry::Register(suffix, &LoadClipAsset);
  AssetLoaderRegistry::RegisterDescriptorSuffix(".clip");
  return true;
}();

}  // namespace

// The suffix match is case-sensitive, so an address ending in ".CLIP" goes to the decoder.
std::shared_ptr<AudioClip> AudioClip::Load(std::string_view address, std::span<const uint8_t> bytes) {
  std::string name = NameFromAddress(address);
  if (EndsWith(address, ".clip")) {
    return FromDescriptor(std::move(name),
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return Decode(std::move(name), bytes);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes) {
  // The callbacks are matched by position: length, seek, read, write, tell.
  SF_VIRTUAL_IO io{&MemoryStream::Length, &MemoryStream::Seek, &MemoryStream::Read, &MemoryStream::Write,
                   &MemoryStream::Tell};
  MemoryStream stream{bytes};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
  if (file == nullptr) {
    // With no handle to ask, a null argument fetches the error of the failed open.
    LogLoadFailure(name, sf_strerror(nullptr));
    return nullptr;
  }
  // Closes the handle on each return below. It is declared after stream, so it is destroyed first
  // and libsndfile never outlives the data it reads.
  struct Closer {
    SNDFILE* file;
    ~Closer() { sf_close(file); }
  } closer{file};

  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 ||
      info.samplerate > kMaxFrequency) {
    LogLoadFailure(name, "unsupported layout (" + std::to_string(info.channels) + " channels, " +
                             std::to_string(info.samplerate) + " Hz)");
    return nullptr;
  }

  // Read in chunks rather than trusting the frame count in the header, which damaged files overstate.
  const auto maxFrames = static_cast<int64_t>(kMaxDecodedSeconds * info.samplerate);
  constexpr sf_count_t kChunkFrames = 4096;
  std::vector<float> samples;
  // The header's frame count is only a hint for reserving memory; the loop's own total enforces
  // the limit.
  if (info.frames > 0 && info.frames <= maxFrames)
    samples.reserve(static_cast<size_t>(info.frames * info.channels));
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
  int64_t total = 0;
  for (;;) {
    // Counts are in frames, not floats: a full stereo chunk is 4096 frames, hence 8192 floats to
    // append.
    sf_count_t got = sf_readf_float(file, chunk.data(), kChunkFrames);
    if (got <= 0) break;
    total += got;
    if (total > maxFrames) {
      LogLoadFailure(name, "longer than the decoding limit");
      return nullptr;
    }
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  // An error counts only if nothing was decoded, so a file damaged midway keeps the samples read
  // before that point.
  if (total == 0 && sf_error(file) != SF_ERR_NO_ERROR) {
    LogLoadFailure(name, sf_strerror(file));
    return nullptr;
  }
  return FromSamples(std::move(name), info.channels, info.samplerate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromDescriptor(std::string name, std::string_view json) {
  // With exceptions off, malformed JSON yields a discarded value, which fails the is_object test
  // below.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object() || !doc.contains("length") || !doc["length"].is_number()) {
    LogLoadFailure(name, "placeholder descriptor needs {\"length\": seconds}");
    return nullptr;
  }
  double length = doc["length"].get<double>();
  if (!std::isfinite(length) || length < 0.0) {
    LogLoadFailure(name, "placeholder length must be a non-negative number");
    return nullptr;
  }
  return Placeholder(std::move(name), length);
}

std::shared_ptr<AudioClip> AudioClip::Placeholder(std::string name, double length) {
  auto clip = std::make_shared<AudioClip>(Key{});
  clip->Asset::name = std::move(name);
  clip->length_ = std::isfinite(length) ? std::max(0.0, length) : 0.0;
  clip->placeholder_ = true;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> samples) {
  // Samples must form whole frames, so 7 floats for 2 channels are refused. Testing channels < 1
  // first also prevents a modulo by zero.
  if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency ||
      samples.size() % static_cast<size_t>(channels) != 0) {
    LogLoadFailure(name, "impossible sample layout");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(Key{});
  clip->Asset::name = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = std::move(samples);
  // Must follow the assignments above, because frames() reads channels_ and samples_. 88,200
  // stereo floats are 44,100 frames, or 1.0 second at 44,100 Hz.
  clip->length_ = static_cast<double>(clip->frames()) / frequency;
  return clip;
}

// Drops the folders, then a final ".clip", then one more extension, so "x.mp3.clip" and "x.mp3"
// share the name "x". Only the last dot counts, making "a.b.ogg" into "a.b", and a leading dot is
// kept, so ".ogg" stays whole.
std::string AudioClip::NameFromAddress(std::string_view address) {
  size_t slash = address.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? address : address.substr(slash + 1);
  if (EndsWith(file, ".clip")) file.remove_suffix(5);
  size_t dot = file.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace engine::audio
