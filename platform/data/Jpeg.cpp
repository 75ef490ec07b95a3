#include "platform/data/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <jpeglib.h>
#include <jerror.h>

namespace platform::data {
namespace {
constexpr int kMaxProgressiveScans = 500;  // more scans than any real picture needs: slow-decode input

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the call
// that set `jump`. Warnings (corrupt data, a premature end) count as errors too: a half-grey picture
// from a broken reply must not pass for the real one.
struct ErrorTrap {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
  if (level < 0) ErrorExit(info);  // a warning
}

void WatchScans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->is_decompressor && decompress->input_scan_number > kMaxProgressiveScans) {
    std::snprintf(reinterpret_cast<ErrorTrap*>(info->err)->message, JMSG_LENGTH_MAX, "more than %d progressive scans",
                  kMaxProgressiveScans);
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 2);
  }
}

void SetUpTrap(ErrorTrap& trap) {
  jpeg_std_error(&trap.manager);
  trap.manager.error_exit = ErrorExit;
  trap.manager.emit_message = EmitMessage;
}

// The largest encoding of a picture of this size (as turbojpeg's tjBufSize for 4:2:0).
std::size_t EncodedCapacity(int width, int height) {
  const auto padded = [](int v) { return static_cast<std::size_t>((v + 15) & ~15); };
  return padded(width) * padded(height) * 3 + 2048;
}
}  // namespace

// A codec's libjpeg state, made once and kept (its row table too), so that frames of one size reuse
// everything; libjpeg's own working memory comes from the pool in JpegMemory.cpp.
struct JpegCompressor {
  ErrorTrap trap;
  jpeg_compress_struct info{};
  std::vector<JSAMPROW> rows;
  JpegCompressor() {
    SetUpTrap(trap);
    info.err = &trap.manager;
    jpeg_create_compress(&info);
  }
  ~JpegCompressor() { jpeg_destroy_compress(&info); }
};

struct JpegDecompressor {
  ErrorTrap trap;
  jpeg_decompress_struct info{};
  jpeg_progress_mgr progress{};
  std::vector<JSAMPROW> rows;
  JpegDecompressor() {
    SetUpTrap(trap);
    info.err = &trap.manager;
    jpeg_create_decompress(&info);
    progress.progress_monitor = WatchScans;
    info.progress = &progress;
  }
  ~JpegDecompressor() { jpeg_destroy_decompress(&info); }
};

namespace {
// The steps that can end in libjpeg's error jump, with nothing on the stack that needs destroying.
bool CompressRows(JpegCompressor& c, unsigned char** buffer, unsigned long* size, int width, int height, int channels,
                  int quality) {
  if (setjmp(c.trap.jump) != 0) return false;
  jpeg_mem_dest(&c.info, buffer, size);
  c.info.image_width = static_cast<JDIMENSION>(width);
  c.info.image_height = static_cast<JDIMENSION>(height);
  c.info.input_components = channels;
  c.info.in_color_space = channels == 4 ? JCS_EXT_RGBA : JCS_RGB;
  jpeg_set_defaults(&c.info);
  jpeg_set_quality(&c.info, quality, TRUE);
  jpeg_start_compress(&c.info, TRUE);
  while (c.info.next_scanline < c.info.image_height)
    jpeg_write_scanlines(&c.info, c.rows.data() + c.info.next_scanline, c.info.image_height - c.info.next_scanline);
  jpeg_finish_compress(&c.info);
  return true;
}

enum class HeaderRead { Ok, Failed };
HeaderRead ReadHeader(JpegDecompressor& d, std::span<const std::uint8_t> data) {
  if (setjmp(d.trap.jump) != 0) return HeaderRead::Failed;
  jpeg_mem_src(&d.info, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
    std::snprintf(d.trap.message, JMSG_LENGTH_MAX, "no picture in the data");
    return HeaderRead::Failed;
  }
  return HeaderRead::Ok;
}

bool DecompressRows(JpegDecompressor& d) {
  if (setjmp(d.trap.jump) != 0) return false;
  d.info.out_color_space = JCS_EXT_RGBA;
  d.info.scale_num = d.info.scale_denom = 1;
  jpeg_start_decompress(&d.info);
  if (d.info.output_width != d.info.image_width || d.info.output_height != d.info.image_height ||
      d.info.output_components != 4) {
    std::snprintf(d.trap.message, JMSG_LENGTH_MAX, "unexpected output format");
    return false;
  }
  while (d.info.output_scanline < d.info.output_height)
    jpeg_read_scanlines(&d.info, d.rows.data() + d.info.output_scanline, d.info.output_height - d.info.output_scanline);
  jpeg_finish_decompress(&d.info);
  return true;
}
}  // namespace

Jpeg::Jpeg() = default;

Jpeg::~Jpeg() {
  delete static_cast<JpegCompressor*>(compressor);
  delete static_cast<JpegDecompressor*>(decompressor);
}

