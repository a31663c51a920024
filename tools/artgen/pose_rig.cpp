/*
 * Turns a skeleton and a pose, both read from JSON, into a cropped picture of a figure seen from
 * the side. Builder chains bone directions outward from the hips and returns groups of parts, each
 * part a distance function with a box and a colour, in figure units with y up. DrawFigure then
 * rolls and grounds those parts, sizes a Canvas to fit, paints the groups back to front and trims
 * the result. The joint positions go through the same roll and shift as the parts, so they match
 * the picture.
 */
#include "pose_rig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace artgen {
namespace {

using nlohmann::json;
constexpr float kDeg = 3.14159265358979f / 180;

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Len(Vec a) { return std::sqrt(Dot(a, a)); }

// Angles in degrees: from hanging straight down (limbs) or from standing up (spine, head),
// positive toward the front.
Vec Down(float deg) { return {std::sin(deg * kDeg), -std::cos(deg * kDeg)}; }
// Up(90) and Down(90) are both (1, 0), so +x is the front for spine and limbs alike.
Vec Up(float deg) { return {std::sin(deg * kDeg), std::cos(deg * kDeg)}; }
// The front side of a bone pointing along d (for an upright bone: +x).
Vec Front(Vec d) { return {d.y, -d.x}; }

// A capsule whose radius runs from ra at a to rb at b.
float SdfTaper(Vec p, Vec a, Vec b, float ra, float rb) {
  Vec ab = b - a;
  float h = Dot(ab, ab);
  // Ends that coincide would divide by zero below, so the bone becomes a circle of the larger
  // radius.
  if (h < 1e-6f) return Len(p - a) - std::max(ra, rb);
  float t = std::clamp(Dot(p - a, ab) / h, 0.0f, 1.0f);
  // Close enough to the exact tapered distance for the gentle tapers of limbs.
  return Len(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

// Scales space so the ellipse becomes a unit circle, then scales back by the smaller radius. The
// outline is exact but distances along the longer axis come out short: with rx 2 and ry 4, a point
// 4 above the top gives 2. axisUp must have length 1.
float SdfEllipse(Vec p, Vec c, float rx, float ry, Vec axisUp) {
  Vec d = p - c;
  Vec side = Front(axisUp);
  float u = Dot(d, side) / rx, v = Dot(d, axisUp) / ry;
  return (std::sqrt(u * u + v * v) - 1) * std::min(rx, ry);
}

struct Bounds {
  // Starts inside out, so the first Add sets all four sides.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(Vec p, float r) {
    x0 = std::min(x0, p.x - r), y0 = std::min(y0, p.y - r);
    x1 = std::max(x1, p.x + r), y1 = std::max(y1, p.y + r);
  }
  void Add(const Bounds& b) { x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1); }
};

using UnitSdf = std::function<float(Vec)>;

// One shape in figure units. The box must enclose the shape, because grounding, canvas size and
// filling look only inside it, grown by the outline.
struct Part {
  UnitSdf sdf;
  Bounds box;
  Rgba base;
  bool outline = true;
  // Adds the shadow and highlight crescents in DrawFigure's fillPass.
  bool shaded = true;
};

// Parts drawn together: every outline first, then every fill, so a limb reads as one piece.
struct Group {
  std::vector<Part> under, parts, over;
};

// The result keeps a's alpha; b.a has no effect, so tinting never changes how opaque a part is.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

std::array<float, 2> Pair(const json& j, const char* key) {
  // A limb left out of the pose hangs straight down with no bend.
  if (!j.contains(key)) return {0, 0};
  const json& v = j[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw RecipeError(std::string("'") + key + "' is [angle, bend]");
  return {v[0].get<float>(), v[1].get<float>()};
}

// Entries that are not numbers raise a json::exception here, which Skeleton::FromJson turns into a
// RecipeError.
Bone ReadBone(const json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 3)
    throw RecipeError(std::string("skeleton: '") + key + "' is [length, radius at start, radius at end]");
  return {j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>()};
}

// Holds references to its three inputs, and DrawFigure uses it as a temporary. The distance
// functions it makes therefore capture their numbers by value, since they are called after the
// Builder is gone.
class Builder {
 public:
  Builder(const Skeleton& sk, const Pose& pose, const RolePalette& colors) : sk_(sk), pose_(pose), colors_(colors) {}

