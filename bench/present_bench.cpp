// Cost of one presented frame (vek_Flip) in each display mode, at 640 x 480.
#include <benchmark/benchmark.h>
#include <zoruvu_platform/control.h>

#include "zoruvu/display.h"

namespace {

enum class Mode { kExclusiveBlt, kExclusiveFlip, kWindowed, kWindowedStretched };

// Each run builds its own window and display mode, times only the flips, then tears both down, so
// no mode inherits another's state.
void present_frames(benchmark::State& state, Mode mode) {
  zp_reset();
  const bool stretched = mode == Mode::kWindowedStretched;
  // A WS_POPUP window has no frame, so its client area is the full size given here.
  HWND window = CreateWindowExA(0, "bench", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                stretched ? 1024 : 640, stretched ? 768 : 480, nullptr, nullptr,
                                nullptr, nullptr);
  Display = {0, 0, 0, 0};
  int code = 0;
  switch (mode) {
    case Mode::kExclusiveBlt: code = vek_ModeExclusive(window, 640, 480, 0, FALSE); break;
    // Differs from the blt case only in the fourth argument, 2 instead of 0.
    case Mode::kExclusiveFlip: code = vek_ModeExclusive(window, 640, 480, 2, FALSE); break;
    case Mode::kWindowed:
    case Mode::kWindowedStretched: code = vek_ModeNormal(window, 640, 480, FALSE); break;
  }
  // Matches the larger window; assigned after the mode call, which still gets 640 x 480.
  if (stretched) Display = {0, 0, 1024, 768};
  if (code != 0) {
    state.SkipWithError("no display mode");
  } else {
    for (auto _ : state) benchmark::DoNotOptimize(vek_Flip());
    // Items are source pixels, 307200 per flip, even when the stretched case covers 1024 x 768.
    state.SetItemsProcessed(state.iterations() * 640 * 480);
  }
  // Also reached when the mode call failed, and runs while the window still exists.
  vek_DxDrawCleanup();
  DestroyWindow(window);
}

BENCHMARK_CAPTURE(present_frames, exclusive_blt_16bpp, Mode::kExclusiveBlt);
BENCHMARK_CAPTURE(present_frames, exclusive_flip_16bpp, Mode::kExclusiveFlip);
BENCHMARK_CAPTURE(present_frames, windowed_32bpp, Mode::kWindowed);
BENCHMARK_CAPTURE(present_frames, windowed_stretched_32bpp, Mode::kWindowedStretched);

}  // namespace

BENCHMARK_MAIN();
