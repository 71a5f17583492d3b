/*
 * Serves one connection at a time on a single thread: accept, read the request, record it, call
 * the reply function, write the answer and close. The request is recorded before the reply is
 * made, so a client that has its answer finds its request in Requests(). The mutex guards only
 * that list; the reply function runs on the server's thread without it.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace test {
namespace {

int Listen(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0)
    std::abort();
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// The head, and as much of the body as Content-Length announces.
std::string ReadRequest(int fd) {
  std::string text;
  char chunk[4096];
  while (true) {
    const size_t head = text.find("\r\n\r\n");
    if (head != std::string::npos) {
      size_t length = 0;
      // The match is case-sensitive and counts only inside the head; 16 is the length of
      // "Content-Length: ".
      if (const size_t at = text.find("Content-Length: "); at != std::string::npos && at < head)
        length = std::strtoul(text.c_str() + at + 16, nullptr, 10);
      if (text.size() >= head + 4 + length)
        return text;
    }
    pollfd in{fd, POLLIN, 0};
    // After 2 s without new data, whatever has come is returned, so a stalled client cannot hold
    // up the server's thread for good.
    if (poll(&in, 1, 2000) <= 0)
      return text;
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0)
      return text;
    text.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Reply reply) : reply_(std::move(reply)) {
  listener_ = Listen(port_);
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  stopping_ = true;
  // The thread must end before the listener closes, because Serve still polls it.
  thread_.join();
  close(listener_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::string LocalHttpServer::Ok(const std::string& body, const std::string& type) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

int LocalHttpServer::ClosedPort() {
  int port = 0;
  // Listening for a moment yields a port number that was free; closing it makes connections there
  // be refused.
  const int fd = Listen(port);
  close(fd);
  return port;
}

void LocalHttpServer::Serve() {
  std::vector<int> held;
  while (!stopping_) {
    pollfd in{listener_, POLLIN, 0};
    // The short timeout brings the loop back to check stopping_ at least every 20 ms while idle.
    if (poll(&in, 1, 20) <= 0)
      continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0)
      continue;
    const std::string request = ReadRequest(client);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const std::optional<std::string> response = reply_(request);
    if (!response) {
      held.push_back(client);
      continue;
    }
    for (size_t sent = 0; sent < response->size();) {
      // A write may take only part of the response, so it goes on from where the last one ended.
      const ssize_t n = write(client, response->data() + sent, response->size() - sent);
      if (n <= 0)
        break;
      sent += static_cast<size_t>(n);
    }
    close(client);
  }
  for (int fd : held)
    close(fd);
}

}  // namespace test
