// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports, from outside, when its first window was mapped and when it was
// first painted in full, and how much memory the program had taken by then.
//
//   first-paint [--verbose] <program> [arguments...]
//
// Prints one line, "mapped_ms=... painted_ms=... vmhwm_kb=... vmrss_kb=...", times from the
// moment before the program is started, and ends the program. "Painted" is the X DAMAGE
// extension's word: the first moment every pixel of the mapped window has been drawn to since it
// was mapped, the way the X server sees it, so the program's own clocks play no part.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// State kept for one top-level window from its creation on. The size, the pixel map and the
// countdown are filled in only when the window is mapped and turns out to belong to the started
// program.
struct Window {
    xcb_damage_damage_t damage = 0;
    bool ours = false;
    bool mapped = false;
    int width = 0, height = 0;
    std::vector<unsigned char> drawn; // one byte per pixel, set once drawn after mapping
    long remaining = 0;
};

// xcb allocates replies with malloc, so they have to be released with free rather than delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A null reply stays a null pointer, so callers can test the result directly.
template <typename T> Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// The second argument of the request, 0, makes the server create the atom if nobody has used the
// name yet, so the result is valid even before the program sets the property.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto r = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asks for a single 32-bit item, hence the check for 4 bytes. A window without the property gives
// -1, which equals no spawned process ID.
long windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmPid)
{
    auto r = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!r || xcb_get_property_value_length(r.get()) != 4) {
        return -1;
    }
    return *static_cast<uint32_t*>(xcb_get_property_value(r.get()));
}

// Matches the field name with its colon at the start of a line; strtol then skips the padding and
// stops before the unit, so "VmHWM:   51200 kB" gives 51200. An unreadable file or an absent field
// gives -1.
long statusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

// Exit status 2 means the measurement could not start, 1 that the program ended or ran out of time
// before a complete paint, 0 that the result line was printed.
int main(int argc, char* argv[])
{
    int first = 1;
    bool verbose = false;
    if (first < argc && std::strcmp(argv[first], "--verbose") == 0) {
        verbose = true;
        ++first;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: first-paint [--verbose] <program> [arguments...]\n");
        return 2;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first-paint: cannot open the display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damageExtension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present) {
        std::fprintf(stderr, "first-paint: the X server has no DAMAGE extension\n");
        return 2;
    }
    // The DAMAGE extension expects the version to be negotiated before its other requests are
    // used; the answer itself is not needed.
    auto version = reply(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // The server assigns extension event numbers at run time, so this one has to be computed from
    // the extension's base.
    const uint8_t damageNotify = damageExtension->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");

    // Every top-level window is created as a child of the root, window manager or not.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // in force from here

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    // The tail of argv serves as the program's own argument list: it starts with the program name
    // and already ends in a null pointer.
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "first-paint: cannot start %s\n", argv[first]);
        return 2;
    }

    std::map<xcb_window_t, Window> windows;
    // Negative means "not seen yet", and the loop runs on that.
    double mapped = -1, painted = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (painted < 0 && msSince(start) < 30000) {
        int status = 0;
        // With WNOHANG this returns 0 while the program is still running, so the check never
        // blocks.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "first-paint: %s ended before its first paint\n", argv[first]);
            return 1;
        }
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            // Sleeps until the server sends something, but for 50 ms at most, so that the
            // program's exit and the time limit are still noticed when no events arrive.
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        // The top bit only marks events sent by another client; it is masked off to leave the
        // type.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (e->parent == root && !e->override_redirect) {
                // Watched from its creation, so that no drawing can come before the watch.
                Window& w = windows[e->window];
                w.damage = xcb_generate_id(c);
                // Raw rectangles report each drawing operation as it happens, so the damage never
                // has to be subtracted to get further events.
                xcb_damage_create(c, w.damage, e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                // A window manager may reparent the window into a frame, after which the root no
                // longer reports its mapping. The window is therefore asked for its own events.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, e->window, XCB_CW_EVENT_MASK, &mask);
                // Polling does not send buffered requests; without the flush the watch could start
                // too late.
                xcb_flush(c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            auto found = windows.find(e->window);
            // A window still directly under the root reports its mapping twice, through the root
            // and through itself; only the first counts.
            if (found != windows.end() && !found->second.mapped) {
                Window& w = found->second;
                w.mapped = true;
                // Ownership is read at mapping, not at creation, because a client can set the
                // property only after the window exists.
                w.ours = windowPid(c, e->window, netWmPid) == pid;
                auto geometry =
                    reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, e->window), nullptr));
                if (w.ours && geometry) {
                    if (mapped < 0) {
                        mapped = msSince(start);
                    }
                    w.width = geometry->width;
                    w.height = geometry->height;
                    // A 604 by 384 window starts with 231936 zero bytes and the same number in
                    // remaining.
                    w.drawn.assign(static_cast<std::size_t>(w.width) * w.height, 0);
                    w.remaining = static_cast<long>(w.width) * w.height;
                    if (verbose) {
                        std::fprintf(stderr, "%8.2f ms mapped 0x%x %dx%d\n", msSince(start),
                                     e->window, w.width, w.height);
                    }
                }
            }
        } else if (type == damageNotify) {
            auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            auto found = windows.find(e->drawable);
            if (found != windows.end() && found->second.ours && found->second.mapped) {
                Window& w = found->second;
                if (verbose) {
                    std::fprintf(stderr, "%8.2f ms damage %d,%d %dx%d\n", msSince(start), e->area.x,
                                 e->area.y, e->area.width, e->area.height);
                }
                // The rectangle is clipped to the window so the index stays inside the map: x -5
                // with width 20 covers columns 0 to 14.
                for (int y = std::max(0, int(e->area.y));
                     y < std::min(w.height, e->area.y + e->area.height); ++y) {
                    for (int x = std::max(0, int(e->area.x));
                         x < std::min(w.width, e->area.x + e->area.width); ++x) {
                        unsigned char& pixel = w.drawn[static_cast<std::size_t>(y) * w.width + x];
                        // Subtracts 1 only on a pixel's first drawing, so overlapping rectangles
                        // are not counted twice. It must come before the pixel is marked.
                        w.remaining -= !pixel;
                        pixel = 1;
                    }
                }
                if (w.remaining == 0) {
                    painted = msSince(start);
                }
            }
        }
        std::free(event);
    }

    // Read while the process is alive, since its memory figures vanish from /proc once it exits.
    const long hwm = statusField(pid, "VmHWM"), rss = statusField(pid, "VmRSS");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    if (painted < 0) {
        std::fprintf(stderr, "first-paint: no complete paint within 30 s\n");
        return 1;
    }
    std::printf("mapped_ms=%.2f painted_ms=%.2f vmhwm_kb=%ld vmrss_kb=%ld\n", mapped, painted, hwm,
                rss);
    return 0;
}
