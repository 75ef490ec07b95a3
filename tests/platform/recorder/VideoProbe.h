#pragma once
// Reads a video file back with the codec library: its size, codec, and every frame decoded and counted
// with its time stamp, so tests see what a player's video program would.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace platform::recorder::test {

struct VideoInfo {
  bool opened = false;
  std::string error;
  std::string codec;
  int width = 0, height = 0;
  std::vector<double> frameSeconds;  // each decoded frame's time
  std::vector<int> topLuma, bottomLuma;  // the luma in the middle of each frame's upper and lower quarter
  std::string title;                 // the file's "title" metadata
  int Frames() const { return static_cast<int>(frameSeconds.size()); }
};

inline VideoInfo ProbeVideo(const std::string& path) {
  VideoInfo info;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    info.error = "not a video file";
    return info;
  }
  if (avformat_find_stream_info(format, nullptr) < 0) {
    avformat_close_input(&format);
    info.error = "no stream information";
    return info;
  }
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    avformat_close_input(&format);
    info.error = "no video stream";
    return info;
  }
  if (const AVDictionaryEntry* title = av_dict_get(format->metadata, "title", nullptr, 0)) info.title = title->value;
  AVStream* stream = format->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* context = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(context, stream->codecpar);
  if (!decoder || avcodec_open2(context, decoder, nullptr) < 0) {
    avcodec_free_context(&context);
    avformat_close_input(&format);
    info.error = "no decoder";
    return info;
  }
  info.opened = true;
  info.codec = decoder->name;
  info.width = stream->codecpar->width;
  info.height = stream->codecpar->height;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const auto take = [&] {
    while (avcodec_receive_frame(context, frame) >= 0) {
      info.frameSeconds.push_back(static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream->time_base));
      info.topLuma.push_back(frame->data[0][(frame->height / 4) * frame->linesize[0] + frame->width / 2]);
      info.bottomLuma.push_back(frame->data[0][(frame->height * 3 / 4) * frame->linesize[0] + frame->width / 2]);
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0) take();
    av_packet_unref(packet);
  }
  avcodec_send_packet(context, nullptr);
  take();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return info;
}

}  // namespace platform::recorder::test
