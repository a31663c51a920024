#pragma once
// The frame animation of every animated actor: a player over the character's binary
// sequence resource, plus twenty time-based named-sprite slots.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Image;
class SpriteAtlas;
class SpriteRenderer;
}  // namespace eng

namespace fight {

struct FrameAniFrame {
  int m_iSprite = 0;  // -2: holds time without a picture
  int m_iOffsetX = 0;
  int m_iOffsetY = 0;
  int m_iDuration = 0;  // the frame stays for m_iDuration + 1 ticks
};

struct FrameAniSeq {
  int m_iLastFrame = 0;
  std::vector<FrameAniFrame> m_pFrameList;
};

// Where and how the current frame is shown: the picture by name, and the sprite's place
// relative to the owner. `placed` is false for a facing that is neither 1 nor 2, which changes
// the picture but leaves mirroring and placement alone.
struct FramePose {
  std::string sprite;
  bool placed = false;
  bool mirrored = false;
  float x = 0;
  float y = 0;
};

class FrameAni {
 public:
  static constexpr int kSlotCount = 20;
  static constexpr int kHoldSprite = -2;

  FrameAni();

  // ---- frame-sequence player
  int m_iSeqCount = 0;
  int m_iFrameCells = 0;
  std::string m_szSprPrefix;
  std::vector<FrameAniSeq> m_pSeqList;
  int m_iTick = 0;
  int m_iFrame = 0;
  int m_iSeq = 0;

  // Clears, keeps the prefix and reads the resource at path. A missing or refused resource
  // leaves no sequences (logged) and answers false; m_iSeq, m_iFrame, m_iTick keep their values.
  bool Load(std::string_view path, std::string_view prefix);
  // The same from bytes already in memory; `name` only labels the log line.
  bool LoadBytes(std::span<const std::uint8_t> data, std::string_view prefix, std::string_view name = "animation");

  bool PlayOnce(int seq);
  void PlayLoop(int seq);
  bool IsLastFrame(int seq) const;
  void Rewind();
  void NextFrame();
  const FrameAniFrame* GetFrameData(int seq, int frame) const;
  // What Draw shows for the current frame at (x, y) with facing dir; none when the current frame
  // has no picture (the sprite keeps its last one).
  std::optional<FramePose> GetPose(float x, float y, int dir) const;
  // Shows the current frame on sprite: the picture prefix + sprite number (mirrored for dir 2),
  // and placement moved to the frame's offsets from (x, y). A frame without a picture leaves
  // both as they were; a dir other than 1 or 2 changes the picture only. True when the
  // picture was set.
  bool Draw(float x, float y, int dir, eng::SpriteRenderer& sprite, eng::GameObject& placement) const;
  void Clear();

  // ---- named-sprite slots (0..19; any other slot is refused: nothing changes, reads answer -1)
  std::array<int, kSlotCount> m_iSlotStart{};
  std::array<int, kSlotCount> m_iSlotEnd{};
  std::array<float, kSlotCount> m_fSlotTime{};
  std::array<float, kSlotCount> m_fSlotDelay{};
  std::array<int, kSlotCount> m_iSlotFrame{};
  std::array<std::string, kSlotCount> m_szSlotPrefix{};
  int m_iCurSlot = 0;

  void SetSlot(int slot, int start, int end, float delay, std::string_view prefix);
  void StepSlotLoop(int slot, int step);
  bool StepSlotOnce(int slot);
  int GetSlotFrame(int slot) const;
  void SetSlotDelay(int slot, float delay);
  void RewindSlots();
  // The sprite name the slot draws show: prefix + frame of m_iCurSlot; none when no slot is current.
  std::optional<std::string> GetSlotSpriteName() const;
  // When a slot is current: the sprite, or the image from the atlas, shows its picture. dir is
  // not used (the slot pictures are not mirrored).
  void DrawSlot(int dir, eng::SpriteRenderer& sprite) const;
  void DrawSlotImage(int dir, eng::Image& image, const eng::SpriteAtlas* atlas) const;

  static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

 private:
  void Switch(int seq);
  void Tick();
};

}  // namespace fight