  // The hips are the origin and nothing is rolled or lifted yet; lengths are multiplied by the
  // skeleton's scale on the way. joints receives the unrolled positions, which DrawFigure later
  // moves along with the parts.
  std::vector<Group> Build(std::map<std::string, Vec>& joints) {
    const float s = sk_.scale;
    const Vec hip{0, 0};
    const Vec spine = Up(pose_.lean);
    const Vec neckBase = hip + spine * (sk_.torsoLength * s);
    const Vec shoulder = neckBase - spine * (sk_.shoulderDrop * s);
    // The head angle adds to the lean: lean 20 with head -20 keeps the head upright.
    const Vec headUp = Up(pose_.lean + pose_.head);
    // Using 0.8 of the radius sinks the head a little onto the neck: at scale 1 with neck 3 and
    // headRy 5 the centre is 7 above the neck base and the chin 2 above it.
    const Vec headC = neckBase + headUp * ((sk_.neck + sk_.headRy * 0.8f) * s);

    auto arm = [&](const float* a, const char* tag, bool back) {
      // The bend is relative to the upper arm and folds forward: 30 with a bend of 60 points the
      // forearm at 90, straight ahead.
      Vec d1 = Down(a[0]), d2 = Down(a[0] + a[1]);
      Vec elbow = shoulder + d1 * (sk_.upperArm.length * s);
      Vec wrist = elbow + d2 * (sk_.forearm.length * s);
      // The centre lies only 0.55 of the radius past the wrist, so the fist overlaps the forearm
      // and leaves no gap.
      Vec fist = wrist + d2 * (sk_.fist * 0.55f * s);
      joints[std::string("elbow") + tag] = elbow;
      joints[std::string("fist") + tag] = fist;
      Group g;
      g.parts.push_back(Capsule(shoulder, elbow, sk_.upperArm, "upperArm", back));
      g.parts.push_back(Capsule(elbow, wrist, sk_.forearm, "forearm", back));
      g.parts.push_back(Circle(fist, sk_.fist * s, "fist", back));
      AddDecor(g, "upperArm", shoulder, d1, back);
      AddDecor(g, "forearm", elbow, d2, back);
      return g;
    };
    auto leg = [&](const float* a, float ankle, const char* tag, bool back) {
      // A knee folds the other way from an elbow, so its bend is subtracted: a thigh at 40 with a
      // bend of 60 puts the shin at -20, trailing behind the knee.
      Vec d1 = Down(a[0]), d2 = Down(a[0] - a[1]);
      Vec knee = hip + d1 * (sk_.thigh.length * s);
      Vec heel = knee + d2 * (sk_.shin.length * s);
      // The foot stands at 90 degrees to the shin. Under a vertical shin an ankle of 0 points the
      // toe straight ahead, and a positive ankle raises it.
      Vec toe = heel + Down(a[0] - a[1] + 90 + ankle) * (sk_.foot.length * s);
      joints[std::string("knee") + tag] = knee;
      joints[std::string("heel") + tag] = heel;
      joints[std::string("toe") + tag] = toe;
      Group g;
      g.parts.push_back(Capsule(hip, knee, sk_.thigh, "thigh", back));
      g.parts.push_back(Capsule(knee, heel, sk_.shin, "shin", back));
      // The capsule begins 0.4 of its radius behind the heel joint so the foot sticks out at the
      // back of the shin; the "heel" joint itself does not move.
      g.parts.push_back(Capsule(heel - Down(a[0] - a[1] + 90 + ankle) * (sk_.foot.r0 * 0.4f * s), toe, sk_.foot, "foot", back));
      AddDecor(g, "thigh", hip, d1, back);
      AddDecor(g, "shin", knee, d2, back);
      return g;
    };

    std::vector<Group> groups;
    // This is the painting order, far to near: a later group covers an earlier one, so the front
    // arm passes over the head and torso, and the back arm lies behind everything.
    groups.push_back(arm(pose_.armB, "B", true));
    groups.push_back(leg(pose_.legB, pose_.footB, "B", true));
    groups.push_back(Torso(hip, spine));
    groups.push_back(leg(pose_.legF, pose_.footF, "F", false));
    groups.push_back(Head(neckBase, headC, headUp));
    groups.push_back(arm(pose_.armF, "F", false));
    joints["hip"] = hip;
    joints["shoulder"] = shoulder;
    joints["head"] = headC;
    return groups;
  }

