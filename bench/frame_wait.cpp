// Starts a program and prints the seconds until it maps its window and until its first complete frame, then its
// process id, and leaves it running. The frame is complete at the last drawing into the window (the X Damage
// extension reports each one) before the window's contents stay unchanged for QUIET seconds. Drawings of at most
// two pixels' width are left out: a blinking text cursor is not the start-up's. FRAME_WAIT_VERBOSE=1 lists them all.
//
// usage: frame_wait TIMEOUT_SECONDS QUIET_SECONDS PROGRAM [ARGUMENTS...]   (prints "nan nan PID" when no window came)

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>

extern char **environ;

namespace {

double secondsSince(const timespec &start)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: frame_wait TIMEOUT_SECONDS QUIET_SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const double timeout = std::atof(argv[1]);
    const double quiet = std::atof(argv[2]);
    // FRAME_WAIT_VERBOSE=1 lists every drawing on standard error, to see what drew late.
    const bool verbose = std::getenv("FRAME_WAIT_VERBOSE") != nullptr;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "frame_wait: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "frame_wait: the X server has no Damage extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fprintf(stderr, "frame_wait: cannot watch the root window\n");
        return 1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[3], &actions, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "frame_wait: cannot start %s\n", argv[3]);
        return 1;
    }
    const int fd = xcb_get_file_descriptor(connection);
    xcb_window_t shown = XCB_NONE;
    double mapped = -1;
    double lastDrawn = -1;
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, so that no drawing after the map can come before the watch.
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (!created->override_redirect)
                    xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) {
                    shown = map->window;
                    mapped = secondsSince(start);
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto *drawn = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (drawn->drawable == shown && drawn->area.width > 2) {
                    lastDrawn = secondsSince(start);
                    if (verbose)
                        std::fprintf(stderr, "%.3f drawn %dx%d at %d,%d\n", lastDrawn, drawn->area.width,
                                     drawn->area.height, drawn->area.x, drawn->area.y);
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            return 1;
        const double now = secondsSince(start);
        if (lastDrawn >= 0 && now - lastDrawn >= quiet) {
            std::printf("%.6f %.6f %d\n", mapped, lastDrawn, int(pid));
            return 0;
        }
        if (now >= timeout) {
            std::printf("nan nan %d\n", int(pid));
            return 0;
        }
        const double wait = lastDrawn >= 0 ? quiet - (now - lastDrawn) : timeout - now;
        pollfd ready{fd, POLLIN, 0};
        poll(&ready, 1, int(wait * 1000) + 1);
    }
}
