#pragma once
// The one owner of the engine's time scale. Each thing that wants the game slowed or stopped
// (the freeze-and-slow effect, the pause, popups, the level-up popup) holds a request under its
// own name; the lowest active request wins and 1 applies when none is left. So the end of the
// slow motion never un-pauses a pause, and resuming never cuts the slow motion short.
//
// Requests belong to the scene they were made in: a scene change drops them (the world sets the
// scale back to 1 itself).
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

class TimeScale {
 public:
  // The names the game uses.
  static constexpr const char* kEffect = "effect";    // freeze, then slow motion
  static constexpr const char* kPause = "pause";      // the pause button
  static constexpr const char* kPopup = "popup";      // a popup that stops the fight
  static constexpr const char* kLevelUp = "levelup";  // the one-time level-up popups

  // The world's time scale owner, made on first use.
  static TimeScale& Of(World& world);

  // Sets or replaces owner's request and applies the lowest.
  void Request(std::string_view owner, float scale);
  // Drops owner's request (nothing when it has none) and applies the lowest left.
  void Release(std::string_view owner);
  bool Has(std::string_view owner) const;
  // The scale that applies now: the lowest live request, 1 with none.
  float Current() const;

 explicit TimeScale(World& w) : world_(w) {}  // use Of()

 private:
  struct Entry {
    std::string owner;
    float scale;
    int sceneId;
  };
  void DropStale();
  void Apply();
  World& world_;
  std::vector<Entry> entries_;
};

}  // namespace eng