 private:
  Rgba Color(const std::string& role, bool back) const {
    auto it = colors_.find(role);
    if (it == colors_.end()) throw RecipeError("no colour for the role '" + role + "'");
    // The far limbs sit in shadow, so the near ones stand out against them.
    return back ? Mix(it->second, Rgba{0.08f, 0.08f, 0.17f, 1}, 0.4f) : it->second;
  }
  // A part the skeleton's roles do not mention uses its own name as the role, so an unmapped
  // "fist" needs a "fist" colour. Decorations skip this step and name their role directly.
  std::string Role(const std::string& part) const {
    auto it = sk_.roles.find(part);
    return it == sk_.roles.end() ? part : it->second;
  }

  Part Capsule(Vec a, Vec b, const Bone& bone, const std::string& part, bool back) {
    float ra = bone.r0 * sk_.scale, rb = bone.r1 * sk_.scale;
    Part p;
    p.sdf = [=](Vec q) { return SdfTaper(q, a, b, ra, rb); };
    p.box.Add(a, ra);
    p.box.Add(b, rb);
    p.base = Color(Role(part), back);
    return p;
  }
  Part Circle(Vec c, float r, const std::string& part, bool back) {
    Part p;
    p.sdf = [=](Vec q) { return Len(q - c) - r; };
    p.box.Add(c, r);
    p.base = Color(Role(part), back);
    return p;
  }

  Group Torso(Vec hip, Vec spine) {
    const float s = sk_.scale;
    const Vec f = Front(spine);
    std::vector<Vec> front, backSide;
    for (const auto& w : sk_.torsoWidths) {
      Vec c = hip + spine * (w[0] * sk_.torsoLength * s);
      // Corners are pulled in by torsoRound and the distance function grows the polygon by the
      // same amount. A front width of 8 with round 2 puts the corner at 6 and the rounded outline
      // back at 8.
      front.push_back(c + f * (w[1] * s - sk_.torsoRound * s));
      backSide.push_back(c - f * (w[2] * s - sk_.torsoRound * s));
    }
    std::vector<std::pair<float, float>> pts;
    Part p;
    for (Vec v : front) pts.emplace_back(v.x, v.y), p.box.Add(v, sk_.torsoRound * s);
    // The back is walked in reverse, so the points run up the front and down the back as one
    // closed loop. In the same direction on both sides the polygon would cross itself.
    for (auto it = backSide.rbegin(); it != backSide.rend(); ++it)
      pts.emplace_back(it->x, it->y), p.box.Add(*it, sk_.torsoRound * s);
    const float round = sk_.torsoRound * s;
    p.sdf = [pts, round](Vec q) { return SdfPolygon(q.x, q.y, pts) - round; };
    p.base = Color(Role("torso"), false);
    Group g;
    g.parts.push_back(p);
    const Part torso = g.parts.front();
    AddDecor(g, "torso", hip, spine, false, &torso);
    return g;
  }

  Group Head(Vec neckBase, Vec headC, Vec headUp) {
    const float s = sk_.scale;
    Group g;
    // The length is 0 because Capsule takes its two ends as points and reads only the radii.
    Bone neck{0, sk_.neck * 0.9f, sk_.neck * 0.9f};
    g.parts.push_back(Capsule(neckBase - headUp * (sk_.shoulderDrop * s), headC, neck, "neck", false));
    Part h;
    const float rx = sk_.headRx * s, ry = sk_.headRy * s;
    h.sdf = [=](Vec q) { return SdfEllipse(q, headC, rx, ry, headUp); };
    // Half-width and half-height of the tilted ellipse. Upright they are rx and ry; tipped by 90
    // degrees they swap.
    float ex = std::sqrt(std::pow(rx * headUp.y, 2.0f) + std::pow(ry * headUp.x, 2.0f));
    float ey = std::sqrt(std::pow(rx * headUp.x, 2.0f) + std::pow(ry * headUp.y, 2.0f));
    h.box = {headC.x - ex, headC.y - ey, headC.x + ex, headC.y + ey};
    h.base = Color(Role("head"), false);
    g.parts.push_back(h);
    const Part head = h;
    AddDecor(g, "head", headC, headUp, false, &head);
    return g;
  }

