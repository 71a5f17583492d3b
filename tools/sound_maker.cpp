// quorvix-sound OUT_DIR: synthesises the game's sounds as 16-bit mono WAV files, so no recording
// with licence doubts ships: "dropgold" (a coin landing) and "bgm" (a calm eight-second loop).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<double>;

double Frequency(int midiNote) {
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A bell-like partial: a sine that strikes at once and dies away exponentially.
void Ping(Samples& out, double start, double frequency, double length, double gain, double decay) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.004);
    out[first + i] += gain * attack * std::exp(-t * decay) * std::sin(kTau * frequency * t);
  }
}

// A soft plucked note: a sine with a little of its octave, a short attack and a slow fade.
void Note(Samples& out, double start, int midiNote, double length, double gain) {
  const double f = Frequency(midiNote);
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double envelope =
        std::min(1.0, t / 0.02) * std::exp(-t * 2.2) * std::min(1.0, (length - t) / 0.05);
    const double wave = std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 2 * f * t);
    out[(first + i) % out.size()] += gain * envelope * wave;
  }
}

Samples DropGold() {
  Samples out(static_cast<size_t>(0.5 * kRate), 0.0);
  Ping(out, 0.0, 1568, 0.12, 0.35, 30);
  Ping(out, 0.06, 2093, 0.44, 0.45, 9);
  Ping(out, 0.06, 4186, 0.3, 0.12, 14);
  Ping(out, 0.06, 6280, 0.2, 0.05, 20);
  return out;
}

// C, A minor, F, G: two seconds each, arpeggiated over a bass note. Notes that ring past the
// end wrap to the start, so the loop joins without a click.
Samples Music() {
  Samples out(static_cast<size_t>(8.0 * kRate), 0.0);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int bar = 0; bar < 4; ++bar) {
    const double barStart = bar * 2.0;
    Note(out, barStart, chords[bar][0] - 24, 2.0, 0.22);
    for (int step = 0; step < 8; ++step) {
      const int octave = step >= 4 ? 12 : 0;
      Note(out, barStart + step * 0.25, chords[bar][pattern[step]] + octave, 0.9, 0.12);
    }
  }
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
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32000))));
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
  std::filesystem::create_directories(dir);
  if (!WriteWav(dir / "dropgold.wav", DropGold()) || !WriteWav(dir / "bgm.wav", Music())) {
    std::fprintf(stderr, "quorvix-sound: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
