/*
 * Decodes a video on a worker thread and hands RGBA pictures to the caller of FrameAt. Run opens
 * the address, reports Ready, then loops: read a packet, decode, scale, wait in WaitUntilDue until
 * the requested time arrives, and Publish. FrameAt moves that time forward and wakes the worker.
 * The mutex guards the state, the clock and the latest picture, and the worker holds it only
 * briefly, not while reading or decoding.
 */
#include "engine/platform/FfmpegVideoSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// A board is a few metres away: wider pictures cost upload time and memory and show nothing more.
constexpr int kMaxWidth = 640;
constexpr auto kStallLimit = std::chrono::seconds(5);

int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// Owns the FFmpeg objects, so each early return in Run releases them. The free functions accept
// members that are still null.
struct FfmpegVideoSource::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scaler = nullptr;
  int stream = -1;
  double timeBase = 0;
  double startOffset = 0;
  double frameInterval = 0;

  ~Decoder() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

// The match is case-sensitive, and a relative path gives an empty list, on which Run fails before
// opening anything. FFmpeg runs http over tcp and https over tls, so those layers must be listed
// too.
std::string FfmpegVideoSource::ProtocolsFor(const std::string& url) {
  if (url.starts_with("/")) return "file";
  if (url.starts_with("http://") || url.starts_with("https://")) return "http,https,tcp,tls,crypto";
  return {};
}

FfmpegVideoSource::FfmpegVideoSource(std::string url, bool decode) : url_(std::move(url)), decode_(decode) {
  // thread_ is the last member declared, so the others are already constructed when Run starts
  // using them.
  thread_ = std::thread([this] { Run(); });
}

FfmpegVideoSource::~FfmpegVideoSource() {
  {
    std::lock_guard lock(mutex_);
    // The flag ends both kinds of blocking: the notify wakes WaitUntilDue, and Interrupt breaks
    // off a read. The join must come before the members Run uses are destroyed.
    stop_ = true;
  }
  clock_.notify_all();
  thread_.join();
}

VideoSource::State FfmpegVideoSource::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string FfmpegVideoSource::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

double FfmpegVideoSource::duration() const {
  std::lock_guard lock(mutex_);
  return duration_;
}

// Pictures published between two calls are skipped: with frameNumber_ at 7 and frameTaken_ at 4,
// the seventh is taken. With nothing new the texture stays untouched. The lock is released around
// the notify so the worker can run.
bool FfmpegVideoSource::FrameAt(double seconds, Texture& texture) {
  std::unique_lock lock(mutex_);
  requested_ = seconds;
  lock.unlock();
  clock_.notify_all();
  lock.lock();
  if (frameNumber_ == frameTaken_) return false;
  frameTaken_ = frameNumber_;
  texture.width = frameWidth_;
  texture.height = frameHeight_;
  texture.rgba = frame_;
  ++texture.revision;
  return true;
}

bool FfmpegVideoSource::stopping() const {
  std::lock_guard lock(mutex_);
  return stop_;
}

// FFmpeg polls this during blocking calls and aborts them on a nonzero result.
int FfmpegVideoSource::Interrupt(void* opaque) {
  auto* self = static_cast<FfmpegVideoSource*>(opaque);
  return self->stopping() || SteadyNanos() > self->deadline_ ? 1 : 0;
}

void FfmpegVideoSource::Fail(std::string why) {
  std::lock_guard lock(mutex_);
  // An error during shutdown is usually the interrupted read itself, so it is not recorded as a
  // failure.
  if (stop_) return;
  state_ = State::Failed;
  error_ = std::move(why);
}

bool FfmpegVideoSource::WaitUntilDue(double seconds) {
  std::unique_lock lock(mutex_);
  clock_.wait(lock, [&] { return stop_ || requested_ >= seconds; });
  return !stop_;
}

void FfmpegVideoSource::Publish(std::vector<uint8_t>& rgba, int width, int height) {
  std::lock_guard lock(mutex_);
  // Swapping keeps the lock short and gives the worker the old buffer to reuse for its next
  // picture.
  frame_.swap(rgba);
  frameWidth_ = width;
  frameHeight_ = height;
  ++frameNumber_;
}