  // Decorations of one bone, placed in its frame (origin, axis along it).
  void AddDecor(Group& g, const std::string& on, Vec origin, Vec axis, bool back, const Part* clipTo = nullptr) {
    const float s = sk_.scale;
    const Vec f = Front(axis);
    // Decoration coordinates are [distance along the axis, distance across it], scaled with the
    // figure. Across is +x for an upright torso or head, but for a limb hanging straight down the
    // axis is (0, -1) and f is (-1, 0), so positive values there point to -x.
    auto at = [&](float a, float fr) { return origin + axis * (a * s) + f * (fr * s); };
    for (const Decor& d : sk_.decor) {
      // An empty face, side or prop sets no condition. The torso and head are passed as not back,
      // so a "far" decoration on them is never drawn.
      if (d.on != on || (!d.face.empty() && d.face != pose_.face)) continue;
      if ((d.side == "near" && back) || (d.side == "far" && !back)) continue;
      if (!d.prop.empty() && std::find(pose_.props.begin(), pose_.props.end(), d.prop) == pose_.props.end()) continue;
      Part p;
      // The numbers are read only now, once a pose shows the decoration; Skeleton::FromJson stores
      // the list without looking into it.
      const json& v = d.data;
      if (d.shape == "circle") {
        Vec c = at(v.at(0).get<float>(), v.at(1).get<float>());
        float r = v.at(2).get<float>() * s;
        p.sdf = [=](Vec q) { return Len(q - c) - r; };
        p.box.Add(c, r);
      } else if (d.shape == "capsule") {
        Vec a = at(v.at(0).get<float>(), v.at(1).get<float>()), b = at(v.at(2).get<float>(), v.at(3).get<float>());
        float ra = v.at(4).get<float>() * s, rb = v.at(5).get<float>() * s;
        p.sdf = [=](Vec q) { return SdfTaper(q, a, b, ra, rb); };
        p.box.Add(a, ra);
        p.box.Add(b, rb);
      } else if (d.shape == "poly") {
        std::vector<std::pair<float, float>> pts;
        const float round = d.round * s;
        for (const auto& pt : v) {
          Vec q = at(pt.at(0).get<float>(), pt.at(1).get<float>());
          pts.emplace_back(q.x, q.y);
          p.box.Add(q, round);
        }
        if (pts.size() < 3) throw RecipeError("decor on '" + on + "': a poly needs three points");
        p.sdf = [pts, round](Vec q) { return SdfPolygon(q.x, q.y, pts) - round; };
      } else {
        throw RecipeError("decor on '" + on + "': unknown shape '" + d.shape + "'");
      }
      // The maximum of two distances is their intersection, so the decoration shows only where the
      // bone's own shape is. Arms and legs pass no clipTo, and a decoration there keeps its full
      // shape.
      if (d.clip && clipTo) {
        UnitSdf inner = p.sdf, outer = clipTo->sdf;
        p.sdf = [inner, outer](Vec q) { return std::max(inner(q), outer(q)); };
        const Bounds& c = clipTo->box;  // nothing is drawn outside the bone
        p.box = {std::max(p.box.x0, c.x0), std::max(p.box.y0, c.y0), std::min(p.box.x1, c.x1), std::min(p.box.y1, c.y1)};
      }
      p.base = Color(d.color, back);
      // A clipped patch is treated as part of the surface: it gets no outline of its own but does
      // get shading. Unclipped decorations are filled flat.
      p.outline = d.outline && !d.clip;
      p.shaded = d.clip;
      (d.under ? g.under : g.over).push_back(p);
    }
  }

  const Skeleton& sk_;
  const Pose& pose_;
  const RolePalette& colors_;
};

Vec Rotate(Vec p, float deg) {  // clockwise: a positive roll tips the figure forward
  // A roll of 90 takes (0, 1) to (1, 0).
  float c = std::cos(deg * kDeg), sn = std::sin(deg * kDeg);
  return {p.x * c + p.y * sn, -p.x * sn + p.y * c};
}

}  // namespace

