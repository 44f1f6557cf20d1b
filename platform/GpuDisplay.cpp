#include "platform/GpuDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <initializer_list>

#ifdef MUFFORA_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace plat {

bool displayRendersOnGpu(SDL_Window* window) {
#ifdef MUFFORA_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return true;
    // A server that renders on a GPU offers direct rendering (DRI3 or DRI2), or is NVIDIA's,
    // which brings its own.
    Display* display = info.info.x11.display;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(display, extension, &opcode, &event, &error)) return true;
    return false;
#else
    (void)window;
    return true;
#endif
}

}  // namespace plat