bool Jpeg::Encode(const std::uint8_t* pixels, int width, int height, int channels, int quality,
                  std::vector<std::uint8_t>& out, std::string* error, bool bottomRowFirst) {
  out.clear();
  if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
    return Fail(error, "JPEG encode: no pixels, a zero size or an unsupported pixel format");
  }
  if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) return Fail(error, "JPEG encode: picture too large");
  if (!compressor) compressor = new JpegCompressor();
  auto& c = *static_cast<JpegCompressor*>(compressor);
  c.rows.resize(static_cast<std::size_t>(height));
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  for (int y = 0; y < height; ++y) {
    const int source = bottomRowFirst ? height - 1 - y : y;
    c.rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(source) * stride);
  }
  out.resize(EncodedCapacity(width, height));
  unsigned char* buffer = out.data();
  unsigned long size = static_cast<unsigned long>(out.size());
  if (!CompressRows(c, &buffer, &size, width, height, channels, std::clamp(quality, 1, 100))) {
    out.clear();
    Fail(error, std::string("JPEG encode: ") + c.trap.message);
    if (buffer != out.data()) std::free(buffer);
    delete &c;  // libjpeg leaves a stopped codec in a state later calls trip over: start afresh
    compressor = nullptr;
    return false;
  }
  // libjpeg moves to a buffer of its own only when ours is too small, which the capacity rules out.
  if (buffer != out.data()) {
    out.assign(buffer, buffer + size);
    std::free(buffer);
  } else {
    out.resize(size);
  }
  return true;
}

bool Jpeg::Decode(std::span<const std::uint8_t> data, JpegImage& image, const JpegLimits& limits,
                  std::string* error, bool bottomRowFirst) {
  image.width = image.height = 0;
  image.rgba.clear();
  if (data.empty()) return Fail(error, "JPEG decode: no data");
  if (data.size() > limits.maxInputBytes) {
    return Fail(error, "JPEG decode: input larger than " + std::to_string(limits.maxInputBytes) + " bytes");
  }
  if (!decompressor) decompressor = new JpegDecompressor();
  auto& d = *static_cast<JpegDecompressor*>(decompressor);
  const auto discard = [&] {
    delete &d;
    decompressor = nullptr;
    return false;
  };
  if (ReadHeader(d, data) != HeaderRead::Ok) {
    Fail(error, std::string("JPEG decode: ") + d.trap.message);
    return discard();
  }
  const int width = static_cast<int>(d.info.image_width), height = static_cast<int>(d.info.image_height);
  // The header is outside input too: its size claim is checked before any pixel memory is taken.
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > limits.maxPixels) {
    jpeg_abort_decompress(&d.info);
    return Fail(error, "JPEG decode: picture of " + std::to_string(width) + " x " + std::to_string(height) +
                           " exceeds the limit");
  }
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  d.rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int target = bottomRowFirst ? height - 1 - y : y;
    d.rows[static_cast<std::size_t>(y)] = image.rgba.data() + static_cast<std::size_t>(target) * static_cast<std::size_t>(width) * 4;
  }
  if (!DecompressRows(d)) {
    image.rgba.clear();
    Fail(error, std::string("JPEG decode: ") + d.trap.message);
    return discard();
  }
  image.width = width;
  image.height = height;
  return true;
}

}  // namespace platform::data

// libjpeg's system memory layer (the functions its jmemnobs.c would give), defined here so that the
// static libjpeg takes them instead: the blocks of a picture's working memory are kept when libjpeg
// lets them go and handed out again for the next picture, which asks for the same sizes, so encoding
// and decoding frames of one size takes no new memory after the first.
namespace platform::data {
namespace {
struct KeptBlock {
  void* memory = nullptr;
  std::size_t size = 0;
};
constexpr std::size_t kKeptBlocks = 64;                 // enough for a few codecs' pictures
constexpr std::size_t kLargestKeptBlock = 4u << 20;     // larger blocks (big pictures) go back at once
std::mutex keptMutex;
KeptBlock kept[kKeptBlocks];
std::size_t keptCount = 0;

void* TakeBlock(std::size_t size) {
  {
    std::lock_guard lock(keptMutex);
    for (std::size_t i = 0; i < keptCount; ++i) {
      if (kept[i].size != size) continue;
      void* memory = kept[i].memory;
      kept[i] = kept[--keptCount];
      return memory;
    }
  }
  return std::malloc(size);
}

void KeepBlock(void* memory, std::size_t size) {
  if (!memory) return;
  if (size <= kLargestKeptBlock) {
    std::lock_guard lock(keptMutex);
    if (keptCount < kKeptBlocks) {
      kept[keptCount++] = {memory, size};
      return;
    }
  }
  std::free(memory);
}
}  // namespace
}  // namespace platform::data

extern "C" {
void* jpeg_get_small(j_common_ptr, std::size_t size) { return platform::data::TakeBlock(size); }
void jpeg_free_small(j_common_ptr, void* memory, std::size_t size) { platform::data::KeepBlock(memory, size); }
void* jpeg_get_large(j_common_ptr, std::size_t size) { return platform::data::TakeBlock(size); }
void jpeg_free_large(j_common_ptr, void* memory, std::size_t size) { platform::data::KeepBlock(memory, size); }
std::size_t jpeg_mem_available(j_common_ptr info, std::size_t, std::size_t maxNeeded, std::size_t allocated) {
  const std::size_t limit = static_cast<std::size_t>(info->mem->max_memory_to_use);
  if (limit == 0) return maxNeeded;
  return limit > allocated ? limit - allocated : 0;
}
void jpeg_open_backing_store(j_common_ptr info, void* /*backing store*/, long) {
  info->err->msg_code = JERR_NO_BACKING_STORE;  // everything stays in memory, as libjpeg's own layer does
  (*info->err->error_exit)(info);
}
long jpeg_mem_init(j_common_ptr) { return 0; }
void jpeg_mem_term(j_common_ptr) {}
}  // extern "C"
