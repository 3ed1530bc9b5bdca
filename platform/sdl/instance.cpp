// One copy of the program at a time (a lock file, and a local socket by
// which a second start asks the first to come to the front), and the help
// viewer.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/internal/sdl.h"

// single_instance takes a lock named after the user and the window class, and whoever holds it
// also listens on a socket of the same name. A later start fails to get the lock, connects to that
// socket and is told not to run. poll_instance_socket must be called regularly in the first copy,
// as it accepts those connections and brings the matching windows forward. help_open is separate:
// it finds xdg-open on the PATH and starts it with the file.
extern char** environ;

namespace plat {

namespace {

struct instance_state {
  int lock_fd = -1;
  int listen_fd = -1;
  std::string front_class;
  uint32_t last_glance = 0;  // tick of the last look at the socket
};
instance_state instance;

// The user id keeps the names of different users apart, and other characters become '_' so the
// result fits in a file name: "My Game" for user 1000 gives "pinball-1000-My_Game".
std::string safe_name(const char* class_name) {
  std::string out;
  for (const char* p = class_name ? class_name : ""; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    out += std::isalnum(c) ? static_cast<char>(c) : '_';
  }
  return "pinball-" + std::to_string(getuid()) + "-" + out;
}

// An abstract local socket address: no file to clean up.
socklen_t socket_address(const std::string& name, sockaddr_un& a) {
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  // A long name is cut to fit; both sides build the address here, so they cut it alike.
  size_t n = std::min(name.size(), sizeof a.sun_path - 2);
  std::memcpy(a.sun_path + 1, name.data(), n);
  // The length ends right after the name, because in an abstract address every byte counted, zeros
  // too, is part of the name.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

std::string lock_path(const std::string& name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name + ".lock";
}

void ask_first_copy(const std::string& name) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_un a;
  socklen_t len = socket_address(name, a);
  // The connection itself is the request; the accepting side closes it without reading.
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0) {
    ssize_t sent = write(fd, "front\n", 6);
    (void)sent;
  }
  close(fd);
}

void bring_forward() {
  for (detail::window_rec* w : detail::live_windows()) {
    if (w->class_name != instance.front_class) continue;
    window_handle h = detail::handle_of(*w);
    if (w->minimized) {
      show_window(h, SW_RESTORE);
      post_message(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    show_window(h, SW_SHOW);
    set_foreground_window(h);
  }
}

}  // namespace

bool single_instance(const char* class_name) {
  std::string name = safe_name(class_name);
  std::string path = lock_path(name);
  // Close-on-exec matters here: a help viewer that inherited the descriptor would keep the lock
  // after the program ended.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // nothing to check with: run
  // The kernel drops the lock when its holder ends, however that happens, so a leftover file does
  // not block the next start.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    ask_first_copy(name);
    return false;
  }
  if (instance.lock_fd >= 0) close(instance.lock_fd);
  instance.lock_fd = fd;
  instance.front_class = class_name ? class_name : "";
  if (instance.listen_fd >= 0) close(instance.listen_fd);
  instance.listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un a;
  socklen_t len = socket_address(name, a);
  if (instance.listen_fd >= 0 &&
      (bind(instance.listen_fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(instance.listen_fd, 4) != 0)) {
    close(instance.listen_fd);
    // Without the socket the program still runs; it just cannot be called to the front.
    instance.listen_fd = -1;
  }
  return true;
}

namespace sdl {

void poll_instance_socket() {
  // The main loop asks many times a millisecond; a glance every 100 ms is enough.
  if (instance.listen_fd < 0 || static_cast<uint32_t>(tick_ms() - instance.last_glance) < 100) return;
  instance.last_glance = tick_ms();
  // The listening socket does not block, so accept4 fails once the waiting requests are used up,
  // and that ends the loop.
  for (;;) {
    int fd = accept4(instance.listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    close(fd);
    bring_forward();
  }
}

}  // namespace sdl

namespace {

bool find_program(const char* name, std::string& out) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Equality is allowed so that an empty last entry is still tried: "/usr/bin:" has 9 characters,
  // and its second entry starts at 9 and means the current directory.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      out = candidate;
      return true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool help_open(const char* file, uint32_t) {
  std::string path, viewer;
  if (!file || !resolve_path(file, path)) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  if (!find_program("xdg-open", viewer)) return false;
  std::string full = std::filesystem::absolute(path, ec).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(viewer.c_str()), const_cast<char*>(full.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, viewer.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // xdg-open hands the file to the viewer and ends; collect it without waiting.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

void help_quit() {}

}  // namespace plat
