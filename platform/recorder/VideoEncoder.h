#pragma once
// Writes RGBA frames into an MP4 file with the system's video codec library (libavcodec, libavformat,
// libswscale): H.264 through libx264 when the library has it, else the library's own MPEG-4 Part 2
// encoder. Frames are converted (and scaled when their size differs from the video's) to YUV 4:2:0.
// Used from one thread at a time (the recorder's worker); nothing here logs, every failure is a
// message the caller passes on. A build without the library has an encoder that never opens.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::recorder {

class VideoEncoder {
 public:
  struct Settings {
    int width = 0, height = 0;   // the video's size: even, at least 16 pixels a side
    int framesPerSecond = 30;    // the time base: a frame's time stamp counts frames at this rate
    std::string codec;           // an encoder's name ("libx264", "mpeg4"); "" picks the best available
    int threads = 2;             // the encoder's own threads
    std::vector<std::pair<std::string, std::string>> metadata;  // written into the file ("title", "comment")
  };

  VideoEncoder();
  ~VideoEncoder();  // an open file is closed without its index (Finish writes it)
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // The encoder `codec` names ("" the best available) when the library has it and it opens at a
  // small size; "" with `error` otherwise.
  static std::string Probe(const std::string& codec, std::string* error);

  // Opens the encoder and the file at `path` and writes the file's header; false with `error`.
  bool Open(const std::string& path, const Settings& settings, std::string* error);
  // Encodes one frame: `rgba` rows of `stride` bytes, the top row first unless `bottomUp`. Time
  // stamps must grow. False with `error` when the encoder or the file fails.
  bool Encode(const std::uint8_t* rgba, int width, int height, int stride, bool bottomUp, std::int64_t timeStamp,
              std::string* error);
  // Drains the encoder, writes the index and closes the file; false with `error` on any failure.
  bool Finish(std::string* error);
  const std::string& CodecName() const { return codecName; }
  std::int64_t FramesWritten() const { return framesWritten; }

 private:
  struct Library;  // the codec library's objects
  std::unique_ptr<Library> lib;
  std::string codecName;
  std::int64_t framesWritten = 0;
};

}  // namespace platform::recorder
