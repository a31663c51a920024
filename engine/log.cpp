#include "engine/log.h"

#include <cstdio>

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
}  // namespace

void Log(LogLevel level, std::string_view message) {
  if (Sink()) Sink()(level, message);
}

LogSink SetLogSink(LogSink sink) {
  LogSink old = std::move(Sink());
  Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
  return old;
}

}  // namespace eng
