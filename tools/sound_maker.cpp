// quorvix-sound OUT_DIR: synthesises the game's sounds as 16-bit mono WAV files, so no recording
// with licence doubts ships. Effects: "merge" (a tile doubles), "refuse" (a tap that does
// nothing), "dropgold" (a coin landing), "levelup", "skill", "button"; music: "bgm" (a calm
// sixteen-second loop). Effects peak at the same level, music lower, so that at the default
// volumes an effect is heard over the music and a handful of coins together stay clean.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;
constexpr double kEffectPeak = 0.85;
constexpr double kMusicPeak = 0.5;

using Samples = std::vector<double>;

Samples Silence(double seconds) {
  return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

double Frequency(int midiNote) {
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// Adds `voice(t)` from `start` for `length` seconds; a loop wraps what rings past its end.
void Add(Samples& out, double start, double length, const std::function<double(double)>& voice,
         bool wrap = false) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = first + i;
    if (at >= out.size() && !wrap)
      break;
    out[at % out.size()] += voice(static_cast<double>(i) / kRate);
  }
}

// A bell-like partial: a sine that strikes at once and dies away exponentially.
void Ping(Samples& out, double start, double frequency, double length, double gain, double decay) {
  Add(out, start, length, [=](double t) {
    return gain * std::min(1.0, t / 0.004) * std::exp(-t * decay) * std::sin(kTau * frequency * t);
  });
}

// A soft plucked note: a sine with a little of its octave, a short attack and a slow fade.
void Note(Samples& out, double start, int midiNote, double length, double gain) {
  const double f = Frequency(midiNote);
  Add(
      out, start, length,
      [=](double t) {
        const double envelope =
            std::min(1.0, t / 0.02) * std::exp(-t * 2.2) * std::min(1.0, (length - t) / 0.05);
        return gain * envelope * (std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 2 * f * t));
      },
      true);
}

// A slow pad: two slightly detuned sines that swell in and out over the note.
void Pad(Samples& out, double start, int midiNote, double length, double gain) {
  const double f = Frequency(midiNote);
  Add(
      out, start, length,
      [=](double t) {
        const double envelope = std::sin(std::numbers::pi * t / length);
        return gain * envelope * envelope *
               (std::sin(kTau * f * t) + std::sin(kTau * f * 1.003 * t)) * 0.5;
      },
      true);
}

// A sine whose pitch moves from `from` to `to` Hz over the sound, with a soft attack and decay.
void Glide(Samples& out, double start, double from, double to, double length, double gain,
           double decay) {
  double phase = 0;
  Add(out, start, length, [=](double t) mutable {
    const double f = from + (to - from) * std::min(1.0, t / length);
    phase += kTau * f / kRate;
    const double envelope =
        std::min(1.0, t / 0.006) * std::exp(-t * decay) * std::min(1.0, (length - t) / 0.01);
    return gain * envelope * (std::sin(phase) + 0.2 * std::sin(2 * phase));
  });
}

// Scales to `peak` and fades the last 5 ms, so no sound ends on a click.
Samples Finished(Samples out, double peak) {
  double highest = 0;
  for (double s : out)
    highest = std::max(highest, std::abs(s));
  const size_t fade = std::min(out.size(), static_cast<size_t>(0.005 * kRate));
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t left = out.size() - i;
    const double tail = left < fade ? static_cast<double>(left) / static_cast<double>(fade) : 1.0;
    out[i] = highest > 0 ? out[i] / highest * peak * tail : 0.0;
  }
  return out;
}

// Two notes a fifth apart, rising: the tile grows.
Samples Merge() {
  Samples out = Silence(0.28);
  Glide(out, 0.0, 523, 659, 0.09, 0.6, 12);
  Glide(out, 0.07, 784, 880, 0.2, 0.7, 14);
  Ping(out, 0.07, 1760, 0.2, 0.12, 25);
  return Finished(out, kEffectPeak);
}

// A low, soft knock that falls a little: nothing happened, nothing is wrong.
Samples Refuse() {
  Samples out = Silence(0.16);
  Glide(out, 0.0, 220, 160, 0.15, 0.8, 28);
  return Finished(out, kEffectPeak * 0.6);
}

Samples DropGold() {
  Samples out = Silence(0.5);
  Ping(out, 0.0, 1568, 0.12, 0.35, 30);
  Ping(out, 0.06, 2093, 0.44, 0.45, 9);
  Ping(out, 0.06, 4186, 0.3, 0.12, 14);
  Ping(out, 0.06, 6280, 0.2, 0.05, 20);
  return Finished(out, kEffectPeak * 0.7);
}

// C, E, G, C rising quickly with a shimmer on top.
Samples LevelUp() {
  Samples out = Silence(0.9);
  const int notes[4] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const double at = i * 0.08;
    const double f = Frequency(notes[i]);
    Ping(out, at, f, 0.9 - at, 0.5, 5);
    Ping(out, at, 2 * f, 0.5, 0.12, 9);
  }
  Ping(out, 0.24, Frequency(96), 0.6, 0.08, 6);
  return Finished(out, kEffectPeak);
}

// A rising sweep of soft partials: something magical moves the board.
Samples Skill() {
  Samples out = Silence(0.45);
  Glide(out, 0.0, 392, 1175, 0.4, 0.5, 5);
  Glide(out, 0.03, 587, 1568, 0.4, 0.3, 6);
  for (int i = 0; i < 5; ++i)
    Ping(out, 0.08 * i, Frequency(84 + 3 * i), 0.2, 0.12, 22);
  return Finished(out, kEffectPeak * 0.8);
}

// A short, soft tick.
Samples Button() {
  Samples out = Silence(0.07);
  Ping(out, 0.0, 1320, 0.07, 0.6, 60);
  Ping(out, 0.0, 660, 0.07, 0.4, 45);
  return Finished(out, kEffectPeak * 0.6);
}

// C, A minor, F, G, then A minor, F, C, G: two seconds each, arpeggiated over a bass note with a
// soft pad. Notes that ring past the end wrap to the start, so the loop joins without a click.
Samples Music() {
  Samples out = Silence(16.0);
  const int chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                            {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
  const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int bar = 0; bar < 8; ++bar) {
    const double barStart = bar * 2.0;
    Note(out, barStart, chords[bar][0] - 24, 2.0, 0.22);
    Pad(out, barStart, chords[bar][1] - 12, 2.2, 0.05);
    for (int step = 0; step < 8; ++step) {
      const int octave = step >= 4 ? 12 : 0;
      Note(out, barStart + step * 0.25, chords[bar][pattern[step]] + octave, 0.9, 0.12);
    }
  }
  double highest = 0;
  for (double s : out)
    highest = std::max(highest, std::abs(s));
  for (double& s : out)
    s = s / highest * kMusicPeak;
  return out;
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (double s : samples) {
    const double clamped = std::max(-1.0, std::min(1.0, s));
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvix-sound OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::pair<const char*, Samples> sounds[] = {
      {"merge", Merge()}, {"refuse", Refuse()}, {"dropgold", DropGold()}, {"levelup", LevelUp()},
      {"skill", Skill()}, {"button", Button()}, {"bgm", Music()},
  };
  for (const auto& [name, samples] : sounds) {
    if (!WriteWav(dir / (std::string(name) + ".wav"), samples)) {
      std::fprintf(stderr, "quorvix-sound: cannot write into %s\n", argv[1]);
      return 1;
    }
  }
  return 0;
}
