#include "TestVideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstring>
#include <memory>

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
  bool Send(AVFrame* f) {
    if (avcodec_send_frame(codec, f) < 0) return false;
    for (;;) {
      int r = avcodec_receive_packet(codec, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      if (packet->duration == 0) packet->duration = 1;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(out, packet) < 0) return false;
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
  }
  if (!w.Send(nullptr) || av_write_trailer(w.out) < 0) return *why = "finishing the file failed", false;
  return true;
}

}  // namespace engine::video::testing
