#include "engine/app/AppFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <random>

#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/log/Log.h"
#include "engine/platform/Folder.h"

namespace engine {
namespace {

std::string RandomHex(size_t digits) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::random_device device;
  std::string out;
  for (size_t i = 0; i < digits; ++i)
    out.push_back(kHex[device() & 15u]);
  return out;
}

}  // namespace

std::string AppFacts::Version() {
  return APP_VERSION;
}

std::string AppFacts::DeviceId() {
  // Read once per context, from the data folder it runs on.
  std::string& id = Context::Running().deviceId;
  if (!id.empty())
    return id;
  constexpr const char* kName = "device-id";
  std::string problem;
  std::optional<Folder> folder;
  if (Folder::Make(Paths::DataDir(), problem))
    folder = Folder::Open(Paths::DataDir(), problem);
  if (folder) {
    const std::optional<std::string> kept = folder->Read(kName, 256, problem);
    if (kept && !kept->empty()) {
      id = kept->substr(0, kept->find('\n'));
      if (!id.empty())
        return id;
    }
  }
  id = RandomHex(32);
  // A name taken by something that is no readable id (a link, a FIFO) is left alone.
  if (!folder || !problem.empty() ||
      !folder->Replace(kName, std::string(kName) + ".tmp-" + std::to_string(getpid()), id + "\n",
                       problem)) {
    Log::Warning("device id could not be kept in " + (Paths::DataDir() / kName).string());
  }
  return id;
}

std::string AppFacts::DeviceModel() {
  utsname info{};
  if (uname(&info) != 0)
    return "unknown";
  return std::string(info.sysname) + " " + info.machine;
}

std::string AppFacts::MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
      return value;
  }
  return "C";
}

LocalClock::time_point AppFacts::Now() {
  if (const Context* context = Context::Current(); context != nullptr && context->pinnedNow)
    return *context->pinnedNow;
  // The system_clock's now would wrap round past 2262.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FromUnixTime(now.tv_sec, now.tv_nsec);
}

LocalClock::time_point AppFacts::FromUnixTime(int64_t seconds, int64_t nanoseconds) {
  using Ticks = LocalClock::duration;
  // The clock counts nanoseconds with glibc and microseconds in the browser.
  static_assert(Ticks::period::num == 1 && std::nano::den % Ticks::period::den == 0);
  constexpr Ticks::rep kTicksPerSecond = Ticks::period::den;
  constexpr int64_t kNanosecondsPerTick = std::nano::den / Ticks::period::den;
  // The first moment is a whole second, so its second and fraction can be taken apart.
  constexpr LocalClock::time_point kFirst{std::chrono::ceil<std::chrono::seconds>(Ticks::min())};
  Ticks::rep ticks = 0;
  if (__builtin_mul_overflow(seconds, kTicksPerSecond, &ticks) ||
      __builtin_add_overflow(ticks, nanoseconds / kNanosecondsPerTick, &ticks)) {
    return seconds < 0 ? kFirst : LocalClock::time_point::max();
  }
  return std::max(LocalClock::time_point(Ticks(ticks)), kFirst);
}

void AppFacts::PinNow(std::optional<LocalClock::time_point> now) {
  Context::Running().pinnedNow = now;
}

std::tm AppFacts::ToLocal(LocalClock::time_point t) {
  // to_time_t rounds toward zero, which would put a moment before 1970 with a fraction of a
  // second into the following second.
  const auto seconds = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

int64_t AppFacts::UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

}  // namespace engine
