// The quit signals of app/QuitSignals.h on a POSIX system.
#include <signal.h>

#include <csignal>
#include <initializer_list>

#include "app/QuitSignals.h"

namespace kd {

namespace {

volatile std::sig_atomic_t g_quit = 0;

void NoteQuit(int) { g_quit = 1; }

}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = NoteQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second one takes the default way out
    for (int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

bool QuitSignalled() { return g_quit != 0; }

}  // namespace kd
