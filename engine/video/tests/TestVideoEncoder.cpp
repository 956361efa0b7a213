#include "TestVideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace engine::video::testing {
namespace {

struct Writer {
  AVFormatContext* out = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AVStream* stream = nullptr;
  ~Writer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (out) {
      if (out->pb) avio_closep(&out->pb);
      avformat_free_context(out);
    }
  }

  // Sends a frame (or the end, when null) and writes every packet that comes out.
  bool Send(AVFrame* f) { return SendTo(codec, stream, f); }

  bool SendTo(AVCodecContext* c, AVStream* s, AVFrame* f) {
    if (avcodec_send_frame(c, f) < 0) return false;
    for (;;) {
      int r = avcodec_receive_packet(c, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      if (packet->duration == 0) packet->duration = 1;
      av_packet_rescale_ts(packet, c->time_base, s->time_base);
      packet->stream_index = s->index;
      if (av_interleaved_write_frame(out, packet) < 0) return false;
    }
  }
};

// The sound track of a test video.
struct SoundTrack {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  int64_t written = 0;  // samples per channel
  ~SoundTrack() {
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }

  bool Open(const char* name, AVFormatContext* out, std::string* why) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(name);
    if (!encoder) return *why = std::string("no ") + name + " encoder in this FFmpeg", false;
    stream = avformat_new_stream(out, nullptr);
    codec = avcodec_alloc_context3(encoder);
    frame = av_frame_alloc();
    if (!stream || !codec || !frame) return *why = "out of memory", false;
    codec->sample_rate = kToneRate;
    codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&codec->ch_layout, 2);
    codec->bit_rate = 96000;
    codec->time_base = AVRational{1, kToneRate};
    codec->thread_count = 1;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec, encoder, nullptr) < 0 || avcodec_parameters_from_context(stream->codecpar, codec) < 0)
      return *why = std::string("cannot open the ") + name + " encoder", false;
    stream->time_base = codec->time_base;
    return true;
  }

  // Encodes the tone up to `until` samples per channel.
  bool WriteUntil(Writer& w, int64_t until, std::string* why) {
    const int chunk = codec->frame_size > 0 ? codec->frame_size : 1024;
    while (written < until) {
      av_frame_unref(frame);
      frame->format = codec->sample_fmt;
      frame->sample_rate = kToneRate;
      frame->nb_samples = chunk;
      if (av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) < 0 || av_frame_get_buffer(frame, 0) < 0)
        return *why = "out of memory", false;
      for (int i = 0; i < chunk; ++i) {
        const double t = static_cast<double>(written + i) / kToneRate;
        const float left = kToneAmplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHz * t));
        for (int ch = 0; ch < 2; ++ch) Put(ch, i, ch == 0 ? left : left * 0.5f);
      }
      frame->pts = written;
      written += chunk;
      if (!w.SendTo(codec, stream, frame)) return *why = "sound encoding failed", false;
    }
    return true;
  }

  bool Finish(Writer& w) { return w.SendTo(codec, stream, nullptr); }

 private:
  void Put(int channel, int index, float value) {
    switch (codec->sample_fmt) {
      case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->data[channel])[index] = value; break;
      case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(frame->data[0])[index * 2 + channel] = value; break;
      case AV_SAMPLE_FMT_S16P:
        reinterpret_cast<int16_t*>(frame->data[channel])[index] = static_cast<int16_t>(value * 32767.0f);
        break;
      case AV_SAMPLE_FMT_S16:
        reinterpret_cast<int16_t*>(frame->data[0])[index * 2 + channel] = static_cast<int16_t>(value * 32767.0f);
        break;
      default: break;  // the encoders the tests use take one of the above
    }
  }
};

}  // namespace

int GreyOfFrame(int index) { return 30 + (index * 17) % 200; }

bool EncodeTestVideo(const TestVideo& video, const std::string& path, std::string* why) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(video.encoder);
  if (!encoder) {
    *why = std::string("no ") + video.encoder + " encoder in this FFmpeg";
    return false;
  }
  Writer w;
  if (avformat_alloc_output_context2(&w.out, nullptr, nullptr, path.c_str()) < 0 || !w.out) {
    *why = "no muxer for " + path;
    return false;
  }
  w.stream = avformat_new_stream(w.out, nullptr);
  w.codec = avcodec_alloc_context3(encoder);
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (!w.stream || !w.codec || !w.frame || !w.packet) {
    *why = "out of memory";
    return false;
  }
  w.codec->width = video.width;
  w.codec->height = video.height;
  w.codec->time_base = AVRational{1, video.fps};
  w.codec->framerate = AVRational{video.fps, 1};
  w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  w.codec->gop_size = 4;
  w.codec->max_b_frames = 2;  // frames come out of the decoder late, some only when it is drained
  w.codec->bit_rate = 800000;
  w.codec->thread_count = 1;
  if (w.out->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (std::strcmp(video.encoder, "libx264") == 0) av_opt_set(w.codec->priv_data, "preset", "ultrafast", 0);
  if (avcodec_open2(w.codec, encoder, nullptr) < 0 ||
      avcodec_parameters_from_context(w.stream->codecpar, w.codec) < 0) {
    *why = std::string("cannot open the ") + video.encoder + " encoder";
    return false;
  }
  w.stream->time_base = w.codec->time_base;
  SoundTrack sound;
  if (video.audioEncoder && !sound.Open(video.audioEncoder, w.out, why)) return false;
  if (avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(w.out, nullptr) < 0) {
    *why = "cannot write " + path;
    return false;
  }
  w.frame->format = AV_PIX_FMT_YUV420P;
  w.frame->width = video.width;
  w.frame->height = video.height;
  if (av_frame_get_buffer(w.frame, 0) < 0) {
    *why = "out of memory";
    return false;
  }
  for (int i = 0; i < video.frames; ++i) {
    if (av_frame_make_writable(w.frame) < 0) return *why = "frame not writable", false;
    // Studio-range luma for the grey, neutral chroma.
    const int y = 16 + GreyOfFrame(i) * 219 / 255;
    for (int row = 0; row < video.height; ++row)  // the top quarter white, to tell up from down
      std::memset(w.frame->data[0] + row * w.frame->linesize[0], row < video.height / 4 ? 235 : y,
                  static_cast<size_t>(video.width));
    for (int plane = 1; plane < 3; ++plane)
      for (int row = 0; row < video.height / 2; ++row)
        std::memset(w.frame->data[plane] + row * w.frame->linesize[plane], 128, static_cast<size_t>(video.width / 2));
    w.frame->pts = i;
    if (!w.Send(w.frame)) return *why = "encoding failed", false;
    if (video.audioEncoder && !sound.WriteUntil(w, static_cast<int64_t>(i + 1) * kToneRate / video.fps, why))
      return false;
  }
  if (!w.Send(nullptr) || (video.audioEncoder && !sound.Finish(w)) || av_write_trailer(w.out) < 0)
    return *why = "finishing the file failed", false;
  return true;
}

}  // namespace engine::video::testing
