// Counts the frames a program shows, from outside: preloaded, it wraps SDL's swap (SDL 2's
// SDL_GL_SwapWindow and SDL 1.2's SDL_GL_SwapBuffers) and writes the running count to
// $SWAPCOUNT_FILE after every swap. scripts/bench-frame.sh uses it
// to measure the game and its peer the same way.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static long frames;
static int fd = -1;

static void counted(void) {
    ++frames;
    if (fd < 0) {
        const char* path = getenv("SWAPCOUNT_FILE");
        if (!path) return;
        fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
    }
    char text[32];
    int n = snprintf(text, sizeof text, "%ld\n", frames);
    if (pwrite(fd, text, (size_t)n, 0) != n) return;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    counted();
}

void SDL_GL_SwapBuffers(void) {
    static void (*real)(void);
    if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    real();
    counted();
}
