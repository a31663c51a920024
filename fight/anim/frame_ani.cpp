/*
 * Plays a character's frame sequences and, apart from them, numbered slots that count through
 * sprite numbers. LoadBytes fills m_pSeqList; PlayOnce or PlayLoop, called once per step, then
 * move m_iSeq, m_iFrame and m_iTick, and Draw shows the frame these point at. Sequences count
 * calls, while slots compare game time with their own delay. A slot is set up with SetSlot, moved
 * by StepSlotLoop or StepSlotOnce, and drawn through m_iCurSlot, the slot last stepped. Sequence
 * lookups test against the list held, so a refused animation plays and draws nothing.
 */
#include "fight/anim/frame_ani.h"

#include <climits>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/anim/parse.h"

namespace fight {
namespace {

// Game time and time scale of the running world; a detached player (tools, fuzzers) runs at
// scale 1 and time 0.
float Now() {
  eng::World* w = eng::World::Current();
  return w ? static_cast<float>(w->time().time) : 0.0f;
}

bool TimeRuns() {
  eng::World* w = eng::World::Current();
  return !w || w->time().timeScale > 0;
}

int Clamp64(std::int64_t v) {
  // Slot frames are ints moved by whatever step the caller gives, so the sum is made in 64 bits
  // and cut back here.
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

FrameAni::FrameAni() = default;

bool FrameAni::Load(std::string_view path, std::string_view prefix) {
  Clear();
  m_szSprPrefix = std::string(prefix);
  std::optional<std::string> bytes = eng::Resources::LoadBytes(path);
  if (!bytes) {
    m_iSeqCount = m_iFrameCells = 0;
    eng::LogWarning("animation '" + std::string(path) + "' not found; it plays nothing");
    return false;
  }
  return LoadBytes(AsBytes(*bytes), prefix, path);
}

bool FrameAni::LoadBytes(std::span<const std::uint8_t> data, std::string_view prefix, std::string_view name) {
  Clear();
  m_szSprPrefix = std::string(prefix);
  m_iSeqCount = m_iFrameCells = 0;
  auto refuse = [&](const std::string& why) {
    eng::LogWarning("animation '" + std::string(name) + "' refused: " + why);
    return false;
  };

  const std::int64_t size = static_cast<std::int64_t>(data.size());
  if (size < 4) return refuse("only " + std::to_string(size) + " bytes, shorter than the 4-byte header");
  Parse reader;
  const int seqCount = reader.GetShort(data, 0);
  const int cells = reader.GetShort(data, 2);
  if (seqCount < 0 || cells < 0)
    return refuse("negative counts (" + std::to_string(seqCount) + " sequences, " + std::to_string(cells) +
                  " cells)");
  // 4 + 2·S + 10·S·F, in 64 bits: both counts are at most 32767.
  const std::int64_t cellTotal = static_cast<std::int64_t>(seqCount) * cells;
  // For 12 sequences of 8 cells this is 4 + 24 + 960 = 988 bytes. With the size checked once, the
  // reads below need no check of their own.
  const std::int64_t need = 4 + 2 * static_cast<std::int64_t>(seqCount) + 10 * cellTotal;
  if (size < need)
    return refuse(std::to_string(size) + " bytes, but " + std::to_string(seqCount) + " sequences of " +
                  std::to_string(cells) + " cells need " + std::to_string(need));
  if (size > need)
    eng::LogWarning("animation '" + std::string(name) + "': " + std::to_string(size - need) +
                    " bytes past the end ignored");

  std::vector<FrameAniSeq> seqs(static_cast<std::size_t>(seqCount));
  // p runs through four blocks: sprites, last frames, offsets, durations. Each loop must step over
  // every cell, also those it drops, or the later blocks would be read out of place.
  int p = 4;
  for (auto& s : seqs) {
    s.m_pFrameList.reserve(static_cast<std::size_t>(cells));
    for (int j = 0; j < cells; ++j, p += 2) {
      const int sprite = reader.GetShort(data, p);
      // Empty cells are left out of the list, while offsets and durations are matched by position;
      // the two agree only when empty cells end the sequence.
      if (sprite >= 0 || sprite == kHoldSprite) s.m_pFrameList.push_back(FrameAniFrame{sprite, 0, 0, 0});
    }
  }
  for (auto& s : seqs) {
    s.m_iLastFrame = reader.GetShort(data, p);
    p += 2;
  }
  for (auto& s : seqs) {
    for (int j = 0; j < cells; ++j, p += 6) {
      if (static_cast<std::size_t>(j) >= s.m_pFrameList.size()) continue;  // read and dropped
      FrameAniFrame& f = s.m_pFrameList[static_cast<std::size_t>(j)];
      f.m_iOffsetX = reader.GetShort(data, p);
      f.m_iOffsetY = reader.GetShort(data, p + 4);  // the offset between them is not used
    }
  }
  for (auto& s : seqs) {
    for (int j = 0; j < cells; ++j, p += 2)
      if (static_cast<std::size_t>(j) < s.m_pFrameList.size())
        s.m_pFrameList[static_cast<std::size_t>(j)].m_iDuration = reader.GetShort(data, p);
  }
  // A last frame the sequence does not have would leave the player waiting on it for ever.
  for (std::size_t i = 0; i < seqs.size(); ++i) {
    const auto& s = seqs[i];
    const int n = static_cast<int>(s.m_pFrameList.size());
    // Sequences without frames pass: the play methods and IsLastFrame return before reading their
    // last frame.
    if (n > 0 && (s.m_iLastFrame < 0 || s.m_iLastFrame >= n))
      return refuse("sequence " + std::to_string(i) + " ends on frame " + std::to_string(s.m_iLastFrame) +
                    " but has " + std::to_string(n) + " frames");
  }

  m_pSeqList = std::move(seqs);
  m_iSeqCount = seqCount;
  m_iFrameCells = cells;
  return true;
}

// Asking again for the running sequence keeps its position, which lets the owner call a play
// method with the same number on every step.
void FrameAni::Switch(int seq) {
  if (seq == m_iSeq) return;
  m_iSeq = seq;
  m_iTick = 0;
  m_iFrame = 0;
}

void FrameAni::Tick() {
  if (TimeRuns()) ++m_iTick;
}

// A frame moves on when the tick exceeds its duration, so duration 2 lasts three calls and
// duration 0 one. With durations 2 and 0 and last frame 1, calls 1 and 2 stay, call 3 goes to
// frame 1 and call 4 returns true. The last frame is then held, and true comes again each time its
// duration has run.
bool FrameAni::PlayOnce(int seq) {
  if (seq < 0 || seq >= static_cast<int>(m_pSeqList.size())) return false;
  const FrameAniSeq& s = m_pSeqList[static_cast<std::size_t>(seq)];
  const int n = static_cast<int>(s.m_pFrameList.size());
  if (n == 0) {
    // Nothing to play: it is over at once, so an owner waiting for the end is not stuck.
    Switch(seq);
    // While time stands still nothing ends, not even an empty sequence.
    return TimeRuns();
  }
  if (m_iFrame < 0 || m_iFrame >= n) return false;
  Switch(seq);
  Tick();
  if (s.m_pFrameList[static_cast<std::size_t>(m_iFrame)].m_iDuration >= m_iTick) return false;
  m_iTick = 0;
  ++m_iFrame;
  if (m_iFrame <= s.m_iLastFrame) return false;
  m_iFrame = s.m_iLastFrame;
  return true;
}

void FrameAni::PlayLoop(int seq) {
  if (seq < 0 || seq >= static_cast<int>(m_pSeqList.size())) return;
  const FrameAniSeq& s = m_pSeqList[static_cast<std::size_t>(seq)];
  const int n = static_cast<int>(s.m_pFrameList.size());
  if (n == 0) {
    Switch(seq);  // shows nothing, but the action is the one asked for
    return;
  }
  // After a longer sequence or NextFrame the frame can lie past this sequence's end; it then
  // starts over at 0.
  if (s.m_iLastFrame < m_iFrame)
    m_iFrame = 0;
  else if (m_iFrame < 0)
    return;
  if (m_iFrame >= n) return;
  Switch(seq);
  Tick();
  if (s.m_pFrameList[static_cast<std::size_t>(m_iFrame)].m_iDuration >= m_iTick) return;
  m_iTick = 0;
  ++m_iFrame;
  if (m_iFrame > s.m_iLastFrame) m_iFrame = 0;
}

// Compares the current frame with the sequence given, whichever one is playing.
bool FrameAni::IsLastFrame(int seq) const {
  if (seq < 0 || seq >= static_cast<int>(m_pSeqList.size())) return false;
  const FrameAniSeq& s = m_pSeqList[static_cast<std::size_t>(seq)];
  if (m_iFrame < 0 || m_iFrame >= static_cast<int>(s.m_pFrameList.size())) return false;
  return m_iFrame >= s.m_iLastFrame;
}

void FrameAni::Rewind() {
  m_iTick = 0;
  m_iFrame = 0;
}

// No test against the sequence: past its end GetFrameData finds nothing, so nothing is drawn until
// the frame is set back.
void FrameAni::NextFrame() {
  if (m_iFrame < INT_MAX) ++m_iFrame;
}

const FrameAniFrame* FrameAni::GetFrameData(int seq, int frame) const {
  if (seq < 0 || seq >= static_cast<int>(m_pSeqList.size())) return nullptr;
  const auto& frames = m_pSeqList[static_cast<std::size_t>(seq)].m_pFrameList;
  if (frame < 0 || frame >= static_cast<int>(frames.size())) return nullptr;
  const FrameAniFrame& f = frames[static_cast<std::size_t>(frame)];
  // Hold frames have a negative sprite and count as no picture; Draw then leaves the renderer as
  // it is.
  return f.m_iSprite < 0 ? nullptr : &f;
}

std::optional<FramePose> FrameAni::GetPose(float x, float y, int dir) const {
  const FrameAniFrame* f = GetFrameData(m_iSeq, m_iFrame);
  if (!f) return std::nullopt;
  FramePose pose;
  pose.sprite = m_szSprPrefix + std::to_string(f->m_iSprite);
  if (dir != 1 && dir != 2) return pose;
  pose.placed = true;
  // With x 100 and offset -4 the picture goes to 104 for dir 1 and to 96 for dir 2.
  pose.mirrored = dir == 2;
  // The art faces right; mirrored, the offset swings to the other side.
  pose.x = dir == 2 ? x + static_cast<float>(f->m_iOffsetX) : x - static_cast<float>(f->m_iOffsetX);
  pose.y = y + static_cast<float>(f->m_iOffsetY);
  return pose;
}

bool FrameAni::Draw(float x, float y, int dir, eng::SpriteRenderer& sprite, eng::GameObject& placement) const {
  std::optional<FramePose> pose = GetPose(x, y, dir);
  if (!pose) return false;
  sprite.SetSpriteName(pose->sprite);
  if (!pose->placed) return true;
  sprite.flipX = pose->mirrored;
  placement.localPosition = eng::Vec3{pose->x, pose->y, placement.localPosition.z};
  return true;
}

void FrameAni::Clear() { m_pSeqList.clear(); }

void FrameAni::SetSlot(int slot, int start, int end, float delay, std::string_view prefix) {
  if (!IsSlot(slot)) {
    eng::LogWarning("animation slot " + std::to_string(slot) + " refused: slots are 0 to 19");
    return;
  }
  const auto i = static_cast<std::size_t>(slot);
  m_iSlotStart[i] = start;
  m_iSlotEnd[i] = end;
  m_fSlotDelay[i] = delay;
  m_szSlotPrefix[i] = std::string(prefix);
  m_fSlotTime[i] = Now();
  m_iSlotFrame[i] = start;
  // No slot is drawn until one is stepped, even if another was current before.
  m_iCurSlot = -1;
}

void FrameAni::StepSlotLoop(int slot, int step) {
  if (!IsSlot(slot)) return;
  const auto i = static_cast<std::size_t>(slot);
  m_iCurSlot = slot;
  const float now = Now();
  if (now - m_fSlotTime[i] < m_fSlotDelay[i]) return;
  m_fSlotTime[i] = now;
  // Moves at most one step per call, however late, and wraps to the start without carrying the
  // rest: a slot from 3 to 7 with step 2 gives 3, 5, 7, 3.
  const std::int64_t next = static_cast<std::int64_t>(m_iSlotFrame[i]) + step;
  m_iSlotFrame[i] = next > m_iSlotEnd[i] ? m_iSlotStart[i] : Clamp64(next);
}

bool FrameAni::StepSlotOnce(int slot) {
  if (!IsSlot(slot)) return false;
  const auto i = static_cast<std::size_t>(slot);
  m_iCurSlot = slot;
  const float now = Now();
  if (now - m_fSlotTime[i] < m_fSlotDelay[i]) return false;
  m_fSlotTime[i] = now;
  const std::int64_t next = static_cast<std::int64_t>(m_iSlotFrame[i]) + 1;
  if (next <= m_iSlotEnd[i]) {
    m_iSlotFrame[i] = static_cast<int>(next);
    return false;
  }
  // The end frame is held for a full delay before true is returned, and true comes again after
  // each further delay.
  m_iSlotFrame[i] = m_iSlotEnd[i];
  return true;
}

int FrameAni::GetSlotFrame(int slot) const {
  return IsSlot(slot) ? m_iSlotFrame[static_cast<std::size_t>(slot)] : -1;
}

void FrameAni::SetSlotDelay(int slot, float delay) {
  if (!IsSlot(slot)) {
    eng::LogWarning("animation slot " + std::to_string(slot) + " refused: slots are 0 to 19");
    return;
  }
  m_fSlotDelay[static_cast<std::size_t>(slot)] = delay;
}

void FrameAni::RewindSlots() { m_iSlotFrame = m_iSlotStart; }

std::optional<std::string> FrameAni::GetSlotSpriteName() const {
  if (!IsSlot(m_iCurSlot)) return std::nullopt;
  const auto i = static_cast<std::size_t>(m_iCurSlot);
  return m_szSlotPrefix[i] + std::to_string(m_iSlotFrame[i]);
}

// The slot number is not read; the slot last stepped is drawn.
void FrameAni::DrawSlot(int, eng::SpriteRenderer& sprite) const {
  if (auto name = GetSlotSpriteName()) sprite.SetSpriteName(*name);
}

void FrameAni::DrawSlotImage(int, eng::Image& image, const eng::SpriteAtlas* atlas) const {
  auto name = GetSlotSpriteName();
  if (!name) return;
  if (!atlas) {
    image.SetSpriteName(*name);  // the atlas the image already has
    return;
  }
  image.SetSprite(atlas->GetSprite(*name));
}

}  // namespace fight
