// Animation resources from outside: any bytes are refused cleanly or loaded, and a loaded
// animation plays every sequence to its end in the number of ticks its frames promise.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/log.h"
#include "fight/anim/frame_ani.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::SetLogSink([](eng::LogLevel, std::string_view) {}), true);
  (void)quiet;
  fight::FrameAni ani;
  if (!ani.LoadBytes(std::span<const std::uint8_t>(data, size), "ani_")) {
    if (!ani.m_pSeqList.empty() || ani.m_iSeqCount != 0) std::abort();  // half-loaded
    return 0;
  }
  if (static_cast<int>(ani.m_pSeqList.size()) != ani.m_iSeqCount) std::abort();

  long long budget = 4000;  // ticks for this input, so one case stays quick
  for (int seq = 0; seq < ani.m_iSeqCount && budget > 0; ++seq) {
    const auto& s = ani.m_pSeqList[static_cast<std::size_t>(seq)];
    long long bound = 1;
    for (int f = 0; f < static_cast<int>(s.m_pFrameList.size()) && f <= s.m_iLastFrame; ++f) {
      const int d = s.m_pFrameList[static_cast<std::size_t>(f)].m_iDuration;
      bound += (d > 0 ? d : 0) + 1;
    }
    if (bound > budget) break;
    budget -= bound;

    ani.m_iSeq = seq == 0 ? -1 : seq - 1;
    ani.Rewind();
    bool ended = false;
    for (long long i = 0; i < bound && !ended; ++i) {
      ended = ani.PlayOnce(seq);
      if (i % 16 == 0) (void)ani.GetPose(0, 0, 1 + static_cast<int>(i % 3));
      (void)ani.IsLastFrame(seq);
    }
    if (!ended) std::abort();  // accepted data the player can never finish
    for (int i = 0; i < 8; ++i) ani.PlayLoop(seq);
    const int n = static_cast<int>(s.m_pFrameList.size());
    if (n > 0 && (ani.m_iFrame < 0 || ani.m_iFrame >= n)) std::abort();
  }
  return 0;
}
