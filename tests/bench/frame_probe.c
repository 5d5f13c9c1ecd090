/* A measurement probe for the real window game, loaded with LD_PRELOAD by
   window_figures.sh and never linked into anything: it notes when the first
   frame is presented and counts frames (each frame's input poll ends with one
   empty SDL_PollEvent), writing both to the file named by FRAME_PROBE_OUT. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* probe_out;
static long frames;
static int presented;
static double last_written;

static double now_seconds(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static FILE* out(void) {
    if (probe_out == NULL) {
        const char* path = getenv("FRAME_PROBE_OUT");
        probe_out = fopen(path != NULL ? path : "/dev/null", "w");
        if (probe_out != NULL) {
            setvbuf(probe_out, NULL, _IOLBF, 0);
        }
    }
    return probe_out;
}

int SDL_PollEvent(void* event) {
    static int (*real_poll)(void*);
    if (real_poll == NULL) {
        *(void**)&real_poll = dlsym(RTLD_NEXT, "SDL_PollEvent");
    }
    const int result = real_poll(event);
    if (result == 0) {
        ++frames;
        const double t = now_seconds();
        if (t - last_written >= 0.1 && out() != NULL) {
            fprintf(probe_out, "FRAMES %.6f %ld\n", t, frames);
            last_written = t;
        }
    }
    return result;
}

void SDL_RenderPresent(void* renderer) {
    static void (*real_present)(void*);
    if (real_present == NULL) {
        *(void**)&real_present = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    real_present(renderer);
    if (!presented && out() != NULL) {
        presented = 1;
        fprintf(probe_out, "FIRST_PRESENT %.6f\n", now_seconds());
    }
}
