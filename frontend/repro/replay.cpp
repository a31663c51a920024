/*
 * Turns a text script of key presses into input for the world, frame by frame. LoadReplay reads
 * the file and hands its text to ParseReplay, which checks and sorts the events; InstallReplay
 * then feeds them in through a frame hook. Loading and parsing return false with a message on
 * failure and leave the caller's event list untouched.
 */
#include "frontend/repro/replay.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/file_io.h"
#include "engine/world.h"

namespace frontend {

namespace {

struct NamedKey {
  const char* name;
  eng::KeyCode key;
};
constexpr NamedKey kKeys[] = {
    {"Left", eng::KeyCode::LeftArrow}, {"Right", eng::KeyCode::RightArrow}, {"Up", eng::KeyCode::UpArrow},
    {"Down", eng::KeyCode::DownArrow}, {"Z", eng::KeyCode::Z},              {"X", eng::KeyCode::X},
    {"C", eng::KeyCode::C},            {"Return", eng::KeyCode::Return},    {"Escape", eng::KeyCode::Escape},
};

constexpr int64_t kMaxFrame = 100000000;

// The words are views into the line, valid only while its text lives. Runs of blanks yield no
// empty words, so front() on a word is defined.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

eng::KeyCode ReplayKey(std::string_view name) {
  for (const NamedKey& k : kKeys)
    if (name == k.name) return k.key;
  return eng::KeyCode::None;
}

bool ParseReplay(std::string_view text, const std::string& source, std::vector<ReplayEvent>& out,
                 std::string& error) {
  std::vector<ReplayEvent> events;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    // The last line needs no newline, and empty text parses as a script without events.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = Words(line);
    // A # starts a comment only as the first word; after an event it makes extra words and the
    // line is refused.
    if (w.empty() || w[0].front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& why) {
      error = source + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (w.size() != 3) return fail("expected '<frame> down|up <key>'");
    ReplayEvent e;
    auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), e.frame);
    // Parsing stops at the first character that is no digit, so the check on p refuses "12x" and
    // "1.5".
    if (ec != std::errc() || p != w[0].data() + w[0].size() || e.frame < 0 || e.frame > kMaxFrame)
      return fail("the frame must be a whole number from 0 to " + std::to_string(kMaxFrame));
    if (w[1] == "down")
      e.down = true;
    else if (w[1] != "up")
      return fail("expected down or up, not '" + std::string(w[1]) + "'");
    e.key = ReplayKey(w[2]);
    if (e.key == eng::KeyCode::None)
      return fail("unknown key '" + std::string(w[2]) + "' (Left, Right, Up, Down, Z, X, C, Return, Escape)");
    events.push_back(e);
    if (end == text.size()) break;
  }
  // The feeder looks only at the next event, so order matters. A stable sort keeps a down and an
  // up on the same frame as written.
  std::stable_sort(events.begin(), events.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
  out = std::move(events);
  return true;
}

bool LoadReplay(const std::string& path, std::vector<ReplayEvent>& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": not a readable replay file";
    return false;
  }
  std::string why;
  std::optional<std::string> text = eng::ReadFile(path, &why);
  if (!text) {
    error = path + ": " + why;
    return false;
  }
  return ParseReplay(*text, path, out, error);
}

void InstallReplay(eng::World& world, std::vector<ReplayEvent> events) {
  struct State {
    std::vector<ReplayEvent> events;
    size_t next = 0;
  };
  // Shared, because the hook holds a copy of feed: both must advance the same position, or the
  // events sent by the first call would go in twice.
  auto st = std::make_shared<State>();
  st->events = std::move(events);
  eng::World* w = &world;
  // Events of frame n go in after frame n - 1, so frame n's input snapshot holds them.
  auto feed = [st, w] {
    const int64_t coming = w->time().frameCount + 1;
    // Events for frames already past go in at once instead of blocking those behind them.
    while (st->next < st->events.size() && st->events[st->next].frame <= coming) {
      const ReplayEvent& e = st->events[st->next++];
      if (e.down)
        w->input().KeyDownEvent(e.key);
      else
        w->input().KeyUpEvent(e.key);
    }
  };
  // The hook first runs after the next frame, too late for that frame's own events.
  feed();
  world.AddFrameHook(feed);
}

}  // namespace frontend
