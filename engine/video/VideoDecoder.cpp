#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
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
constexpr int kIoBufferSize = 1 << 15;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own errors reach the engine log; its chatter does not.
void RouteFfmpegLog(void* avcl, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  int prefix = 1;
  av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) Log::Warning("FFmpeg: " + text);
}

void InstallLogRoute() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(&RouteFfmpegLog); });
}

}  // namespace

struct VideoDecoder::Impl {
  std::string name;
  std::shared_ptr<const std::string> bytes;  // when reading from memory
  size_t position = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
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
    avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  static int Read(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<Impl*>(opaque);
    const size_t left = self->bytes->size() - self->position;
    if (left == 0 || size <= 0) return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, self->bytes->data() + self->position, n);
    self->position += n;
    return static_cast<int>(n);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<Impl*>(opaque);
    const auto size = static_cast<int64_t>(self->bytes->size());
    if (whence & AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(self->position);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return AVERROR(EINVAL);
    if (offset > size || offset < -size) return AVERROR(EINVAL);
    const int64_t target = base + offset;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    self->position = static_cast<size_t>(target);
    return target;
  }

  bool Fail(std::string message, std::string* error) {
    failed = true;
    failure = name + ": " + std::move(message);
    if (error) *error = failure;
    return false;
  }

  bool Open(const std::string& url, std::string* error) {
    InstallLogRoute();
    format = avformat_alloc_context();
    if (!format) return Fail("out of memory", error);
    if (bytes) {
      auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
      if (!buffer) return Fail("out of memory", error);
      io = avio_alloc_context(buffer, kIoBufferSize, 0, this, &Impl::Read, nullptr, &Impl::Seek);
      if (!io) {
        av_free(buffer);
        return Fail("out of memory", error);
      }
      format->pb = io;
      format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r = avformat_open_input(&format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (r < 0) return Fail("not a video we can read (" + AvError(r) + ")", error);  // format freed by FFmpeg
    r = avformat_find_stream_info(format, nullptr);
    if (r < 0) return Fail("no stream information (" + AvError(r) + ")", error);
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

    timeBase = av_q2d(s->time_base);
    startTime = s->start_time != AV_NOPTS_VALUE ? static_cast<double>(s->start_time) * timeBase : 0.0;
    const AVRational fps = av_guess_frame_rate(format, s, nullptr);
    rate = fps.num > 0 && fps.den > 0 ? av_q2d(fps) : 0.0;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
      length = static_cast<double>(format->duration) / AV_TIME_BASE;
    else if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      length = static_cast<double>(s->duration) * timeBase;
    if (!std::isfinite(length) || length < 0.0) length = 0.0;
    return true;
  }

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
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (r < 0) return Fail("cannot read (" + AvError(r) + ")", error), -1;
      if (packet->stream_index != stream) {
        av_packet_unref(packet);
        continue;
      }
      r = avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      if (r < 0 && r != AVERROR(EAGAIN)) return Fail("cannot decode (" + AvError(r) + ")", error), -1;
    }
  }

  bool SeekTo(double time, std::string* error) {
    const auto ts = static_cast<int64_t>(std::floor((time + startTime) / timeBase));
    int r = av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD);
    if (r < 0) r = av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (r < 0) return Fail("cannot seek (" + AvError(r) + ")", error);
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
    if (!std::isfinite(time) || time < 0.0) time = 0.0;
    const bool back = time + kDueTolerance < lastAsked;
    const bool farAhead = shown >= 0.0 && time > shown + kSeekAhead && !inputEnded;
    if ((back || farAhead) && !SeekTo(time, error)) return false;
    lastAsked = time;
    bool fresh = false;
    for (;;) {
      if (!hasAhead) {
        const int r = Receive(error);
        if (r < 0) return false;
        if (r == 0) break;
        hasAhead = true;
        aheadTime = FrameTime(ahead);
      }
      const bool nothingYet = shown < 0.0 && !fresh;
      if (aheadTime > time + kDueTolerance && !nothingYet) break;
      av_frame_unref(due);
      av_frame_move_ref(due, ahead);
      hasAhead = false;
      fresh = true;
      shown = aheadTime;
    }
    return !fresh || Convert(due, target, error);
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::OpenFile(const std::string& path, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->name = path;
  if (!impl->Open("file:" + path, error)) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

std::unique_ptr<VideoDecoder> VideoDecoder::OpenBytes(std::shared_ptr<const std::string> bytes,
                                                      const std::string& name, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->name = name;
  if (!bytes || bytes->empty()) {
    impl->Fail("no bytes", error);
    return nullptr;
  }
  impl->bytes = std::move(bytes);
  if (!impl->Open("", error)) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

double VideoDecoder::duration() const { return impl_->length; }
int VideoDecoder::width() const { return impl_->codec->width; }
int VideoDecoder::height() const { return impl_->codec->height; }
double VideoDecoder::frameRate() const { return impl_->rate; }
uint64_t VideoDecoder::framesDecoded() const { return impl_->decoded; }
double VideoDecoder::shownTime() const { return impl_->shown; }

bool VideoDecoder::ShowFrameAt(double time, ui::Texture2D& target, std::string* error) {
  return impl_->ShowFrameAt(time, target, error);
}

}  // namespace engine::video
