/*
 * Encodes RGBA pictures into an MP4 file through the FFmpeg libraries. Open chooses an encoder
 * with Probe, prepares the codec, the container and one reusable frame, and writes the header.
 * Encode converts a picture into that frame and sends it to the codec, and Drain moves the
 * finished packets to the file; Finish empties the codec, writes the trailer and closes the file.
 * The calls must come in that order, and headerWritten tells whether pictures are accepted.
 * Library owns the FFmpeg objects, so a failing step can simply return and leave their release to
 * its destructor.
 */
#include "platform/recorder/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <mutex>
#include <string_view>

namespace platform::recorder {
namespace {

// The encoders tried in order when none is named.
constexpr std::array<const char*, 2> kPreferred = {"libx264", "mpeg4"};

std::string Describe(const char* what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return std::string(what) + ": " + text;
}

const AVCodec* FindEncoder(const std::string& name) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
  return codec && av_codec_is_encoder(codec) ? codec : nullptr;
}

// Settings for a recording of the game: quick to encode, a steady quality, no frames held back.
void Configure(AVCodecContext* context, const VideoEncoder::Settings& settings) {
  context->width = settings.width;
  context->height = settings.height;
  // Time is counted in whole frames, so the caller's stamps serve unchanged: at 30 per second,
  // stamp 45 shows at 1.5 s.
  context->time_base = AVRational{1, settings.framesPerSecond};
  context->framerate = AVRational{settings.framesPerSecond, 1};
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most two seconds between key frames, 60 frames at 30 per second, which keeps seeking quick.
  context->gop_size = settings.framesPerSecond * 2;
  context->max_b_frames = 0;
  context->thread_count = settings.threads;
  // These options live in libx264's private data, so they are set for that encoder alone.
  if (std::string_view(context->codec->name) == "libx264") {
    av_opt_set(context->priv_data, "preset", "veryfast", 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    av_opt_set(context->priv_data, "crf", "23", 0);
  } else {
    context->bit_rate = 4'000'000;
    context->flags |= AV_CODEC_FLAG_QSCALE;
    // The flag above selects a fixed quantiser, here 4, which FFmpeg expects in its lambda units.
    context->global_quality = FF_QP2LAMBDA * 4;
  }
}

}  // namespace

// The FFmpeg objects of one output file. Open makes a new set and a successful Finish drops it;
// the scaler's width and height record the input size it was built for.
struct VideoEncoder::Library {
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int scalerWidth = 0, scalerHeight = 0;
  bool headerWritten = false;

