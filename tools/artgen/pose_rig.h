#pragma once
// A fighter's skeleton, posed by joint angles and drawn as outlined, shaded body parts.
//
// Units are world units, y up, x toward the way the figure faces. A pose is turned into parts
// (tapered capsules, circles, ellipses, rounded polygons) and then grounded: the lowest outline
// touches y = 0 at the origin, which sits under the hips. The format of the skeleton and pose
// recipes is described in content/fighters/README.md.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "canvas.h"
#include "palette.h"

namespace artgen {

struct Vec {
  float x = 0, y = 0;
};

// The colours of one skin: a base colour per role ("skin", "top", "pants", ...).
using RolePalette = std::map<std::string, Rgba>;

struct Bone {
  float length = 0, r0 = 0, r1 = 0;  // radius at the start and at the end
};

// A decoration drawn on a bone (hair, belt, eye...), in the bone's frame: a along the bone
// from its start (for the head: up from its centre), f toward the front.
struct Decor {
  std::string on;     // "torso", "head", "forearm", ...
  std::string shape;  // "circle" [a, f, r], "poly" [[a, f]...], "capsule" [a1, f1, a2, f2, r1, r2]
  nlohmann::json data;
  std::string color;  // a role
  bool under = false;    // drawn before the bone
  bool outline = true;
  bool clip = false;     // kept inside the bone's own shape
  std::string face;      // "" always, else only when the pose's face is this ("normal", "hurt")
  float round = 0;       // polygons: corner rounding
  std::string side;      // limbs: "" both, "near" or "far" only
  std::string prop;      // "" always, else only in the poses that list this prop (a knife, a bomb)
};

struct Skeleton {
  float scale = 1;
  float outline = 0.7f;  // outline width, units
  Bone thigh, shin, foot, upperArm, forearm;
  float fist = 4;
  float torsoLength = 26;
  std::vector<std::array<float, 3>> torsoWidths;  // [fraction along, front half, back half]
  float torsoRound = 2;
  float shoulderDrop = 3;  // shoulder joint below the top of the torso
  float neck = 3, headRx = 8, headRy = 9;
  std::map<std::string, std::string> roles;  // part -> colour role
  std::vector<Decor> decor;

  static Skeleton FromJson(const nlohmann::json& j);
};

struct Pose {
  float x = 0, lift = 0, roll = 0, lean = 0, head = 0;
  float armF[2]{0, 0}, armB[2]{0, 0}, legF[2]{0, 0}, legB[2]{0, 0};
  float footF = 0, footB = 0;
  std::string face = "normal";
  std::vector<std::string> props;  // the decorations named by a "prop" that this pose shows

  static Pose FromJson(const nlohmann::json& j);
};

// A drawn figure: straight-alpha RGBA trimmed to what was drawn, the origin's pixel, and the
// joints in units from the origin (for the contact sheet and the hit-box checks).
struct Figure {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  int originX = 0, originY = 0;  // pixel column and row of the origin (row counted from the top)
  std::map<std::string, Vec> joints;
};

Figure DrawFigure(const Skeleton& sk, const Pose& pose, const RolePalette& colors, float pixelsPerUnit);

}  // namespace artgen