// Runs on the source's own thread; everything of FFmpeg lives and dies here.
void FfmpegVideoSource::Run() {
  const std::string protocols = ProtocolsFor(url_);
  if (protocols.empty()) return Fail("it is neither an absolute path nor an http or https address");
  Decoder d;
  d.format = avformat_alloc_context();
  d.format->interrupt_callback = AVIOInterruptCB{&FfmpegVideoSource::Interrupt, this};
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", protocols.c_str(), 0);
  // Opening and probing share this one limit; it is renewed only in the decoding loop.
  deadline_ = SteadyNanos() + std::chrono::nanoseconds(kStallLimit).count();
  // On failure this frees the context and nulls d.format, so the destructor has nothing left to
  // close.
  int result = avformat_open_input(&d.format, url_.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (result < 0) return Fail("it does not open as a video: " + AvError(result));
  if ((result = avformat_find_stream_info(d.format, nullptr)) < 0) return Fail("it is not a video: " + AvError(result));
  const AVCodec* codec = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (d.stream < 0 || !codec) return Fail("it holds no video that this build can decode");
  AVStream* stream = d.format->streams[d.stream];
  d.timeBase = av_q2d(stream->time_base);
  if (stream->start_time != AV_NOPTS_VALUE) d.startOffset = static_cast<double>(stream->start_time) * d.timeBase;
  const AVRational rate = av_guess_frame_rate(d.format, stream, nullptr);
  // Seconds per picture: 25 per second gives 0.04, and an unknown rate is taken as 30 per second.
  d.frameInterval = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
  {
    std::lock_guard lock(mutex_);
    // Stored before Ready is set, so whoever sees Ready reads the final length. FFmpeg counts in
    // microseconds: 12500000 becomes 12.5, and an unknown length becomes 0.
    duration_ = d.format->duration > 0 ? static_cast<double>(d.format->duration) / AV_TIME_BASE : 0;
  }
  // Without decoding, the source only proves that the video opens: it turns Ready, the thread ends
  // and FrameAt has no picture to give.
  if (!decode_) {
    std::lock_guard lock(mutex_);
    state_ = State::Ready;
    return;
  }
  d.codec = avcodec_alloc_context3(codec);
  if (avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 || avcodec_open2(d.codec, codec, nullptr) < 0)
    return Fail("its pictures cannot be decoded");
  {
    std::lock_guard lock(mutex_);
    state_ = State::Ready;
  }

  std::vector<uint8_t> rgba;
  double passStart = 0, passEnd = 0;
  bool anyThisPass = false, draining = false;
  for (;;) {
    // Renewed on every turn because WaitUntilDue may have blocked for longer than the limit, and a
    // stale deadline would abort the next read.
    deadline_ = SteadyNanos() + std::chrono::nanoseconds(kStallLimit).count();
    if (!draining) {
      result = av_read_frame(d.format, d.packet);
      if (result == AVERROR_EOF) {
        draining = true;
        // A null packet starts draining: the decoder gives up the pictures it still holds, then
        // reports AVERROR_EOF.
        avcodec_send_packet(d.codec, nullptr);
      } else if (result < 0) {
        return Fail("it stopped reading: " + AvError(result));
      } else {
        if (d.packet->stream_index == d.stream) avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
      }
    }
    while ((result = avcodec_receive_frame(d.codec, d.frame)) == 0) {
      const int64_t stamp = d.frame->best_effort_timestamp;
      // Seconds from the start of the stream: stamp 183000 at 1/90000 with an offset of 1 gives
      // 1.033. A picture without a stamp goes where the previous one ended.
      const double at = stamp == AV_NOPTS_VALUE ? passEnd - passStart : static_cast<double>(stamp) * d.timeBase - d.startOffset;
      passEnd = std::max(passEnd, passStart + at + d.frameInterval);
      anyThisPass = true;
      const int width = std::min(d.frame->width, kMaxWidth);
      // Keeps the proportions: 1920x1080 becomes 640x360. The lower bound saves a very flat
      // picture, such as 4000x2, from a height of 0.
      const int height = std::max(1, d.frame->height * width / std::max(1, d.frame->width));
      d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height,
                                      static_cast<AVPixelFormat>(d.frame->format), width, height, AV_PIX_FMT_RGBA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!d.scaler) return Fail("its pictures cannot be converted");
      rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
      uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
      int strides[4] = {width * 4, 0, 0, 0};
      sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, strides);
      av_frame_unref(d.frame);
      // The picture is converted before the wait, so it can be published as soon as it is due.
      if (!WaitUntilDue(passStart + at)) return;
      Publish(rgba, width, height);
    }
    if (stopping()) return;
    if (draining && result == AVERROR_EOF) {
      // Without this, a file that yields no picture would be read round and round, since nothing
      // would reach the wait.
      if (!anyThisPass) return Fail("none of its pictures decodes");
      // An advert plays round: start again where this pass ended.
      av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD);
      // A drained decoder takes no more packets until it is flushed.
      avcodec_flush_buffers(d.codec);
      // Due times keep growing across passes: after a 10 second pass, the picture at 2 seconds is
      // due at 12.
      passStart = passEnd;
      anyThisPass = draining = false;
    } else if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
      return Fail("its pictures cannot be decoded: " + AvError(result));
    }
  }
}

}  // namespace engine

// The module's one way in, found by name when the module is loaded (see VideoModule).
extern "C" __attribute__((visibility("default"))) engine::VideoSource* ArcheryOpenVideoSource(const char* url, bool decode) {
  // FFmpeg's own diagnostics would go straight to the terminal; the player logs one line instead.
  static std::once_flag quiet;
  // The log level is global to FFmpeg, so setting it once serves every source.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  return new engine::FfmpegVideoSource(url, decode);
}