Skeleton Skeleton::FromJson(const json& j) {
  try {
    Skeleton sk;
    sk.scale = j.value("scale", 1.0f);
    if (!(sk.scale > 0.1f && sk.scale < 10)) throw RecipeError("skeleton: scale must be 0.1 to 10");
    sk.outline = j.value("outline", 0.7f);
    const json& b = j.at("bones");
    sk.thigh = ReadBone(b, "thigh");
    sk.shin = ReadBone(b, "shin");
    sk.foot = ReadBone(b, "foot");
    sk.upperArm = ReadBone(b, "upperArm");
    sk.forearm = ReadBone(b, "forearm");
    sk.fist = b.at("fist").get<float>();
    const json& t = j.at("torso");
    sk.torsoLength = t.at("length").get<float>();
    for (const auto& w : t.at("widths")) sk.torsoWidths.push_back({w.at(0).get<float>(), w.at(1).get<float>(), w.at(2).get<float>()});
    // Each width gives one front and one back point, so two widths are the least that enclose an
    // area.
    if (sk.torsoWidths.size() < 2) throw RecipeError("skeleton: the torso needs two or more widths");
    sk.torsoRound = t.value("round", 2.0f);
    sk.shoulderDrop = t.value("shoulderDrop", 3.0f);
    const json& h = j.at("head");
    sk.neck = h.value("neck", 3.0f);
    sk.headRx = h.at("rx").get<float>();
    sk.headRy = h.at("ry").get<float>();
    // "roles" must be present, though it may be an empty object.
    for (const auto& [part, role] : j.at("roles").items()) sk.roles[part] = role.get<std::string>();
    const json decor = j.value("decor", json::array());
    for (const auto& d : decor) {
      Decor dc;
      dc.on = d.at("on").get<std::string>();
      dc.shape = d.at("shape").get<std::string>();
      dc.data = d.at("at");
      dc.color = d.at("color").get<std::string>();
      dc.under = d.value("under", false);
      dc.outline = d.value("outline", true);
      dc.clip = d.value("clip", false);
      dc.face = d.value("face", std::string());
      dc.round = d.value("round", 0.0f);
      dc.side = d.value("side", std::string());
      if (!dc.side.empty() && dc.side != "near" && dc.side != "far")
        throw RecipeError("decor on '" + dc.on + "': side is \"near\" or \"far\", not '" + dc.side + "'");
      dc.prop = d.value("prop", std::string());
      sk.decor.push_back(std::move(dc));
    }
    return sk;
  } catch (const json::exception& e) {
    throw RecipeError(std::string("skeleton: ") + e.what());
  }
}

Pose Pose::FromJson(const json& j) {
  // Reading a new field below also means adding it here, or poses that use it are refused. "n" and
  // "like" are accepted but not read in this function.
  static const char* const kKeys[] = {"n", "like", "x", "lift", "roll", "lean", "head", "armF", "armB",
                                      "legF", "legB", "footF", "footB", "face", "props"};
  for (const auto& [k, v] : j.items())  // a misspelt joint would silently keep its default
    if (std::find(std::begin(kKeys), std::end(kKeys), k) == std::end(kKeys)) throw RecipeError("unknown field '" + k + "'");
  try {
    Pose p;
    p.x = j.value("x", 0.0f);
    p.lift = j.value("lift", 0.0f);
    p.roll = j.value("roll", 0.0f);
    p.lean = j.value("lean", 0.0f);
    p.head = j.value("head", 0.0f);
    auto set = [&](float* out, const char* key) {
      auto v = Pair(j, key);
      out[0] = v[0], out[1] = v[1];
    };
    set(p.armF, "armF");
    set(p.armB, "armB");
    set(p.legF, "legF");
    set(p.legB, "legB");
    // A negative elbow or knee bends the limb backwards past straight: a broken arm, never a blow.
    const std::pair<float, const char*> bends[] = {{p.armF[1], "armF"}, {p.armB[1], "armB"}, {p.legF[1], "legF"}, {p.legB[1], "legB"}};
    // Zero is allowed and means a straight limb. The angle is rounded down for the message, so
    // -0.5 is reported as -1 and not as 0.
    for (const auto& [joint, key] : bends)
      if (joint < 0)
        throw RecipeError(std::string(key) + " bends backwards past straight (" + std::to_string(static_cast<int>(std::floor(joint))) +
                          "): fold it the other way, from the other side of the line to the hand or foot");
    p.footF = j.value("footF", 0.0f);
    p.footB = j.value("footB", 0.0f);
    p.face = j.value("face", std::string("normal"));
    if (j.contains("props")) {
      if (!j["props"].is_array()) throw RecipeError("'props' is a list of prop names");
      for (const auto& v : j["props"]) p.props.push_back(v.get<std::string>());
    }
    return p;
  } catch (const json::exception& e) {
    throw RecipeError(e.what());
  }
}

