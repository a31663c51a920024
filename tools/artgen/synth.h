#pragma once
// A small synthesiser for the game's sounds: oscillators and noise shaped by envelopes and
// filters, played from note sequences.
//
// A sound recipe:
//   {"folder": "Effect" | "BGM", "sampleRate": 44100, "bpm": 120, "length": 32, "loop": true,
//    "gain": 0.7,
//    "instruments": {"lead": {"wave": "triangle", "attack": 0.01, "decay": 0.2, "sustain": 0.6,
//                              "release": 0.3, "gain": 0.3, "lowpass": 3000, "highpass": 0,
//                              "detune": 7, "vibrato": [5.5, 12], "sweep": -12,
//                              "sweepTime": 0.1, "freq": 440, "gate": 0.9, "duty": 0.5}},
//    "tracks": [{"instrument": "lead", "notes": "E5:1 G5:0.5 | r:2 A4+C5+E5:4", "repeat": 2}]}
// Waves: sine, triangle, square, saw, noise. Lengths are in beats (bpm 60 when not given, so a
// beat is a second). A note is a pitch ("A4", "C#5", "Bb3"), a chord ("A3+C4+E4"), "x" (the
// instrument's own "freq"), or "r" (rest), then ":beats" (else the previous length) and
// "*velocity". "|" marks bars and is skipped. With "loop" the clip is exactly "length" beats
// long and sounds running past the end finish at the start, so the clip loops without a seam.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace artgen {

struct Instrument {
  std::string wave = "sine";
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float gain = 0.5f;
  float lowpass = 0, highpass = 0;  // Hz; 0 = off
  float detune = 0;                 // cents of a second oscillator, 0 = none
  float vibratoRate = 0, vibratoCents = 0;
  float sweep = 0, sweepTime = 0.1f;  // semitones the pitch glides over sweepTime seconds
  float freq = 440;
  float gate = 0.9f;  // part of the note's length it is held
  float duty = 0.5f;  // square
};

struct Clip {
  int sampleRate = 44100;
  std::vector<float> samples;
};

// Throws RecipeError for a malformed recipe.
Clip RenderSound(const nlohmann::json& recipe);

// Note name to Hz ("A4" = 440); throws for anything else.
float NoteFrequency(const std::string& name);

std::vector<int16_t> ToPcm16(const std::vector<float>& samples, float peak);

}  // namespace artgen
