#pragma once
// Resources by path, relative to the resource folder the build fills from content/.
// "Info/Area0_0" finds Info/Area0_0 or, when that file does not exist, the first file of
// Info/ whose name without extension is Area0_0. No path may leave the folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;
class GameObject;

namespace Resources {

// Default: $BRAWLER_RESOURCES when set, else the build's resources/ folder; an empty dir goes
// back to that default.
void SetRoot(const std::filesystem::path& dir);
const std::filesystem::path& Root();

// The file a resource path names, or nullopt for a missing resource or a path that would
// leave the folder (both logged).
std::optional<std::filesystem::path> Resolve(std::string_view path);

std::optional<std::string> LoadText(std::string_view path);   // missing: logged, nullopt
std::optional<std::string> LoadBytes(std::string_view path);  // the same, binary
// Files directly inside a resource folder, sorted by name.
std::vector<std::filesystem::path> ListFolder(std::string_view folder);

// Templates: a path such as "CharPrefabs/Brask" names a function that builds the object tree.
using TemplateFn = std::function<GameObject*(World&, GameObject* parent)>;
void RegisterTemplate(std::string path, TemplateFn fn);
bool HasTemplate(std::string_view path);
// Builds the tree inside a build scope (fields set before Awake); null and a log line when no
// template has that path.
GameObject* Instantiate(World& world, std::string_view path, GameObject* parent = nullptr);
void ClearTemplates();

}  // namespace Resources
}  // namespace eng
