// Every way the SDL window shows a frame, for tests that run once per way: the frame kept by the X
// server (where it can), through shared memory or over the connection, and SDL's window surface (as on
// Wayland).
#pragma once

#include "platform/Window.h"

#include <gtest/gtest.h>

namespace testing_support {

inline auto SdlWindowWays() {
    return testing::Values(plat::WindowBackend::Sdl, plat::WindowBackend::SdlUnshared,
                           plat::WindowBackend::SdlSurface);
}

inline const char* SdlWindowWayName(const testing::TestParamInfo<plat::WindowBackend>& info) {
    switch (info.param) {
    case plat::WindowBackend::Sdl: return "KeptByTheServer";
    case plat::WindowBackend::SdlUnshared: return "KeptByTheServerUnshared";
    default: return "SdlSurface";
    }
}

}  // namespace testing_support