  // The free functions accept null, so this also clears up after an Open that stopped halfway. The
  // file is closed separately because avformat_free_context does not do it; the stream goes with
  // the format.
  ~Library() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Hands every packet the encoder has ready to the file.
  bool Drain(std::string* error) {
    // One frame sent may yield no packet or several. EAGAIN means the codec wants more input and
    // EOF that it has been emptied; both are a normal end.
    for (;;) {
      const int got = avcodec_receive_packet(context, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) {
        *error = Describe("the video encoder failed", got);
        return false;
      }
      // Each frame shows for one step of the rate at least: a last frame of no length would be cut
      // from the video by the file's edit list.
      if (packet->duration <= 0) packet->duration = 1;
      // The muxer may pick its own time base when the header is written. If that is 1/15360, one
      // frame at 30 per second becomes 512 units; the duration is converted too, so it must be set
      // before this.
      av_packet_rescale_ts(packet, context->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // This call takes over the packet's data and leaves it blank, ready for the next round.
      const int written = av_interleaved_write_frame(format, packet);
      // Output is buffered, so a failed write may show up only in the I/O context's own error
      // field.
      if (written < 0 || format->pb->error < 0) {
        *error = Describe("the video file could not be written", written < 0 ? written : format->pb->error);
        return false;
      }
    }
  }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

std::string VideoEncoder::Probe(const std::string& codec, std::string* error) {
  // The library's own notes (the encoder's settings at every open) would fill the game's output; its
  // failures come back as codes, which the recorder reports.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  if (!av_guess_format("mp4", nullptr, nullptr)) {
    *error = "the codec library has no MP4 writer";
    return "";
  }
  std::string last = "the codec library has no H.264 or MPEG-4 encoder";
  for (const char* name : kPreferred) {
    // A name outside kPreferred skips both entries and gets its own message after the loop.
    if (!codec.empty() && codec != name) continue;
    const AVCodec* encoder = FindEncoder(name);
    if (!encoder) continue;
    AVCodecContext* context = avcodec_alloc_context3(encoder);
    if (!context) continue;
    Settings settings;
    // An encoder can be listed and still refuse to open, so a small trial context is opened and
    // freed at once.
    settings.width = settings.height = 64;
    settings.threads = 1;
    Configure(context, settings);
    const int opened = avcodec_open2(context, encoder, nullptr);
    avcodec_free_context(&context);
    if (opened >= 0) return name;
    last = Describe((std::string("the ") + name + " encoder does not open").c_str(), opened);
  }
  if (!codec.empty() && codec != kPreferred[0] && codec != kPreferred[1]) last = "no encoder is named " + codec;
  *error = last;
  return "";
}

bool VideoEncoder::Open(const std::string& path, const Settings& settings, std::string* error) {
  // Replacing the set also releases what an earlier, unfinished Open left behind.
  lib = std::make_unique<Library>();
  // YUV420P stores colour at half the width and height, hence the even sides.
  if (settings.width < 16 || settings.height < 16 || settings.width % 2 || settings.height % 2 ||
      settings.framesPerSecond < 1) {
    *error = "the video's size must be even and at least 16 pixels a side";
    return false;
  }
  codecName = Probe(settings.codec, error);
  if (codecName.empty()) return false;
  const AVCodec* encoder = FindEncoder(codecName);
  int status = avformat_alloc_output_context2(&lib->format, nullptr, "mp4", path.c_str());
  if (status < 0 || !lib->format) {
    *error = Describe("the MP4 writer could not be made", status);
    return false;
  }
  for (const auto& [key, value] : settings.metadata) av_dict_set(&lib->format->metadata, key.c_str(), value.c_str(), 0);
  lib->context = avcodec_alloc_context3(encoder);
  lib->frame = av_frame_alloc();
  lib->packet = av_packet_alloc();
  lib->stream = avformat_new_stream(lib->format, nullptr);
  if (!lib->context || !lib->frame || !lib->packet || !lib->stream) {
    *error = "out of memory for the video encoder";
    return false;
  }
  Configure(lib->context, settings);
  // MP4 keeps the codec's setup data in the file's header instead of the packets; the codec must
  // know this before it is opened.
  if (lib->format->oformat->flags & AVFMT_GLOBALHEADER) lib->context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((status = avcodec_open2(lib->context, encoder, nullptr)) < 0) {
    *error = Describe("the video encoder does not open", status);
    return false;
  }
  // Copied after avcodec_open2, because opening is what fills in the setup data the header needs.
  avcodec_parameters_from_context(lib->stream->codecpar, lib->context);
  lib->stream->time_base = lib->context->time_base;
  lib->frame->format = lib->context->pix_fmt;
  lib->frame->width = settings.width;
  lib->frame->height = settings.height;
  if ((status = av_frame_get_buffer(lib->frame, 0)) < 0) {
    *error = Describe("no memory for the video's frame", status);
    return false;
  }
  // Opening for writing empties the file, so it waits until the codec and the frame are ready.
  if ((status = avio_open(&lib->format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
    *error = Describe(("the video file " + path + " could not be opened").c_str(), status);
    return false;
  }
  if ((status = avformat_write_header(lib->format, nullptr)) < 0) {
    *error = Describe("the video file's header could not be written", status);
    return false;
  }
  lib->headerWritten = true;
  framesWritten = 0;
  return true;
}

bool VideoEncoder::Encode(const std::uint8_t* rgba, int width, int height, int stride, bool bottomUp,
                          std::int64_t timeStamp, std::string* error) {
  if (!lib || !lib->headerWritten) {
    *error = "the video file is not open";
    return false;
  }
  // The scaler is rebuilt when the input size changes, as when the window is resized. The video's
  // size stays fixed, so a picture of another shape is stretched to it.
  if (!lib->scaler || lib->scalerWidth != width || lib->scalerHeight != height) {
    sws_freeContext(lib->scaler);
    lib->scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, lib->context->width, lib->context->height,
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    lib->scalerWidth = width;
    lib->scalerHeight = height;
    if (!lib->scaler) {
      *error = "the frame cannot be converted for the video";
      return false;
    }
  }
  // The codec may still hold the previous picture's buffer; this provides a separate one before
  // the pixels are overwritten.
  int status = av_frame_make_writable(lib->frame);
  if (status < 0) {
    *error = Describe("the video's frame is not writable", status);
    return false;
  }
  // Rows read from the bottom up are walked from the last row with a negative stride.
  const std::uint8_t* first = bottomUp ? rgba + static_cast<std::ptrdiff_t>(height - 1) * stride : rgba;
  // With 3 rows and a stride of 8, a bottom-up picture is read from offsets 16, 8 and 0.
  const int rowStep = bottomUp ? -stride : stride;
  const std::uint8_t* planes[1] = {first};
  const int strides[1] = {rowStep};
  sws_scale(lib->scaler, planes, strides, 0, height, lib->frame->data, lib->frame->linesize);
  // Stamps may skip steps but must rise from call to call, as FrameDue's do.
  lib->frame->pts = timeStamp;
  if ((status = avcodec_send_frame(lib->context, lib->frame)) < 0) {
    *error = Describe("the video encoder refused a frame", status);
    return false;
  }
  if (!lib->Drain(error)) return false;
  ++framesWritten;
  return true;
}

bool VideoEncoder::Finish(std::string* error) {
  if (!lib || !lib->headerWritten) {
    *error = "the video file is not open";
    return false;
  }
  // A null frame tells the codec that no more will come, so Drain then runs until EOF.
  int status = avcodec_send_frame(lib->context, nullptr);
  if (status < 0) {
    *error = Describe("the video encoder could not be drained", status);
    return false;
  }
  if (!lib->Drain(error)) return false;
  // The trailer holds the index of the frames; without it players cannot open the file.
  if ((status = av_write_trailer(lib->format)) < 0) {
    *error = Describe("the video file's index could not be written", status);
    return false;
  }
  // Pushes out the buffered bytes, so that a full disk is noticed here and not taken for success.
  avio_flush(lib->format->pb);
  if (lib->format->pb->error < 0) {
    *error = Describe("the video file could not be written", lib->format->pb->error);
    return false;
  }
  if ((status = avio_closep(&lib->format->pb)) < 0) {
    *error = Describe("the video file could not be closed", status);
    return false;
  }
  // Later calls to Encode or Finish now report that the file is not open.
  lib.reset();
  return true;
}

}  // namespace platform::recorder
