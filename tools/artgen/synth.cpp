/*
 * Renders a JSON recipe into float samples and scales them to 16-bit. RenderSound parses the
 * instruments first, then turns each track's notes into timed events and has RenderNote add them
 * into one shared buffer. A loop's buffer gets its final size before mixing and notes wrap round
 * in it; otherwise it grows with the notes and is cut or padded afterwards. All tracks draw on one
 * noise generator, so reordering tracks or notes can change how noise instruments come out.
 * Samples may pass 1 in size until ToPcm16 scales them.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "palette.h"

namespace artgen {
namespace {

using nlohmann::json;
constexpr double kTwoPi = 6.283185307179586;

// Only a missing key gets the fallback; a value of another type is an error.
float F(const json& j, const char* k, float fallback) {
  if (!j.contains(k)) return fallback;
  if (!j[k].is_number()) throw RecipeError(std::string("'") + k + "' must be a number");
  return j[k].get<float>();
}

Instrument ParseInstrument(const json& j) {
  Instrument in;
  if (!j.is_object()) throw RecipeError("an instrument is an object");
  in.wave = j.value("wave", in.wave);
  if (in.wave != "sine" && in.wave != "triangle" && in.wave != "square" && in.wave != "saw" && in.wave != "noise")
    throw RecipeError("unknown wave '" + in.wave + "'");
  // Out-of-range envelope values are pulled to the nearest limit, not rejected.
  in.attack = std::max(F(j, "attack", in.attack), 0.0f);
  in.decay = std::max(F(j, "decay", in.decay), 0.0f);
  in.sustain = std::clamp(F(j, "sustain", in.sustain), 0.0f, 1.0f);
  in.release = std::max(F(j, "release", in.release), 0.0f);
  in.gain = F(j, "gain", in.gain);
  in.lowpass = F(j, "lowpass", 0);
  in.highpass = F(j, "highpass", 0);
  in.detune = F(j, "detune", 0);
  if (j.contains("vibrato")) {
    const json& v = j["vibrato"];
    if (!v.is_array() || v.size() != 2) throw RecipeError("vibrato is [rate Hz, depth cents]");
    in.vibratoRate = v[0].get<float>();
    in.vibratoCents = v[1].get<float>();
  }
  in.sweep = F(j, "sweep", 0);
  // Kept above zero because RenderNote divides by it.
  in.sweepTime = std::max(F(j, "sweepTime", in.sweepTime), 1e-4f);
  in.freq = F(j, "freq", in.freq);
  in.gate = std::clamp(F(j, "gate", in.gate), 0.01f, 1.0f);
  in.duty = std::clamp(F(j, "duty", in.duty), 0.05f, 0.95f);
  return in;
}

// Deterministic noise, so a rebuild makes the same file.
struct Noise {
  // Must not be zero: the xorshift steps below would then give zero for ever.
  uint32_t s = 0x9E3779B9u;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Maps the 32-bit state to about -1 to 1, with 2^31 landing on 0.
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// Phase counts cycles, not radians. The triangle runs -1, 0, 1, 0 at p = 0, 0.25, 0.5, 0.75. Noise
// ignores phase, so a note's pitch does not affect it.
float Osc(const std::string& wave, double phase, float duty, Noise& noise) {
  double p = phase - std::floor(phase);
  if (wave == "sine") return static_cast<float>(std::sin(kTwoPi * p));
  if (wave == "triangle") return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
  if (wave == "square") return p < duty ? 1.0f : -1.0f;
  if (wave == "saw") return static_cast<float>(2 * p - 1);
  return noise.Next();
}

struct NoteEvent {
  double start;     // seconds
  double held;      // seconds
  std::vector<float> freqs;
  float velocity;
};

std::vector<NoteEvent> ParseNotes(const std::string& text, const Instrument& in, double secondsPerBeat,
                                  double& endBeats) {
  std::vector<NoteEvent> out;
  std::istringstream ss(text);
  std::string tok;
  // A length carries over to later tokens, a velocity does not. At 0.5 seconds per beat and gate
  // 0.9, "A4:2 C5" starts notes at 0 and 1 s, each held for 0.9 s.
  double beat = 0, len = 1;
  while (ss >> tok) {
    if (tok == "|") continue;
    std::string pitch = tok, lenText, velText;
    // The velocity is cut off first, so it has to come last: "A4:2*0.5" works, while "A4*0.5:2"
    // leaves "0.5:2" as the velocity and is refused.
    if (size_t star = pitch.find('*'); star != std::string::npos) {
      velText = pitch.substr(star + 1);
      pitch = pitch.substr(0, star);
    }
    if (size_t colon = pitch.find(':'); colon != std::string::npos) {
      lenText = pitch.substr(colon + 1);
      pitch = pitch.substr(0, colon);
    }
    auto number = [&](const std::string& s) {
      char* end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      // The whole text must be a number from 0 to 1000; !(v >= 0) also catches NaN, which strtod
      // accepts.
      if (s.empty() || *end != '\0' || !(v >= 0) || v > 1000) throw RecipeError("bad number in note '" + tok + "'");
      return v;
    };
    if (!lenText.empty()) len = number(lenText);
    float vel = velText.empty() ? 1.0f : static_cast<float>(number(velText));
    // A rest makes no event but still moves the beat on, and its length carries over too.
    if (pitch != "r") {
      NoteEvent e{beat * secondsPerBeat, len * secondsPerBeat * in.gate, {}, vel};
      if (pitch == "x") {
        e.freqs.push_back(in.freq);
      } else {
        std::stringstream chord(pitch);
        for (std::string n; std::getline(chord, n, '+');) e.freqs.push_back(NoteFrequency(n));
      }
      out.push_back(std::move(e));
    }
    beat += len;
  }
  // Counts trailing rests but not release tails.
  endBeats = beat;
  return out;
}

// One note, mixed into `buf` from `at`, wrapping when `wrap` (a loop).
void RenderNote(const Instrument& in, const NoteEvent& e, int rate, std::vector<float>& buf, bool wrap, Noise& noise) {
  const double total = e.held + in.release;
  const size_t n = static_cast<size_t>(total * rate) + 1;
  const size_t at = static_cast<size_t>(std::llround(e.start * rate));
  // A loop's buffer already has its full length and must keep it.
  if (!wrap && buf.size() < at + n) buf.resize(at + n, 0.0f);
  // One-pole filter coefficients; a higher cutoff brings them nearer to 1. 1000 Hz at a rate of
  // 44100 gives about 0.133.
  const float lpA = in.lowpass > 0 ? 1 - std::exp(static_cast<float>(-kTwoPi * in.lowpass / rate)) : 1.0f;
  const float hpA = in.highpass > 0 ? 1 - std::exp(static_cast<float>(-kTwoPi * in.highpass / rate)) : 0.0f;
  // Dividing by the voice count keeps a chord or a detuned pair from peaking higher than a single
  // oscillator.
  const float voices = static_cast<float>(e.freqs.size() * (in.detune != 0 ? 2 : 1));

  // Two slots per pitch: 2k for the main oscillator, 2k + 1 for the detuned one. Phase is
  // accumulated per sample so that pitch bends cause no jumps in the wave.
  std::vector<double> phase(e.freqs.size() * 2, 0.0);
  // Envelope: attack, then decay towards the sustain level while held, then release from there.
  auto heldLevel = [&](double t) {
    // With a zero attack this is never taken, so there is no division by zero.
    if (t < in.attack) return static_cast<float>(t / in.attack);
    // decay is a time constant, not a duration: with sustain 0.5, the level is about 0.68 after
    // decay seconds.
    return in.sustain + (1 - in.sustain) * std::exp(static_cast<float>(-(t - in.attack) / std::max(in.decay, 1e-4f)));
  };
  // Release starts from the level actually reached, which avoids a click on short notes: attack
  // 0.2 held for 0.1 releases from 0.5.
  const float releaseFrom = heldLevel(e.held);
  float lp1 = 0, lp2 = 0, hp = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    float env;
    if (t < e.held)
      env = heldLevel(t);
    else
      env = in.release > 0 ? releaseFrom * static_cast<float>(1 - (t - e.held) / in.release) : 0.0f;
    // Skips only the finished tail; an attack starts at zero level too and has to run on.
    if (env <= 0 && t >= e.held) continue;

    // The pitch stays at the end of the glide once sweepTime has passed. A sweep of -12 ends at
    // half the frequency.
    double bend = std::pow(2.0, in.sweep * std::min(t / in.sweepTime, 1.0) / 12.0);
    if (in.vibratoCents != 0)
      bend *= std::pow(2.0, in.vibratoCents * std::sin(kTwoPi * in.vibratoRate * t) / 1200.0 *
                                std::min(t / 0.15, 1.0));  // vibrato fades in, as a player's would
    float s = 0;
    for (size_t k = 0; k < e.freqs.size(); ++k) {
      s += Osc(in.wave, phase[2 * k], in.duty, noise);
      phase[2 * k] += e.freqs[k] * bend / rate;
      if (in.detune != 0) {
        s += Osc(in.wave, phase[2 * k + 1], in.duty, noise);
        phase[2 * k + 1] += e.freqs[k] * bend * std::pow(2.0, in.detune / 1200.0) / rate;
      }
    }
    s /= voices;
    // Two low-pass stages in series cut more steeply than one.
    lp1 += lpA * (s - lp1);
    lp2 += lpA * (lp1 - lp2);
    float v = in.lowpass > 0 ? lp2 : s;
    // hp follows the slow part of the signal, and subtracting it leaves the highs.
    hp += hpA * (v - hp);
    if (in.highpass > 0) v -= hp;
    v *= env * in.gain * e.velocity;
    size_t idx = at + i;
    // A tail longer than the loop goes round again and adds to itself.
    if (wrap) idx %= buf.size();
    buf[idx] += v;
  }
}

}  // namespace

float NoteFrequency(const std::string& name) {
  static const std::map<char, int> base{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
  if (name.size() < 2 || !base.count(name[0])) throw RecipeError("'" + name + "' is not a note");
  // Semitones from the A of the same octave. "C#5" is -9 + 1 + 12 = 4 above A4, about 554.4 Hz.
  int semis = base.at(name[0]);
  size_t i = 1;
  if (name[i] == '#') semis += 1, ++i;
  else if (name[i] == 'b') semis -= 1, ++i;
  // Exactly one octave digit must end the name, so "A10" is refused.
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size())
    throw RecipeError("'" + name + "' is not a note");
  int octave = name[i] - '0';
  return static_cast<float>(440.0 * std::pow(2.0, (semis + 12 * (octave - 4)) / 12.0));
}

Clip RenderSound(const json& recipe) {
  Clip clip;
  clip.sampleRate = recipe.value("sampleRate", 44100);
  if (clip.sampleRate < 8000 || clip.sampleRate > 96000) throw RecipeError("sampleRate must be 8000 to 96000");
  double bpm = recipe.value("bpm", 60.0);
  if (!(bpm > 0 && bpm < 1000)) throw RecipeError("bpm must be above 0");
  double spb = 60.0 / bpm;
  bool loop = recipe.value("loop", false);
  double lengthBeats = recipe.value("length", 0.0);
  if (loop && !(lengthBeats > 0)) throw RecipeError("a looping sound needs its \"length\" in beats");
  if (lengthBeats * spb > 300) throw RecipeError("sounds are limited to 5 minutes");

  std::map<std::string, Instrument> instruments;
  static const json kNone = json::object();
  const json& instrumentList = recipe.contains("instruments") ? recipe["instruments"] : kNone;
  if (!instrumentList.is_object()) throw RecipeError("\"instruments\" is an object of named instruments");
  for (const auto& [name, j] : instrumentList.items()) {
    try {
      instruments[name] = ParseInstrument(j);
    } catch (const RecipeError& e) {
      throw RecipeError("instrument '" + name + "': " + e.what());
    }
  }
  if (loop) clip.samples.assign(static_cast<size_t>(std::llround(lengthBeats * spb * clip.sampleRate)), 0.0f);
  Noise noise;
  int index = 0;
  static const json kNoTracks = json::array();
  const json& tracks = recipe.contains("tracks") ? recipe["tracks"] : kNoTracks;
  if (!tracks.is_array()) throw RecipeError("\"tracks\" is a list");
  for (const auto& track : tracks) {
    ++index;
    std::string inst = track.value("instrument", std::string());
    // Checked first because operator[] on the map would add a default instrument for an unknown
    // name.
    if (!instruments.count(inst)) throw RecipeError("track " + std::to_string(index) + ": no instrument '" + inst + "'");
    const Instrument& in = instruments[inst];
    int repeat = std::clamp(track.value("repeat", 1), 1, 1000);
    std::string notes = track.value("notes", std::string());
    std::string all;
    // Repeats are joined as text, so the last length carries into the next round: in "E5 G5:0.5"
    // the second E5 lasts 0.5 beats, not 1. The space keeps the tokens at the join apart.
    for (int r = 0; r < repeat; ++r) all += notes + " ";
    double endBeats = 0;
    auto events = ParseNotes(all, in, spb, endBeats);
    // The small tolerance absorbs rounding in summed beats. Release tails may run past the end, as
    // they wrap.
    if (loop && endBeats > lengthBeats + 1e-9)
      throw RecipeError("track " + std::to_string(index) + " is " + std::to_string(endBeats) + " beats, longer than the " +
                        std::to_string(lengthBeats) + " of the loop");
    for (const auto& e : events) RenderNote(in, e, clip.sampleRate, clip.samples, loop, noise);
  }
  // Cuts off tails beyond "length" or pads with silence up to it.
  if (!loop && lengthBeats > 0) clip.samples.resize(static_cast<size_t>(std::llround(lengthBeats * spb * clip.sampleRate)), 0.0f);
  if (clip.samples.empty()) throw RecipeError("the sound is empty");
  return clip;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples, float peak) {
  float maxAbs = 0;
  for (float s : samples) maxAbs = std::max(maxAbs, std::abs(s));
  // Scales quiet clips up as well as loud ones down: a loudest sample of 0.35 with peak 0.7
  // doubles everything. Silence gets factor 0 instead of a division by zero.
  float scale = maxAbs > 0 ? std::clamp(peak, 0.0f, 1.0f) / maxAbs : 0.0f;
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0f, 1.0f) * 32767));
  return out;
}

}  // namespace artgen
