/*
 * One mutex guards both the queue and the set of raised keys; TakeNotices empties only the queue,
 * so a key already handed out stays refused until ResetNotices clears both.
 */
#include "engine/notices.h"

#include <mutex>
#include <set>

namespace eng {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_queue;
std::set<std::string, std::less<>> g_raised;

}  // namespace

bool RaiseNotice(std::string_view key) {
  std::lock_guard lock(g_mutex);
  if (g_raised.count(key)) return false;
  g_raised.emplace(key);
  g_queue.emplace_back(key);
  return true;
}

std::vector<std::string> TakeNotices() {
  std::lock_guard lock(g_mutex);
  std::vector<std::string> out;
  out.swap(g_queue);
  return out;
}

void ResetNotices() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
  g_raised.clear();
}

}  // namespace eng
