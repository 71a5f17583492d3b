/*
 * Checks the socket through which a second start asks the running copy to raise its window. Listen
 * puts game.sock into the folder, Poll serves callers and runs the raise callback, and AskToRaise
 * connects and turns the reply into an Answer. Since one side must poll while the other waits,
 * WhileListening puts the asker on its own thread and polls on the test's thread. Say stands in
 * for a peer that sends raw text of its own choosing.
 */
#include "engine/platform/InstanceSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using engine::Folder;
using engine::InstanceSocket;
using Answer = InstanceSocket::Answer;
using namespace std::chrono_literals;

Folder Open(const test::TempDir& dir) {
  std::string error;
  std::optional<Folder> folder = Folder::Open(dir.Path(), error);
  EXPECT_TRUE(folder) << error;
  return std::move(*folder);
}

// Runs `ask` on another thread while the listener answers here, until it has its answer.
template <class Ask>
auto WhileListening(InstanceSocket& socket, const std::function<bool()>& raise, Ask ask) {
  // The async policy is needed: a deferred task would never report ready, and the loop below would
  // not end. Poll runs on this thread, so the callbacks can count in plain integers without a
  // lock.
  std::future<decltype(ask())> asked = std::async(std::launch::async, ask);
  while (asked.wait_for(0s) != std::future_status::ready)
    socket.Poll(raise);
  return asked.get();
}

// Connects to the socket in `dir` and sends `text`; what comes back before the listener closes.
std::string Say(const test::TempDir& dir, const std::string& text) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (dir / "game.sock").string();
  // The extra byte copies the terminating zero of the path.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  std::string reply;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    // Without MSG_NOSIGNAL, a listener that has already closed the connection would end the test
    // process with SIGPIPE.
    send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    char chunk[64];
    // Reads until the listener closes, which gives 0, or until an error, which gives -1. A failed
    // connection leaves the reply empty.
    for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;)
      reply.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return reply;
}

TEST(InstanceSocketTest, ASecondStartAsksTheRunningCopyToRaiseItsWindow) {
  test::TempDir dir;
  const Folder folder = Open(dir);
  std::string error;
  std::unique_ptr<InstanceSocket> listening = InstanceSocket::Listen(folder, "game", error);
  ASSERT_TRUE(listening) << error;
  for (const bool hasWindow : {true, false}) {
    SCOPED_TRACE(hasWindow);
    int raised = 0;
    const Answer answer = WhileListening(
        *listening, [&] { return ++raised, hasWindow; },
        [&] { return InstanceSocket::AskToRaise(folder, "game", 10s); });
    EXPECT_EQ(answer, hasWindow ? Answer::Raised : Answer::NoWindow);
    EXPECT_EQ(raised, 1);
  }
  listening.reset();
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "the socket goes with the copy";
}

TEST(InstanceSocketTest, NobodyListeningIsNoAnswerAndMakesNothing) {
  test::TempDir dir;
  const Folder folder = Open(dir);
  EXPECT_EQ(InstanceSocket::AskToRaise(folder, "game", 10s), Answer::None);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  // A copy that was killed leaves its socket: nobody answers there, and the next copy takes it.
  std::string error;
  std::unique_ptr<InstanceSocket> killed = InstanceSocket::Listen(folder, "game", error);
  ASSERT_TRUE(killed) << error;
  const std::filesystem::path kept = dir / "kept.sock";
  // Destroying a listener removes its socket file, so the file is moved aside first and put back
  // afterwards. What remains is a socket that nobody serves, as after a kill.
  std::filesystem::rename(dir / "game.sock", kept);
  killed.reset();
  std::filesystem::rename(kept, dir / "game.sock");
  EXPECT_EQ(InstanceSocket::AskToRaise(folder, "game", 10s), Answer::None);
  std::unique_ptr<InstanceSocket> next = InstanceSocket::Listen(folder, "game", error);
  ASSERT_TRUE(next) << error;
  EXPECT_EQ(WhileListening(
                *next, [] { return true; },
                [&] { return InstanceSocket::AskToRaise(folder, "game", 10s); }),
            Answer::Raised);
}

TEST(InstanceSocketTest, APeerThatIsNotUsOrSaysAnythingElseIsIgnored) {
  test::TempDir dir;
  const Folder folder = Open(dir);
  std::string error;
  int raised = 0;
  const auto raise = [&] { return ++raised, true; };
  {
    // A listener that only hears another user, and an asker that only trusts another user.
    std::unique_ptr<InstanceSocket> other =
        InstanceSocket::Listen(folder, "game", error, geteuid() + 1);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(WhileListening(*other, raise,
                             [&] { return InstanceSocket::AskToRaise(folder, "game", 10s); }),
              Answer::None);
  }
  std::unique_ptr<InstanceSocket> ours = InstanceSocket::Listen(folder, "game", error);
  ASSERT_TRUE(ours) << error;
  EXPECT_EQ(WhileListening(
                *ours, raise,
                [&] { return InstanceSocket::AskToRaise(folder, "game", 10s, geteuid() + 1); }),
            Answer::None);
  // A wrong request, text after the line, another program's name, and 1000 bytes without a line
  // end. All must be met with silence.
  for (const std::string& text : std::vector<std::string>{
           "game quit\n", "game raise\nmore", "other raise\n", std::string(1000, 'x')}) {
    SCOPED_TRACE(text.substr(0, 20));
    EXPECT_EQ(WhileListening(*ours, raise, [&] { return Say(dir, text); }), "");
  }
  // The counter runs through the whole test, so it also shows that the asker who distrusted the
  // listener caused no raise.
  EXPECT_EQ(raised, 0);
}

TEST(InstanceSocketTest, ANameThatIsNoSocketIsLeftAlone) {
  test::TempDir dir;
  test::WriteFile(dir / "game.sock", "the player's file");
  const Folder folder = Open(dir);
  std::string error;
  // A dead socket may be replaced, but an ordinary file under that name belongs to someone, so
  // Listen fails and leaves its content untouched.
  EXPECT_FALSE(InstanceSocket::Listen(folder, "game", error));
  EXPECT_NE(error.find("game.sock is not a socket; remove it"), std::string::npos) << error;
  EXPECT_EQ(test::ReadFile(dir / "game.sock"), "the player's file");
  EXPECT_EQ(InstanceSocket::AskToRaise(folder, "game", 10s), Answer::None);
}

}  // namespace
