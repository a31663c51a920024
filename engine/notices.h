#pragma once
// Problems the player should hear about once (a save that failed, progress that was reset),
// raised where they are found and shown by whoever owns the screen. A notice is a text key of
// the game's string table; each key is raised at most once per run, so a failing disk does not
// bury the player in popups. Safe to call from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Queues `key` unless it was raised before in this run. Returns whether it was queued.
bool RaiseNotice(std::string_view key);

// Takes every queued key, oldest first (the queue is empty afterwards).
std::vector<std::string> TakeNotices();

// Forgets the queue and the keys already raised (tests; a new world).
void ResetNotices();

}  // namespace eng
