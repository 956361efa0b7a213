/*
 * Supplies the frame step and the sine tones shared by the audio tests. EncodeSine computes
 * samples and lets libsndfile write them through the GrowingBuffer callbacks, which reach their
 * buffer through the user pointer, then returns the collected bytes. SineClip uses the same
 * formula but hands the samples straight to AudioClip.
 */
#pragma once
// Builds real encoded audio in memory with libsndfile, so decode tests need no binary fixtures.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio::testing {

inline constexpr double kFrame = 1.0 / 30.0;

// A file in memory for libsndfile. The callbacks are static because the library takes plain
// function pointers; the buffer itself arrives as user.
struct GrowingBuffer {
  std::vector<uint8_t> bytes;
  sf_count_t position = 0;

  static GrowingBuffer& Of(void* user) { return *static_cast<GrowingBuffer*>(user); }
  static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }
  static sf_count_t Tell(void* user) { return Of(user).position; }
  static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    GrowingBuffer& b = Of(user);
    // Any whence other than SEEK_SET and SEEK_CUR counts from the end: in 100 bytes, offset -10
    // leads to 90. A target below 0 returns -1 and leaves the position alone; one past the end is
    // allowed.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? b.position : Length(user);
    if (base + offset < 0) return -1;
    b.position = base + offset;
    return b.position;
  }
  static sf_count_t Read(void* out, sf_count_t count, void* user) {
    GrowingBuffer& b = Of(user);
    // With 100 bytes and the position at 95, a request for 10 gives 5. Past the end the difference
    // is negative and is clamped to 0.
    sf_count_t n = std::clamp<sf_count_t>(Length(user) - b.position, 0, count);
    if (n > 0) std::memcpy(out, b.bytes.data() + b.position, static_cast<size_t>(n));
    b.position += n;
    return n;
  }
  static sf_count_t Write(const void* data, sf_count_t count, void* user) {
    GrowingBuffer& b = Of(user);
    auto end = static_cast<size_t>(b.position + count);
    // Grows but never shrinks, so a writer can seek back and overwrite a header in place. At
    // position 90 of 100, writing 20 bytes makes the size 110.
    if (end > b.bytes.size()) b.bytes.resize(end);
    std::memcpy(b.bytes.data() + b.position, data, static_cast<size_t>(count));
    b.position += count;
    return count;
  }
};

// True when this libsndfile can write (and so read) the format.
inline bool CanEncode(int format, int channels, int frequency) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = frequency;
  return sf_format_check(&info) != 0;
}

// A sine tone at half scale, encoded in `format`; empty when the encoder refuses.
inline std::vector<uint8_t> EncodeSine(int format, double seconds, int frequency, int channels,
                                       double toneHz = 441.0) {
  SF_VIRTUAL_IO io{&GrowingBuffer::Length, &GrowingBuffer::Seek, &GrowingBuffer::Read, &GrowingBuffer::Write,
                   &GrowingBuffer::Tell};
  GrowingBuffer buffer;
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = frequency;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &buffer);
  if (file == nullptr) return {};
  // Rounds instead of truncating, so a product that lands just below a whole number does not lose
  // a frame.
  auto frames = static_cast<sf_count_t>(std::llround(seconds * frequency));
  std::vector<float> samples(static_cast<size_t>(frames * channels));
  for (sf_count_t i = 0; i < frames; ++i) {
    auto value = static_cast<float>(
        0.5 * std::sin(2.0 * std::numbers::pi * toneHz * static_cast<double>(i) / frequency));
    // Samples are interleaved: in stereo, frame 3 fills indexes 6 and 7 with the same value.
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i * channels + c)] = value;
  }
  sf_writef_float(file, samples.data(), frames);
  // Closing may still write through the callbacks, for example to complete a header, so the bytes
  // are taken only afterwards.
  sf_close(file);
  // A member of a local is not moved implicitly on return; without the move the bytes would be
  // copied.
  return std::move(buffer.bytes);
}

// A clip made straight from samples: the same tone, no codec in between.
inline std::shared_ptr<const AudioClip> SineClip(std::string name, double seconds, int frequency,
                                                 double toneHz = 441.0) {
  std::vector<float> samples(static_cast<size_t>(std::llround(seconds * frequency)));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(
        0.5 * std::sin(2.0 * std::numbers::pi * toneHz * static_cast<double>(i) / frequency));
  }
  return AudioClip::FromSamples(std::move(name), 1, frequency, std::move(samples));
}

}  // namespace engine::audio::testing
