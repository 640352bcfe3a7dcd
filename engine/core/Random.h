#pragma once
// Seeded random numbers and the string hash that turns a level's seed text into a
// seed. Both are fixed, documented algorithms so a level replays identically.
#include <cstdint>
#include <string_view>

#include "engine/core/Maths.h"

namespace engine {

// PCG-XSH-RR with 64-bit state and 32-bit output (O'Neill's pcg32).
//   state' = state * 6364136223846793005 + inc      (inc = (stream << 1) | 1, always odd)
//   output = rotr32(uint32(((state >> 18) ^ state) >> 27), state >> 59), taken from the old state
// Seed(state, stream) follows the reference initialisation: state = 0, inc from stream,
// step, state += seed, step. Seed(42, 54) gives 0xa15c02b7, 0x7b47f409, 0xba1d3330, ...
//
// Draws: U = (next() >> 8) * 2^-24, in [0, 1) with 24 bits (exact in a float).
//   Range(float a, float b) = a + (b - a) * U                (one draw)
//   Range(int a, int b)     = a + floor(U * (b - a)), b exclusive; a when b <= a (one
//                             draw either way, so the sequence does not depend on the bounds)
//   InsideUnitCircle        = radius sqrt(U1), angle 2*pi*U2 (two draws, uniform over the disc)
class Pcg32 {
 public:
  static constexpr uint64_t Multiplier = 6364136223846793005ULL;
  static constexpr uint64_t DefaultSeed = 0x853c49e6748fea9bULL;
  static constexpr uint64_t DefaultStream = 0xda3e39cb94b95bdbULL;

  Pcg32() { Seed(DefaultSeed, DefaultStream); }
  explicit Pcg32(uint64_t seed, uint64_t stream = DefaultStream) { Seed(seed, stream); }

  void Seed(uint64_t seed, uint64_t stream = DefaultStream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
  }

  uint32_t NextUInt() {
    uint64_t old = state_;
    state_ = old * Multiplier + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // U in [0, 1).
  float Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

  float Range(float a, float b) { return a + (b - a) * Value(); }
  float Range(double a, double b) { return Range(static_cast<float>(a), static_cast<float>(b)); }

  int Range(int a, int b) {
    float u = Value();
    if (b <= a) {
      return a;
    }
    // The product in double is exact for spans below 2^29 and never reaches the span.
    int64_t span = static_cast<int64_t>(b) - a;
    int64_t k = static_cast<int64_t>(static_cast<double>(u) * static_cast<double>(span));
    if (k >= span) {
      k = span - 1;
    }
    return static_cast<int>(a + k);
  }

  Vector2 InsideUnitCircle() {
    float r = Mathf::Sqrt(Value());
    float angle = Value() * 2.0f * Mathf::PI;
    return {r * Mathf::Cos(angle), r * Mathf::Sin(angle)};
  }

  uint64_t State() const { return state_; }
  uint64_t Increment() const { return inc_; }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

// FNV-1a, 32 bits, over the bytes of the text as given (UTF-8):
//   h = 2166136261; for each byte: h ^= byte; h *= 16777619 (mod 2^32).
// "" -> 0x811c9dc5, "a" -> 0xe40c292c, "foobar" -> 0xbf9cf968.
constexpr uint32_t StringHash32(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

// The engine-wide generator for cosmetic randomness (pitch, shake, jitter) and other
// draws that never feed a replayed level. One global Pcg32; Seed() makes tests repeatable.
class Random {
 public:
  static void Seed(uint64_t seed, uint64_t stream = Pcg32::DefaultStream) { Generator().Seed(seed, stream); }
  // Back to the sequence a fresh process starts with.
  static void Restart() { Generator().Seed(Pcg32::DefaultSeed, Pcg32::DefaultStream); }
  static float Value() { return Generator().Value(); }
  static float Range(float a, float b) { return Generator().Range(a, b); }
  static float Range(double a, double b) { return Generator().Range(a, b); }
  static int Range(int a, int b) { return Generator().Range(a, b); }
  static Vector2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
  static Pcg32& Generator();
};

}  // namespace engine
