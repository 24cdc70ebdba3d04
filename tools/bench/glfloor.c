// The floor under the game window: a bare SDL window with a GL context, one cleared frame shown,
// then idle, so that tools/bench/launch-probe.sh can measure its launch time and memory. Flags
// vary what the game asks for, one at a time, to see what each costs:
//   --compat            compatibility profile instead of core 3.3
//   --gl MAJOR.MINOR    another version (0.0: let the driver choose)
//   --depth N --stencil N --msaa N   default framebuffer bits (the game: 24, 0, 0)
//   --single            no double buffering
//   --controllers       also initialise SDL's game controllers (the game does)
//   --audio             also initialise SDL's audio
//   --openal            open the default OpenAL device, as the game's audio does at start
//   --sources N         with --openal: ask its context for N mono sources (and 4 stereo ones)
//   --seconds S         idle this long after the first frame (default 3)
//   --frames N          draw N frames (default 1)
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef WITH_OPENAL
#include <AL/alc.h>
#endif

typedef void (*ClearColorFn)(float, float, float, float);
typedef void (*ClearFn)(unsigned);

int main(int argc, char** argv) {
    int compat = 0, major = 3, minor = 3, depth = 24, stencil = 0, msaa = 0, single = 0;
    int controllers = 0, audio = 0, openal = 0, sources = 0, sends = -1, frames = 1;
    double seconds = 3;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (!strcmp(a, "--compat")) compat = 1;
        else if (!strcmp(a, "--gl")) { sscanf(v, "%d.%d", &major, &minor); ++i; }
        else if (!strcmp(a, "--depth")) { depth = atoi(v); ++i; }
        else if (!strcmp(a, "--stencil")) { stencil = atoi(v); ++i; }
        else if (!strcmp(a, "--msaa")) { msaa = atoi(v); ++i; }
        else if (!strcmp(a, "--single")) single = 1;
        else if (!strcmp(a, "--controllers")) controllers = 1;
        else if (!strcmp(a, "--audio")) audio = 1;
        else if (!strcmp(a, "--openal")) openal = 1;
        else if (!strcmp(a, "--sources")) { sources = atoi(v); ++i; }
        else if (!strcmp(a, "--sends")) { sends = atoi(v); ++i; }
        else if (!strcmp(a, "--seconds")) { seconds = atof(v); ++i; }
        else if (!strcmp(a, "--frames")) { frames = atoi(v); ++i; }
        else { fprintf(stderr, "glfloor: unknown argument '%s'\n", a); return 2; }
    }
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (controllers) systems |= SDL_INIT_GAMECONTROLLER;
    if (audio) systems |= SDL_INIT_AUDIO;
    if (SDL_Init(systems) != 0) { fprintf(stderr, "glfloor: %s\n", SDL_GetError()); return 1; }
    if (major > 0) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            compat ? SDL_GL_CONTEXT_PROFILE_COMPATIBILITY : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, single ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil);
    if (msaa > 1) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa);
    }
    SDL_Window* w = SDL_CreateWindow("glfloor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) { fprintf(stderr, "glfloor: %s\n", SDL_GetError()); return 1; }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) { fprintf(stderr, "glfloor: %s\n", SDL_GetError()); return 1; }
    SDL_GL_SetSwapInterval(1);
#ifdef WITH_OPENAL
    ALCdevice* device = openal ? alcOpenDevice(NULL) : NULL;
    ALCint limits[] = {ALC_MONO_SOURCES, sources, ALC_STEREO_SOURCES, 4, sends >= 0 ? 0x20003 : 0, sends, 0};
    ALCcontext* sound = device ? alcCreateContext(device, sources > 0 ? limits : NULL) : NULL;
#else
    if (openal || sources) { fprintf(stderr, "glfloor: built without OpenAL\n"); return 2; }
#endif
    ClearColorFn clearColor = (ClearColorFn)SDL_GL_GetProcAddress("glClearColor");
    ClearFn clear = (ClearFn)SDL_GL_GetProcAddress("glClear");
    for (int f = 0; f < frames; ++f) {
        clearColor(0.06f, 0.07f, 0.08f, 1);
        clear(0x4000 | 0x100);  // colour and depth
        SDL_GL_SwapWindow(w);
        SDL_PumpEvents();
    }
    Uint32 until = SDL_GetTicks() + (Uint32)(seconds * 1000);
    while (SDL_GetTicks() < until) {
        SDL_PumpEvents();
        SDL_Delay(20);
    }
#ifdef WITH_OPENAL
    if (sound) alcDestroyContext(sound);
    if (device) alcCloseDevice(device);
#endif
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
