/*
 * Encodes a video file from callbacks: `paint` fills the planes of each picture and `soundOf`
 * supplies samples by index. EncodeVideo sets up the muxer, the picture encoder and, if asked for,
 * a SoundTrack, writes the header, then alternates one picture with the sound that belongs to it.
 * Both encoders send their packets through Writer::SendTo into the same output, and both are
 * drained before the trailer is written. RgbaToYuv converts an RGBA image into the plane layout
 * that `paint` receives.
 */
#include "engine/video/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>

namespace engine::video {
namespace {

// Owns the muxer, the picture encoder and the scratch frame and packet, so every early return in
// EncodeVideo cleans up. `stream` belongs to `out` and is not freed separately.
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
    // Each call takes packets until the encoder has none left, so the next frame is always
    // accepted. A null frame starts draining, and EOF then marks the last packet.
    if (avcodec_send_frame(c, f) < 0) return false;
    for (;;) {
      int r = avcodec_receive_packet(c, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // One tick of the encoder's time base, that is one picture or one sample, so it has to be
      // set before the rescale.
      if (packet->duration == 0) packet->duration = 1;
      // The muxer may pick its own stream time base when the header is written. Picture 5 at 1/25
      // becomes 2560 in a stream that counts in 1/12800.
      av_packet_rescale_ts(packet, c->time_base, s->time_base);
      packet->stream_index = s->index;
      // Orders packets of both streams by time and takes over the packet's data, leaving `packet`
      // blank for the next round.
      if (av_interleaved_write_frame(out, packet) < 0) return false;
    }
  }
};

// The sound track: the caller's samples, encoded in the encoder's own sample format.
struct SoundTrack {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  int64_t written = 0;  // samples per channel
  ~SoundTrack() {
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }

  // Adds a stream to `out`, so it must run before the header is written. The format chosen is the
  // first one the encoder lists, and Put must be able to write it.
  bool Open(const char* name, int rate, AVFormatContext* out, std::string* why) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(name);
    if (!encoder) return *why = std::string("no ") + name + " encoder in this FFmpeg", false;
    stream = avformat_new_stream(out, nullptr);
    codec = avcodec_alloc_context3(encoder);
    frame = av_frame_alloc();
    if (!stream || !codec || !frame) return *why = "out of memory", false;
    codec->sample_rate = rate;
    codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&codec->ch_layout, 2);
    codec->bit_rate = 96000;
    codec->time_base = AVRational{1, rate};
    codec->thread_count = 1;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec, encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, codec) < 0)
      return *why = std::string("cannot open the ") + name + " encoder", false;
    stream->time_base = codec->time_base;
    return true;
  }

  // Encodes the sound up to `until` samples per channel.
  bool WriteUntil(Writer& w, int64_t until, const SampleSound& sample, std::string* why) {
    const int chunk = codec->frame_size > 0 ? codec->frame_size : 1024;
    // Works in whole chunks, so `written` may pass `until`, and the next call continues from
    // there. At 48000 Hz, 25 pictures per second and chunks of 1024, the first picture asks for
    // 1920 and gets 2048; the second asks for 3840 and gets 4096.
    while (written < until) {
      // The encoder may still hold the previous buffer, so each chunk gets a new one. Unref also
      // clears the fields, which is why they are set again.
      av_frame_unref(frame);
      frame->format = codec->sample_fmt;
      frame->sample_rate = codec->sample_rate;
      frame->nb_samples = chunk;
      if (av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) < 0 ||
          av_frame_get_buffer(frame, 0) < 0)
        return *why = "out of memory", false;
      for (int i = 0; i < chunk; ++i) {
        float left = 0.0f, right = 0.0f;
        sample(written + i, left, right);
        Put(0, i, left);
        Put(1, i, right);
      }
      frame->pts = written;
      written += chunk;
      if (!w.SendTo(codec, stream, frame)) return *why = "sound encoding failed", false;
    }
    return true;
  }

  bool Finish(Writer& w) { return w.SendTo(codec, stream, nullptr); }

 private:
  // Planar formats keep one array per channel; packed ones alternate, so sample 3 of channel 1
  // lands in slot 7. The 16-bit cases need `value` within -1..1, which maps to -32767..32767.
  void Put(int channel, int index, float value) {
    switch (codec->sample_fmt) {
      case AV_SAMPLE_FMT_FLTP:
        reinterpret_cast<float*>(frame->data[channel])[index] = value;
        break;
      case AV_SAMPLE_FMT_FLT:
        reinterpret_cast<float*>(frame->data[0])[index * 2 + channel] = value;
        break;
      case AV_SAMPLE_FMT_S16P:
        reinterpret_cast<int16_t*>(frame->data[channel])[index] = static_cast<int16_t>(value * 32767.0f);
        break;
      case AV_SAMPLE_FMT_S16:
        reinterpret_cast<int16_t*>(frame->data[0])[index * 2 + channel] =
            static_cast<int16_t>(value * 32767.0f);
        break;
      default:
        break;  // the encoders in use take one of the above
    }
  }
};

}  // namespace

