/*
 * Renders the mixer's output into a WAV file at the pace of the caller's clock. Open writes a
 * header for zero frames to hold its place, Advance appends the frames that have come due, and
 * Finish goes back to write the header again with the true count. The first failure is kept in
 * failure_, which stops further mixing and is what Finish reports. The object's lifetime is what
 * switches AudioDevice to offline and back.
 */
#include "engine/audio/OfflineMix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {
namespace {

// The samples go to the file as they are in memory, and WAV is little-endian.
static_assert(std::endian::native == std::endian::little);

// RIFF header, "fmt " of IEEE float (with its empty extension), "fact" and the "data" chunk's
// own header.
constexpr size_t kHeaderBytes = 12 + 8 + 18 + 8 + 4 + 8;
constexpr size_t kFrameBytes = sizeof(float) * Mixer::kChannels;
// The largest sound a RIFF file's 32-bit sizes can hold.
constexpr uint64_t kMaxFrames = (std::numeric_limits<uint32_t>::max() - kHeaderBytes) / kFrameBytes;

// Lowest byte first: 44100 (0xAC44) in four bytes goes out as 44 AC 00 00.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> Header(uint64_t frames) {
  // Fits 32 bits because Advance stops at kMaxFrames. Two seconds are 88200 frames, so 705600
  // bytes.
  const auto dataBytes = static_cast<uint32_t>(frames * kFrameBytes);
  std::vector<uint8_t> head;
  PutTag(head, "RIFF");
  // RIFF's size leaves out its own tag and size field, 8 bytes: 50 of the 58 header bytes count,
  // plus the data.
  PutLittleEndian(head, static_cast<uint32_t>(kHeaderBytes - 8) + dataBytes, 4);
  PutTag(head, "WAVE");
  PutTag(head, "fmt ");
  PutLittleEndian(head, 18, 4);
  PutLittleEndian(head, 3, 2);  // IEEE float
  PutLittleEndian(head, Mixer::kChannels, 2);
  PutLittleEndian(head, Mixer::kRate, 4);
  PutLittleEndian(head, Mixer::kRate * static_cast<uint32_t>(kFrameBytes), 4);
  PutLittleEndian(head, static_cast<uint32_t>(kFrameBytes), 2);
  PutLittleEndian(head, 32, 2);
  PutLittleEndian(head, 0, 2);
  PutTag(head, "fact");
  PutLittleEndian(head, 4, 4);
  PutLittleEndian(head, static_cast<uint32_t>(frames), 4);
  PutTag(head, "data");
  PutLittleEndian(head, dataBytes, 4);
  return head;
}

bool WriteHeader(std::FILE* out, uint64_t frames) {
  const std::vector<uint8_t> head = Header(frames);
  return std::fseek(out, 0, SEEK_SET) == 0 &&
         std::fwrite(head.data(), 1, head.size(), out) == head.size();
}

}  // namespace

std::unique_ptr<OfflineMix> OfflineMix::Open(const std::filesystem::path& file,
                                             std::string& error) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr || !WriteHeader(out, 0)) {
    // The text is made before fclose, which may change errno.
    error = "cannot write audio " + file.string() + ": " + std::strerror(errno);
    if (out != nullptr)
      std::fclose(out);
    return nullptr;
  }
  return std::unique_ptr<OfflineMix>(new OfflineMix(out, file));
}

OfflineMix::OfflineMix(std::FILE* out, std::filesystem::path file)
    : out_(out), file_(std::move(file)) {
  AudioDevice::SetOffline(true);
}

OfflineMix::~OfflineMix() {
  AudioDevice::SetOffline(false);
  if (out_ != nullptr)
    std::fclose(out_);
}

void OfflineMix::Advance(double seconds) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0) || out_ == nullptr)
    return;
  // Eight steps of 1/64 s come to 5512.5 frames, rounded to 5513; rounding each step to 689 would
  // give 5512.
  seconds_ += seconds;
  // Frames follow the whole clock, not each step rounded, so no step's rounding adds up.
  const auto due = static_cast<uint64_t>(std::llround(seconds_ * Mixer::kRate));
  std::array<float, 1024 * Mixer::kChannels> block;
  while (frames_ < due && failure_.empty()) {
    if (frames_ >= kMaxFrames) {
      failure_ = "longer than a WAV file holds";
      break;
    }
    // At most 1024 frames a turn, the size of the block, and never past what is due or what the
    // file can hold.
    const size_t count = static_cast<size_t>(
        std::min<uint64_t>({due - frames_, kMaxFrames - frames_, block.size() / Mixer::kChannels}));
    AudioDevice::MixOffline(block.data(), count);
    if (std::fwrite(block.data(), kFrameBytes, count, out_) != count)
      failure_ = std::strerror(errno);
    frames_ += count;
  }
}

bool OfflineMix::Finish(std::string& error) {
  if (out_ != nullptr) {
    // A file that has already failed keeps its old header. The flush brings out write errors while
    // they can still be reported.
    if (failure_.empty() && (!WriteHeader(out_, frames_) || std::fflush(out_) != 0))
      failure_ = std::strerror(errno);
    if (std::fclose(out_) != 0 && failure_.empty())
      failure_ = std::strerror(errno);
    // A second Finish skips the file and gives the same answer again, and the destructor does not
    // close it twice.
    out_ = nullptr;
  }
  if (failure_.empty())
    return true;
  error = "cannot write audio " + file_.string() + ": " + failure_;
  return false;
}

}  // namespace engine
