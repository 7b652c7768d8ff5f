/*
 * Sends each log line to the live captures and then, if its level is high enough, to a spdlog
 * logger on stderr. One shared state holds the captures, the minimum level and the logger, and its
 * mutex guards them all. Each capture has a second mutex for its own lines.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  LogLevel minimum = LogLevel::Info;
  std::shared_ptr<spdlog::logger> logger;
};

// Built on first use, so logging also works from static initialisers in other files.
LogState& State() {
  static LogState state;
  return state;
}

// The caller must hold the state's mutex, since the logger is created lazily without a lock of its
// own.
std::shared_ptr<spdlog::logger> Logger(LogState& s) {
  if (!s.logger) {
    // Diagnostics go to stderr so that a program's own output on stdout stays clean.
    s.logger = spdlog::stderr_color_mt("engine");
    s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // spdlog lets every level through; the filtering is done by the minimum in Write.
    s.logger->set_level(spdlog::level::trace);
  }
  return s.logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Captures come before the level check, so they receive Debug lines even while the minimum is
  // Info.
  for (LogCapture* c : s.captures) c->Add(level, text);
  if (level < s.minimum) return;
  // Passing the text as an argument keeps braces in it from being read as format fields.
  Logger(s)->log(ToSpd(level), "{}", text);
}

void Log::SetMinimumLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.minimum = level;
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

// Taking the state's mutex waits for a Write in progress, so no later one can reach the destroyed
// capture.
LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

}  // namespace engine