// Works in a fixed order: build the parts, find the lowest point after the roll, move everything
// by one shift, size the canvas, paint, crop. The shift depends on that lowest point, and the
// canvas size on the shifted boxes.
Figure DrawFigure(const Skeleton& sk, const Pose& pose, const RolePalette& colors, float ppu) {
  std::map<std::string, Vec> joints;
  std::vector<Group> groups = Builder(sk, pose, colors).Build(joints);
  const float ow = sk.outline * sk.scale;

  // Roll the whole figure about the hips, then ground it: the lowest outline on y = lift,
  // the hips over the origin moved by the pose's x.
  auto place = [&](UnitSdf& f, Bounds& b, Vec shift) {
    // Copied first, because f is about to be replaced by a function that calls the old one.
    UnitSdf inner = f;
    // A shape is moved by moving the question the opposite way: the point is shifted back and
    // turned by -roll before the old function sees it.
    f = [inner, shift, roll = pose.roll](Vec q) { return inner(Rotate(q - shift, -roll)); };
    if (pose.roll != 0) {
      Bounds r;
      // A rolled box: take its corners, which keeps it conservative.
      for (Vec c : {Vec{b.x0, b.y0}, Vec{b.x1, b.y0}, Vec{b.x0, b.y1}, Vec{b.x1, b.y1}}) r.Add(Rotate(c, pose.roll), 0);
      b = r;
    }
    b.x0 += shift.x, b.x1 += shift.x, b.y0 += shift.y, b.y1 += shift.y;
  };
  // The exact lowest point: sample each part's outline from below.
  float lowest = 1e9f;
  for (auto& g : groups)
    for (auto* list : {&g.under, &g.parts, &g.over})
      for (Part& p : *list) {
        // Decorations without an outline do not count, so they can hang below the ground line
        // without lifting the figure.
        if (!p.outline && list != &g.parts) continue;
        // Works on copies, since the parts themselves are placed once the shift is known; placing
        // them here too would roll them twice.
        Bounds b = p.box;
        UnitSdf f = p.sdf;
        place(f, b, {0, 0});
        // Scans columns 0.25 apart upward in steps of 0.1 and stops at the first point inside the
        // outline, so the ground contact is found to about a tenth of a unit.
        for (float x = b.x0 - ow; x <= b.x1 + ow; x += 0.25f)
          for (float y = b.y0 - ow - 0.5f; y <= b.y1; y += 0.1f)
            if (f({x, y}) - ow < 0) {
              lowest = std::min(lowest, y);
              break;
            }
      }
  // If the lowest point is at -40 and lift is 5, the shift is 45 and that point lands on 5.
  const Vec shift{pose.x, pose.lift - lowest};
  Bounds all;
  for (auto& g : groups)
    for (auto* list : {&g.under, &g.parts, &g.over})
      for (Part& p : *list) {
        place(p.sdf, p.box, shift);
        all.Add(Vec{p.box.x0, p.box.y0}, ow);
        all.Add(Vec{p.box.x1, p.box.y1}, ow);
      }
  for (auto& [name, v] : joints) v = Rotate(v, pose.roll) + shift;
  // Keeps the origin on the canvas even when the pose is lifted or moved well away from it.
  all.Add(Vec{0, 0}, 0);

  const float margin = 1;
  // ox and oy are the pixel position of the origin. With all.x0 at -20 and ppu 2, ox is (20 + 1) *
  // 2 = 42. Rows run downward, so oy is measured from the top, all.y1.
  const int ox = static_cast<int>(std::ceil((-all.x0 + margin) * ppu));
  const int oy = static_cast<int>(std::ceil((all.y1 + margin) * ppu));
  const int w = ox + static_cast<int>(std::ceil((all.x1 + margin) * ppu));
  const int h = oy + static_cast<int>(std::ceil((-all.y0 + margin) * ppu));
  if (w > 4096 || h > 4096) throw RecipeError("the figure is over 4096 pixels across: check the lengths, scale and lift");
  Canvas canvas(w, h);
  auto toUnits = [&](float px, float py) { return Vec{(px - ox) / ppu, (oy - py) / ppu}; };
  auto pixelBox = [&](const Bounds& b, float grow) {
    // The vertical flip makes the box's upper edge, y1, the smaller pixel coordinate.
    return Box{ox + (b.x0 - grow) * ppu, oy - (b.y1 + grow) * ppu, ox + (b.x1 + grow) * ppu, oy - (b.y0 - grow) * ppu};
  };
  const Rgba ink = colors.count("outline") ? colors.at("outline") : Rgba{0.08f, 0.08f, 0.17f, 1};
  // Points toward the light, above and in front, with a length of about 1, so shadeW and hiW are
  // close to true widths.
  const Vec light = Vec{0.45f, 0.89f};
  const float shadeW = 2.2f * sk.scale, hiW = 0.9f * sk.scale;
  auto fill = [&](const UnitSdf& f, const Bounds& b, Rgba c, float grow) {
    Paint paint;
    paint.stops = {c};
    Box box = pixelBox(b, grow);
    // Canvas::Fill expects distances in pixels, hence the ppu. Subtracting grow first enlarges the
    // shape, so an outline is a bigger silhouette that the fill then covers except at its rim.
    canvas.Fill([&](float px, float py) { return (f(toUnits(px, py)) - grow) * ppu; }, box, paint, box);
  };
  auto outlinePass = [&](const std::vector<Part>& parts) {
    for (const Part& p : parts)
      if (p.outline) fill(p.sdf, p.box, ink, ow);
  };
  auto fillPass = [&](const std::vector<Part>& parts) {
    for (const Part& p : parts) {
      fill(p.sdf, p.box, p.base, 0);
      if (!p.shaded) continue;
      const UnitSdf& f = p.sdf;
      // Inside the shape but outside a copy moved toward the light: that leaves a crescent on the
      // dark side. The highlight below moves the copy away from the light and leaves a thinner one
      // on the lit side.
      UnitSdf shade = [&f, light, shadeW](Vec q) { return std::max(f(q), -f(q - light * shadeW)); };
      UnitSdf hi = [&f, light, hiW](Vec q) { return std::max(f(q), -f(q + light * hiW)); };
      fill(shade, p.box, Mix(p.base, Rgba{0.1f, 0.06f, 0.25f, 1}, 0.32f), 0);
      fill(hi, p.box, Mix(p.base, Rgba{1, 1, 1, 1}, 0.3f), 0);
    }
  };
  for (const Group& g : groups) {
    outlinePass(g.under);
    fillPass(g.under);
    outlinePass(g.parts);
    fillPass(g.parts);
    for (const Part& p : g.over) {  // decorations in their own order, each outlined
      // Decorations on top get a slightly thinner line than the body.
      if (p.outline) fill(p.sdf, p.box, ink, ow * 0.8f);
      fillPass({p});
    }
  }

  std::vector<unsigned char> rgba = canvas.ToRgba8();
  // Trims to pixels with alpha above 0. The colour ToRgba8 bleeds outward keeps alpha 0 and does
  // not widen the crop.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) throw RecipeError("the pose draws nothing");
  Figure fig;
  fig.w = x1 - x0 + 1;
  fig.h = y1 - y0 + 1;
  fig.rgba.resize(static_cast<size_t>(fig.w) * fig.h * 4);
  for (int y = 0; y < fig.h; ++y)
    std::copy_n(&rgba[(static_cast<size_t>(y + y0) * w + x0) * 4], static_cast<size_t>(fig.w) * 4,
                &fig.rgba[static_cast<size_t>(y) * fig.w * 4]);
  // The origin in pixels of the cropped picture. It may lie outside: with ox 42 and a first drawn
  // column of 50 it is -8. The joints stay in figure units with y up.
  fig.originX = ox - x0;
  fig.originY = oy - y0;
  fig.joints = std::move(joints);
  return fig;
}

}  // namespace artgen
