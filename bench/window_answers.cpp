// Start-up on an X server, seen the way a window manager sees it: starts a program, waits
// for its first top-level window to be mapped, then pings that window (_NET_WM_PING) until
// it has answered twice, and optionally goes on pinging it for a while to take the time
// each answer took. Prints, in milliseconds from the start of the process:
//   mapped <ms> answered <ms> pings <n> median <ms> max <ms> at <ms> cpu <ms>
// where median and max are the answer times while watching (0 without), at is when the
// slowest ping was sent, and cpu the program's CPU time (user + system) when it is ended. The program is killed at the end.
//
// Usage: window_answers <watch ms> <program> [arguments...]
// DISPLAY names the X server; nothing else may manage windows on it. The program runs on
// the CPU that TOLVANE_BENCH_CPU names (when set); this watcher, like a window manager,
// runs wherever the system puts it.
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// The next event, or null when none came by the deadline.
xcb_generic_event_t* NextEvent(xcb_connection_t* c, Clock::time_point deadline) {
  while (true) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
    if (xcb_connection_has_error(c)) return nullptr;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return nullptr;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

struct Pinger {
  xcb_connection_t* c;
  xcb_window_t root;
  xcb_atom_t protocols, ping;
  uint32_t serial = 0;

  // Pings the window and waits for its answer; false when none came by the deadline.
  bool Ping(xcb_window_t window, Clock::time_point deadline) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = protocols;
    m.data.data32[0] = ping;
    m.data.data32[1] = ++serial;  // stands for the time stamp
    m.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
    while (xcb_generic_event_t* e = NextEvent(c, deadline)) {
      const bool answer = (e->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                          reinterpret_cast<xcb_client_message_event_t*>(e)->data.data32[0] == ping &&
                          reinterpret_cast<xcb_client_message_event_t*>(e)->data.data32[1] == serial;
      std::free(e);
      if (answer) return true;
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_answers <watch ms> <program> [arguments...]\n");
    return 2;
  }
  const int watchMs = std::atoi(argv[1]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot connect to the X server\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Maps of top-level windows, and the answers to pings, which go to the root window
  // for its structure-notify (or substructure-redirect) listeners.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  Pinger pinger{c, root, Atom(c, "WM_PROTOCOLS"), Atom(c, "_NET_WM_PING")};
  xcb_flush(c);

  const auto start = Clock::now();
  const char* chosenCpu = std::getenv("TOLVANE_BENCH_CPU");
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    if (chosenCpu) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(std::atoi(chosenCpu), &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    execv(argv[2], argv + 2);
    _exit(127);
  }
  auto end = [&](int code) {
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return std::pair{code, usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
                               usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0};
  };

  xcb_window_t window = XCB_WINDOW_NONE;
  double mapped = 0;
  const auto giveUp = start + std::chrono::seconds(20);
  while (window == XCB_WINDOW_NONE) {
    xcb_generic_event_t* e = NextEvent(c, giveUp);
    if (!e) {
      std::fprintf(stderr, "no window was mapped\n");
      return end(1).first;
    }
    if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
      auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
      if (!m->override_redirect) {
        window = m->window;
        mapped = MsSince(start);
      }
    }
    std::free(e);
  }
  for (int i = 0; i < 2; ++i) {
    if (!pinger.Ping(window, giveUp)) {
      std::fprintf(stderr, "the window did not answer\n");
      return end(1).first;
    }
  }
  const double answered = MsSince(start);

  std::vector<double> times;
  double worstAt = 0, worstTime = -1;
  const auto watchEnd = Clock::now() + std::chrono::milliseconds(watchMs);
  while (Clock::now() < watchEnd) {
    const auto sent = Clock::now();
    if (!pinger.Ping(window, sent + std::chrono::seconds(10))) {
      std::fprintf(stderr, "the window stopped answering\n");
      return end(1).first;
    }
    times.push_back(MsSince(sent));
    if (times.back() > worstTime) {
      worstTime = times.back();
      worstAt = std::chrono::duration<double, std::milli>(sent - start).count();
    }
    // A window manager pings now and then; here every 10 ms, to catch every stall.
    usleep(10000);
  }
  std::sort(times.begin(), times.end());
  const double median = times.empty() ? 0 : times[times.size() / 2];
  const double worst = times.empty() ? 0 : times.back();
  const auto [code, cpu] = end(0);
  std::printf("mapped %.2f answered %.2f pings %zu median %.2f max %.2f at %.2f cpu %.2f\n", mapped, answered,
              times.size(), median, worst, worstAt, cpu);
  xcb_disconnect(c);
  return code;
}
