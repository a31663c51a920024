#pragma once
// The end-of-run report for tests and bug reports: one JSON object with the scene, the frame,
// the player fighter, the enemies, the stage and the progress figures.
#include <string>

namespace eng {
class World;
}

namespace frontend {

// The report as JSON text. Outside a fight, "fighter" and "stage" are null.
std::string BuildRunReport(const eng::World& world);
// Written through a temporary file and renamed into place; false with the reason in error.
bool WriteRunReport(const eng::World& world, const std::string& path, std::string& error);

}  // namespace frontend