bool EncodeVideo(const VideoEncoding& video, const std::string& path, const PaintFrame& paint,
                 const SampleSound& soundOf, std::string* why) {
  const bool withSound = !video.audioEncoder.empty();
  const AVCodec* encoder = avcodec_find_encoder_by_name(video.encoder.c_str());
  if (!encoder) {
    *why = "no " + video.encoder + " encoder in this FFmpeg";
    return false;
  }
  Writer w;
  // The muxer is chosen from the extension of `path`.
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
  // One tick per picture, so a picture's index serves as its timestamp.
  w.codec->time_base = AVRational{1, video.fps};
  w.codec->framerate = AVRational{video.fps, 1};
  w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  w.codec->gop_size = 4;
  w.codec->max_b_frames = 2;  // frames come out of the decoder late, some only when it is drained
  w.codec->bit_rate = video.bitRate;
  w.codec->thread_count = 1;
  // Such containers keep the codec's setup data in their own header, so the encoder must be told
  // before it is opened.
  if (w.out->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (video.encoder == "libx264") av_opt_set(w.codec->priv_data, "preset", "ultrafast", 0);
  if (avcodec_open2(w.codec, encoder, nullptr) < 0 ||
      avcodec_parameters_from_context(w.stream->codecpar, w.codec) < 0) {
    *why = "cannot open the " + video.encoder + " encoder";
    return false;
  }
  w.stream->time_base = w.codec->time_base;
  // Declared after `w`, so its encoder is freed before the muxer that owns its stream.
  SoundTrack sound;
  if (withSound && !sound.Open(video.audioEncoder.c_str(), video.soundRate, w.out, why)) return false;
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
    // With B-frames the encoder may still hold the last picture. This then moves the frame to a
    // buffer of its own, so the plane pointers are read again for each picture.
    if (av_frame_make_writable(w.frame) < 0) return *why = "frame not writable", false;
    YuvPlanes planes;
    for (int p = 0; p < 3; ++p) {
      planes.data[p] = w.frame->data[p];
      planes.stride[p] = w.frame->linesize[p];
    }
    planes.width = video.width;
    planes.height = video.height;
    paint(i, planes);
    w.frame->pts = i;
    if (!w.Send(w.frame)) return *why = "encoding failed", false;
    // Computed from the start each time, so rounding does not add up: at 44100 Hz and 24 pictures
    // per second the targets are 1837, then 3675.
    if (withSound &&
        !sound.WriteUntil(w, static_cast<int64_t>(i + 1) * video.soundRate / video.fps, soundOf, why))
      return false;
  }
  if (!w.Send(nullptr) || (withSound && !sound.Finish(w)) || av_write_trailer(w.out) < 0)
    return *why = "finishing the file failed", false;
  return true;
}

// Expects tightly packed rows of width * 4 bytes and ignores alpha. Luma runs from 16 for black to
// 235 for white; greys give 128 in both chroma planes, and pure blue gives 41, 240 and 110.
void RgbaToYuv(const uint8_t* rgba, YuvPlanes& planes) {
  auto at = [&](int x, int y) { return rgba + (static_cast<size_t>(y) * planes.width + x) * 4; };
  auto clampByte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  for (int y = 0; y < planes.height; ++y)
    for (int x = 0; x < planes.width; ++x) {
      const uint8_t* p = at(x, y);
      planes.data[0][y * planes.stride[0] + x] =
          clampByte(16 + (65.481 * p[0] + 128.553 * p[1] + 24.966 * p[2]) / 255);
    }
  for (int y = 0; y < planes.height / 2; ++y)
    for (int x = 0; x < planes.width / 2; ++x) {
      // Each chroma sample is the average of a 2 by 2 block: the one at (1, 0) covers columns 2
      // and 3 of rows 0 and 1.
      double r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint8_t* p = at(2 * x + dx, 2 * y + dy);
          r += p[0] / 4.0;
          g += p[1] / 4.0;
          b += p[2] / 4.0;
        }
      planes.data[1][y * planes.stride[1] + x] =
          clampByte(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255);
      planes.data[2][y * planes.stride[2] + x] = clampByte(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255);
    }
}

}  // namespace engine::video
