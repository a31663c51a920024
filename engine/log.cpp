#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
void DefaultSink(LogLevel level, std::string_view message) {
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}
LogSink& Sink() {
  static LogSink sink = DefaultSink;
  return sink;
}
// Background writers log too: one line at a time, and never while the sink is being swapped.
// Recursive, for a sink that logs.
std::recursive_mutex& SinkMutex() {
  static std::recursive_mutex m;
  return m;
}
}  // namespace

void Log(LogLevel level, std::string_view message) {
  std::lock_guard<std::recursive_mutex> lock(SinkMutex());
  if (Sink()) Sink()(level, message);
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard<std::recursive_mutex> lock(SinkMutex());
  LogSink old = std::move(Sink());
  Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
  return old;
}

}  // namespace eng
