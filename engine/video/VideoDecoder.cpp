/*
 * Turns a container's pictures into textures at the times a caller asks for, and separately
 * decodes its whole sound into a clip. Both paths open a Container, which limits the formats and
 * feeds FFmpeg from a file or from shared bytes. For pictures, ShowFrameAt pulls frames through
 * Receive, dates them with FrameTime, keeps the last due one and passes only that to Convert;
 * SeekTo moves the file and resets this state. For sound, SoundDecoder runs its own packet loop,
 * and Append gathers samples until Finish builds the clip. A picture failure is sticky: later
 * calls return the same message.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine::video {
namespace {

// A frame due within this much of the asked time counts as due (frame times are sums of floats).
constexpr double kDueTolerance = 1e-6;
// Further ahead than this, a jump forward seeks instead of decoding every frame between.
constexpr double kSeekAhead = 2.0;
// Only the containers the game plays; anything else is refused before a demuxer sees it.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
// Bytes FFmpeg asks Container::Read for at a time, 32768; it sizes only the in-memory path's
// buffer.
constexpr int kIoBufferSize = 1 << 15;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own errors reach the engine log; its chatter does not.
void RouteFfmpegLog(void* avcl, int level, const char* format, va_list args) {
  // FFmpeg's levels grow as messages matter less, so "greater than error" drops warnings, info and
  // debug output.
  if (level > AV_LOG_ERROR) return;
  char line[512];
  // Asks FFmpeg to put the component's name in front of the message; a longer line than the buffer
  // is cut short.
  int prefix = 1;
  av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) Log::Warning("FFmpeg: " + text);
}

// The callback is global to the process, so it is set once however many containers open, from
// whichever thread comes first.
void InstallLogRoute() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(&RouteFfmpegLog); });
}

// An opened container over a local file or bytes in memory, restricted to the containers we play.
struct Container {
  std::string name;
  std::shared_ptr<const std::string> bytes;  // when reading from memory
  // Read offset into `bytes`. Read and Seek keep it within 0..size, which is what makes the
  // subtraction in Read unable to wrap.
  size_t position = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;

  Container() = default;
  // Not copyable: `io` carries a pointer to this very object, and the destructor frees what the
  // raw pointers own.
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  ~Container() {
    // The format goes first because it still refers to `io`. FFmpeg leaves a custom `io` to its
    // owner, so it is freed by hand, through io->buffer because FFmpeg may have replaced the
    // buffer allocated in Open.
    avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  static int Read(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<Container*>(opaque);
    const size_t left = self->bytes->size() - self->position;
    // The end must be reported as AVERROR_EOF, as a custom reader should not return 0. With 100
    // bytes, position 90 and size 32768, one call copies 10 and the next reports the end.
    if (left == 0 || size <= 0) return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, self->bytes->data() + self->position, n);
    self->position += n;
    return static_cast<int>(n);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<Container*>(opaque);
    const auto size = static_cast<int64_t>(self->bytes->size());
    // A size query, not a move: it answers with the total and leaves `position` alone.
    if (whence & AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(self->position);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return AVERROR(EINVAL);
    // Bounding the offset first keeps base + offset from overflowing. With size 100 and position
    // 40, SEEK_CUR by 70 passes here but gives target 110 and is refused below; a target of
    // exactly 100 is allowed, and the next Read reports the end.
    if (offset > size || offset < -size) return AVERROR(EINVAL);
    const int64_t target = base + offset;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    self->position = static_cast<size_t>(target);
    return target;
  }

  // Opens `url` ("file:..." or, with bytes set, empty) and reads its stream information. Empty on
  // success, else what went wrong.
  std::string Open(const std::string& url) {
    InstallLogRoute();
    format = avformat_alloc_context();
    if (!format) return "out of memory";
    if (bytes) {
      auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
      if (!buffer) return "out of memory";
      io = avio_alloc_context(buffer, kIoBufferSize, 0, this, &Container::Read, nullptr, &Container::Seek);
      if (!io) {
        av_free(buffer);
        return "out of memory";
      }
      format->pb = io;
      // Tells FFmpeg that `pb` belongs to us, so closing the format does not close it.
      format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r = avformat_open_input(&format, url.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not consume in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (r < 0) return "not a video we can read (" + AvError(r) + ")";  // format freed by FFmpeg
    // Some containers carry too little in their header; this reads ahead into the packets to fill
    // in codec parameters, frame rate and duration, which the callers use next.
    r = avformat_find_stream_info(format, nullptr);
    if (r < 0) return "no stream information (" + AvError(r) + ")";
    return {};
  }
};

}  // namespace

// State of one open picture stream. Its destructor frees the codec side first; `container`, being
// a member, closes only afterwards, so `format` needs no release of its own.
struct VideoDecoder::Impl {
  Container container;
  AVFormatContext* format = nullptr;  // the container's
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* ahead = nullptr;  // decoded, not yet due
  AVFrame* due = nullptr;    // the latest due frame, not yet converted
  SwsContext* scaler = nullptr;
  int stream = -1;
  double timeBase = 0.0;
  double startTime = 0.0;
  double rate = 0.0;
  double length = 0.0;
  bool hasAhead = false;
  double aheadTime = 0.0;
  bool inputEnded = false;
  bool failed = false;
  std::string failure;
  uint64_t decoded = 0;
  // Play time of the latest due frame; -1 means none since opening or since the last seek.
  double shown = -1.0;
  double lastAsked = 0.0;
  double lastFrameTime = -1.0;
  std::vector<uint8_t> converted;
  std::vector<uint8_t> flipped;

  ~Impl() {
    sws_freeContext(scaler);
    av_frame_free(&ahead);
    av_frame_free(&due);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }

  // Returns false so that callers can write `return Fail(...)`. It also marks the decoder failed
  // for good: ShowFrameAt checks `failed` first and does not touch FFmpeg again.
  bool Fail(std::string message, std::string* error) {
    failed = true;
    failure = container.name + ": " + std::move(message);
    if (error) *error = failure;
    return false;
  }

  bool Open(const std::string& url, std::string* error) {
    if (std::string why = container.Open(url); !why.empty()) return Fail(std::move(why), error);
    format = container.format;
    int r = 0;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return Fail("no picture stream we can decode", error);
    AVStream* s = format->streams[stream];
    codec = avcodec_alloc_context3(decoder);
    if (!codec) return Fail("out of memory", error);
    r = avcodec_parameters_to_context(codec, s->codecpar);
    if (r < 0) return Fail("bad codec parameters (" + AvError(r) + ")", error);
    codec->thread_count = 1;  // decoding follows the game's clock on the caller's thread
    r = avcodec_open2(codec, decoder, nullptr);
    if (r < 0) return Fail("cannot open the " + std::string(decoder->name) + " decoder (" + AvError(r) + ")", error);
    if (codec->width <= 0 || codec->height <= 0 || codec->width > ui::Texture2D::kMaxSide ||
        codec->height > ui::Texture2D::kMaxSide)
      return Fail("picture size out of range", error);
    packet = av_packet_alloc();
    ahead = av_frame_alloc();
    due = av_frame_alloc();
    if (!packet || !ahead || !due) return Fail("out of memory", error);

    // Seconds per timestamp tick. With a time base of 1/90000, a start_time of 9000 gives a
    // startTime of 0.1 s, which FrameTime subtracts so that play time begins at 0.
    timeBase = av_q2d(s->time_base);
    startTime = s->start_time != AV_NOPTS_VALUE ? static_cast<double>(s->start_time) * timeBase : 0.0;
    const AVRational fps = av_guess_frame_rate(format, s, nullptr);
    rate = fps.num > 0 && fps.den > 0 ? av_q2d(fps) : 0.0;
    // The container's duration counts in AV_TIME_BASE units, millionths of a second (12500000 is
    // 12.5 s), while the stream's counts in its own ticks. With neither, `length` stays 0.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
      length = static_cast<double>(format->duration) / AV_TIME_BASE;
    else if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      length = static_cast<double>(s->duration) * timeBase;
    if (!std::isfinite(length) || length < 0.0) length = 0.0;
    return true;
  }

  // Play time of a frame in seconds. It updates lastFrameTime, so call it once per decoded frame,
  // in order. A frame without a timestamp follows the previous one by one frame period: after 0.40
  // at 25 frames per second comes 0.44.
  double FrameTime(const AVFrame* frame) {
    double t;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
      t = static_cast<double>(frame->best_effort_timestamp) * timeBase - startTime;
    else
      t = lastFrameTime < 0.0 ? 0.0 : lastFrameTime + (rate > 0.0 ? 1.0 / rate : 0.0);
    lastFrameTime = t;
    return t;
  }

  // 1: a frame in `ahead`; 0: the stream ended; -1: damaged input (failure set).
  int Receive(std::string* error) {
    // Asks the decoder for a frame before feeding it, since one packet may yield no frame or
    // several. EAGAIN means it needs another packet, so the loop reads on until a frame comes out,
    // the stream ends or something fails.
    for (;;) {
      int r = avcodec_receive_frame(codec, ahead);
      if (r == 0) {
        ++decoded;
        return 1;
      }
      if (r == AVERROR_EOF) return 0;
      if (r != AVERROR(EAGAIN)) return Fail("cannot decode (" + AvError(r) + ")", error), -1;
      if (inputEnded) return 0;
      r = av_read_frame(format, packet);
      if (r == AVERROR_EOF) {
        inputEnded = true;
        // A null packet starts draining: the decoder then gives up the frames it held back for
        // reordering, and reports EOF after the last. Without it the final pictures would be lost.
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (r < 0) return Fail("cannot read (" + AvError(r) + ")", error), -1;
      // The file's packets are interleaved, so sound and other streams turn up here and are
      // dropped.
      if (packet->stream_index != stream) {
        av_packet_unref(packet);
        continue;
      }
      r = avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      if (r < 0 && r != AVERROR(EAGAIN)) return Fail("cannot decode (" + AvError(r) + ")", error), -1;
    }
  }

  // Moves to the keyframe at or before `time`, not to the exact frame; ShowFrameAt then decodes
  // forward to it. Play time becomes stream ticks by adding startTime back: time 2.5, startTime
  // 0.5 and a time base of 1/1024 give 3072.
  bool SeekTo(double time, std::string* error) {
    const auto ts = static_cast<int64_t>(std::floor((time + startTime) / timeBase));
    int r = av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD);
    // When the timestamp cannot be reached, fall back to tick 0, accepting a frame that is not a
    // keyframe.
    if (r < 0) r = av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (r < 0) return Fail("cannot seek (" + AvError(r) + ")", error);
    // Drops the frames and references the decoder holds from the old position, and ends draining
    // so that it takes packets again. The fields below must be reset with it, or the old
    // look-ahead frame would be taken for one at the new position.
    avcodec_flush_buffers(codec);
    av_frame_unref(ahead);
    hasAhead = false;
    inputEnded = false;
    shown = -1.0;
    lastFrameTime = -1.0;
    return true;
  }

  bool Convert(const AVFrame* frame, ui::Texture2D& target, std::string* error) {
    const int w = frame->width, h = frame->height;
    if (w <= 0 || h <= 0 || w > ui::Texture2D::kMaxSide || h > ui::Texture2D::kMaxSide)
      return Fail("picture size out of range", error);
    // Reuses the scaler while size and pixel format stay the same and replaces it when they change
    // mid-stream. Input and output sizes are equal, so only the pixel format is converted.
    scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return Fail("cannot convert its pixel format", error);
    const size_t stride = static_cast<size_t>(w) * 4;
    converted.resize(stride * static_cast<size_t>(h));
    uint8_t* planes[4] = {converted.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides) != h)
      return Fail("cannot convert a frame", error);
    flipped.resize(converted.size());
    // With h = 4, decoded row 0 goes to row 3 and row 3 to row 0.
    for (int y = 0; y < h; ++y)  // the texture's rows run from the bottom up
      std::memcpy(flipped.data() + static_cast<size_t>(h - 1 - y) * stride,
                  converted.data() + static_cast<size_t>(y) * stride, stride);
    target.SetPixelData(w, h, flipped);
    return true;
  }

  bool ShowFrameAt(double time, ui::Texture2D& target, std::string* error) {
    if (failed) {
      if (error) *error = failure;
      return false;
    }
    // NaN, infinite and negative times all show the start of the video.
    if (!std::isfinite(time) || time < 0.0) time = 0.0;
    // Going back is judged against the last time asked, not the frame shown: asking again for 0.50
    // while the frame of 0.48 is up must not seek.
    const bool back = time + kDueTolerance < lastAsked;
    // With the frame of 1.0 shown, asking for 3.5 seeks but 2.5 decodes through. Once the input
    // has been read to its end there is nothing further to jump to, so no seek is made.
    const bool farAhead = shown >= 0.0 && time > shown + kSeekAhead && !inputEnded;
    if ((back || farAhead) && !SeekTo(time, error)) return false;
    lastAsked = time;
    bool fresh = false;
    // Takes frames until one lies in the future. With frames at 0, 0.04, 0.08 and 0.12, asking for
    // 0.1 passes the first three through `due`, leaves 0.08 there and keeps 0.12 in `ahead` for a
    // later call. At the end of the stream the last frame simply stays.
    for (;;) {
      if (!hasAhead) {
        const int r = Receive(error);
        if (r < 0) return false;
        if (r == 0) break;
        hasAhead = true;
        aheadTime = FrameTime(ahead);
      }
      // After opening or seeking, the first frame is taken even if it is not due yet, so the
      // target gets a picture when the stream starts late.
      const bool nothingYet = shown < 0.0 && !fresh;
      if (aheadTime > time + kDueTolerance && !nothingYet) break;
      av_frame_unref(due);
      av_frame_move_ref(due, ahead);
      hasAhead = false;
      fresh = true;
      shown = aheadTime;
    }
    // Only the last due frame is converted, so skipped ones cost decoding alone. When no new frame
    // came due, the target is left as it is and the call succeeds.
    return !fresh || Convert(due, target, error);
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::OpenFile(const std::string& path, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->container.name = path;
  // The "file:" prefix makes FFmpeg take the rest as a local path, even when it contains a colon
  // that would otherwise read as a protocol. On failure, Impl's destructor releases whatever had
  // been opened.
  if (!impl->Open("file:" + path, error)) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

std::unique_ptr<VideoDecoder> VideoDecoder::OpenBytes(std::shared_ptr<const std::string> bytes,
                                                      const std::string& name, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->container.name = name;
  if (!bytes || bytes->empty()) {
    impl->Fail("no bytes", error);
    return nullptr;
  }
  // Shares ownership, so the bytes live as long as the decoder reads from them. The empty url
  // below goes with this: the data comes through Container's callbacks.
  impl->container.bytes = std::move(bytes);
  if (!impl->Open("", error)) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

namespace {

// Decodes the main audio stream of an opened container into interleaved floats.
class SoundDecoder {
 public:
  explicit SoundDecoder(Container& container) : c_(container) {}
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;
  ~SoundDecoder() {
    swr_free(&resampler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
  }

  // Null with `error` empty when there is no audio stream.
  std::shared_ptr<audio::AudioClip> Decode(std::string* error) {
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(c_.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    // A silent video is not an error, so `error` is left alone; a stream that exists but has no
    // decoder is one.
    if (stream_ == AVERROR_STREAM_NOT_FOUND) return nullptr;
    if (stream_ < 0 || !decoder) return Fail("no sound stream we can decode", error);
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_) return Fail("out of memory", error);
    int r = avcodec_parameters_to_context(codec_, c_.format->streams[stream_]->codecpar);
    if (r < 0) return Fail("bad sound codec parameters (" + AvError(r) + ")", error);
    codec_->thread_count = 1;
    r = avcodec_open2(codec_, decoder, nullptr);
    if (r < 0) return Fail("cannot open the " + std::string(decoder->name) + " decoder (" + AvError(r) + ")", error);
    rate_ = codec_->sample_rate;
    const int inChannels = codec_->ch_layout.nb_channels;
    if (rate_ <= 0 || rate_ > 384000 || inChannels <= 0) return Fail("sound format out of range", error);
    // Mono stays mono; anything wider than stereo is mixed down to two channels by the resampler.
    channels_ = std::min(inChannels, 2);
    // The limit counts samples per channel: at 48000 Hz, 600 s is 28800000.
    maxFrames_ = static_cast<size_t>(VideoDecoder::kMaxSoundSeconds * rate_);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return Fail("out of memory", error);

    bool inputEnded = false;
    for (;;) {
      r = avcodec_receive_frame(codec_, frame_);
      if (r == 0) {
        if (!Append(error)) return nullptr;
        // The length limit is reached, so the rest of the file is not read.
        if (cut_) break;
        continue;
      }
      if (r == AVERROR_EOF) break;
      if (r != AVERROR(EAGAIN)) return Damaged("cannot decode the sound (" + AvError(r) + ")", error);
      if (inputEnded) break;
      r = av_read_frame(c_.format, packet_);
      if (r == AVERROR_EOF) {
        inputEnded = true;
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (r < 0) return Damaged("cannot read the sound (" + AvError(r) + ")", error);
      if (packet_->stream_index != stream_) {
        av_packet_unref(packet_);
        continue;
      }
      r = avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
      if (r < 0 && r != AVERROR(EAGAIN)) return Damaged("cannot decode the sound (" + AvError(r) + ")", error);
    }
    if (cut_)
      Log::Warning(c_.name + ": sound longer than " + std::to_string(static_cast<int>(VideoDecoder::kMaxSoundSeconds)) +
                   " s; the rest is not played");
    return Finish(error);
  }

 private:
  std::shared_ptr<audio::AudioClip> Fail(std::string message, std::string* error) {
    if (error) *error = c_.name + ": " + std::move(message);
    return nullptr;
  }

  // A file that breaks part way keeps the sound decoded so far, as the picture does.
  std::shared_ptr<audio::AudioClip> Damaged(std::string message, std::string* error) {
    if (samples_.empty()) return Fail(std::move(message), error);
    Log::Warning(c_.name + ": " + message + "; playing the sound decoded so far");
    return Finish(error);
  }

  // Gives up samples_ to the clip, so it is the last step of a decode.
  std::shared_ptr<audio::AudioClip> Finish(std::string* error) {
    if (samples_.empty()) return Fail("the sound stream holds no samples", error);
    auto clip = audio::AudioClip::FromSamples(audio::AudioClip::NameFromAddress(c_.name), channels_, rate_,
                                              std::move(samples_));
    if (!clip) return Fail("the sound cannot be played", error);
    return clip;
  }

  bool Append(std::string* error) {
    // Built at the first frame, from that frame's own layout, format and rate, and kept for the
    // rest. The output is interleaved float at rate_ with channels_ channels.
    if (!resampler_) {
      AVChannelLayout out = {};
      av_channel_layout_default(&out, channels_);
      const int r = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_FLT, rate_, &frame_->ch_layout,
                                        static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&out);
      if (r < 0 || swr_init(resampler_) < 0) {
        Fail("cannot convert its sound format", error);
        return false;
      }
    }
    // An upper bound on what the conversion may produce. The vector grows by that much and is
    // trimmed to the real count afterwards: with two channels, 2048 floats held and 1024 samples
    // got, it ends at 4096.
    const int room = swr_get_out_samples(resampler_, frame_->nb_samples);
    if (room < 0) {
      Fail("cannot convert its sound", error);
      return false;
    }
    const size_t at = samples_.size();
    samples_.resize(at + static_cast<size_t>(room) * static_cast<size_t>(channels_));
    // Taken after the resize, which may have moved the storage.
    auto* out = reinterpret_cast<uint8_t*>(samples_.data() + at);
    const int got = swr_convert(resampler_, &out, room, const_cast<const uint8_t**>(frame_->extended_data),
                                frame_->nb_samples);
    av_frame_unref(frame_);
    if (got < 0) {
      samples_.resize(at);
      Fail("cannot convert its sound", error);
      return false;
    }
    samples_.resize(at + static_cast<size_t>(got) * static_cast<size_t>(channels_));
    if (samples_.size() / static_cast<size_t>(channels_) >= maxFrames_) {
      samples_.resize(maxFrames_ * static_cast<size_t>(channels_));
      cut_ = true;
    }
    return true;
  }

  // Only referenced: the container must be open already and outlive this object.
  Container& c_;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwrContext* resampler_ = nullptr;
  int stream_ = -1;
  int rate_ = 0;
  int channels_ = 0;
  size_t maxFrames_ = 0;
  bool cut_ = false;
  std::vector<float> samples_;
};

// Opens a container of its own for the sound, so its read position is independent of any
// VideoDecoder playing the same bytes.
std::shared_ptr<audio::AudioClip> DecodeSoundOf(Container& container, const std::string& url, std::string* error) {
  if (std::string why = container.Open(url); !why.empty()) {
    if (error) *error = container.name + ": " + why;
    return nullptr;
  }
  return SoundDecoder(container).Decode(error);
}

}  // namespace

std::shared_ptr<audio::AudioClip> VideoDecoder::DecodeSoundFile(const std::string& path, std::string* error) {
  Container container;
  container.name = path;
  return DecodeSoundOf(container, "file:" + path, error);
}

std::shared_ptr<audio::AudioClip> VideoDecoder::DecodeSoundBytes(std::shared_ptr<const std::string> bytes,
                                                                 const std::string& name, std::string* error) {
  Container container;
  container.name = name;
  if (!bytes || bytes->empty()) {
    if (error) *error = name + ": no bytes";
    return nullptr;
  }
  container.bytes = std::move(bytes);
  return DecodeSoundOf(container, "", error);
}

double VideoDecoder::duration() const { return impl_->length; }
// `codec` is set here, because the Open functions hand out a decoder only after Impl::Open
// succeeded.
int VideoDecoder::width() const { return impl_->codec->width; }
int VideoDecoder::height() const { return impl_->codec->height; }
double VideoDecoder::frameRate() const { return impl_->rate; }
uint64_t VideoDecoder::framesDecoded() const { return impl_->decoded; }
double VideoDecoder::shownTime() const { return impl_->shown; }

bool VideoDecoder::ShowFrameAt(double time, ui::Texture2D& target, std::string* error) {
  return impl_->ShowFrameAt(time, target, error);
}

}  // namespace engine::video
