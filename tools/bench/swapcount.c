// Counts the frames a program shows, from outside: preloaded, it wraps SDL's swap (SDL 2's
// SDL_GL_SwapWindow and SDL 1.2's SDL_GL_SwapBuffers) and writes the running count to
// $SWAPCOUNT_FILE after every swap. scripts/bench-frame.sh uses it to measure the game and its
// peer the same way.
// With $SWAPCOUNT_START (the launcher's clock, `date +%s.%N`, taken just before it started the
// program) it also writes to $SWAPCOUNT_FILE.times how many seconds after that the window was
// created, its GL context made and the first frame swapped: where the launch time goes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long frames;
static int fd = -1;

static void stamp(const char* what) {
    const char* start = getenv("SWAPCOUNT_START");
    const char* path = getenv("SWAPCOUNT_FILE");
    if (!start || !path) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    double elapsed = (double)now.tv_sec + (double)now.tv_nsec / 1e9 - atof(start);
    char name[4096];
    snprintf(name, sizeof name, "%s.times", path);
    FILE* f = fopen(name, "a");
    if (!f) return;
    fprintf(f, "%s %.4f\n", what, elapsed);
    fclose(f);
}

static void counted(void) {
    if (++frames == 1) stamp("first_swap");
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

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    static void* (*real)(const char*, int, int, int, int, unsigned);
    if (!real) real = (void* (*)(const char*, int, int, int, int, unsigned))dlsym(RTLD_NEXT, "SDL_CreateWindow");
    void* window = real(title, x, y, w, h, flags);
    stamp("window");
    return window;
}

void* SDL_GL_CreateContext(void* window) {
    static void* (*real)(void*);
    if (!real) real = (void* (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_CreateContext");
    void* context = real(window);
    stamp("context");
    return context;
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
