// The zoruvu showcase: sets up a display (windowed by default, --exclusive for full
// screen), draws each scene into BackSurface, presents the frames through vek_Flip paced
// by vek_WaitForEvent, and writes the last frame of each scene into --out.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <zoruvu_platform/control.h>

#include "display_session.h"
#include "frame_output.h"
#include "options.h"
#include "scene.h"

namespace {

// Every scene of the showcase, in the order they run.
std::vector<showcase::Scene> all_scenes() {
  return {
      showcase::color_bars_scene(),
      showcase::plasma_scene(),
      showcase::sprites_scene(),
      showcase::effects_scene(),
      showcase::primitives_scene(),
      showcase::animation_scene(),
      showcase::pictures_scene(),
      showcase::edges_scene(),
      showcase::transitions_scene(),
  };
}

bool has_scene(const std::string& name) {
  // The temporary vector lives until the loop ends, so the reference stays valid. Names must match
  // exactly, including case.
  for (const showcase::Scene& scene : all_scenes()) {
    if (name == scene.name) return true;
  }
  return false;
}

// Reads the primary surface, so it must run while the display is still open. A failed write is
// only reported and does not change the exit code.
void save_final_frame(const showcase::Options& options, const showcase::Scene& scene) {
  if (options.out_dir.empty()) return;
  const std::string path = options.out_dir + "/" + scene.name + ".bmp";
  // Display is the screen rectangle the frames went to, in both modes.
  if (showcase::write_bitmap_file(path, PrimarySurface, Display)) {
    std::printf("  final frame written to %s\n", path.c_str());
  } else {
    std::printf("  could not write %s\n", path.c_str());
  }
}

}  // namespace

// Returns 2 for a bad command line or an output folder that cannot be made, 1 when there is no
// display or no scene ran, and otherwise 0, even if some frames failed to present.
int main(int argc, char** argv) {
  showcase::Options options;
  std::string error;
  if (!showcase::parse_options(argc, argv, &options, &error)) {
    std::fprintf(stderr, "showcase: %s\n", error.c_str());
    showcase::print_usage(argv[0]);
    return 2;
  }
  if (options.help) {
    showcase::print_usage(argv[0]);
    for (const showcase::Scene& scene : all_scenes()) {
      std::printf("  scene %-10s %s\n", scene.name, scene.summary);
    }
    return 0;
  }
  if (!options.scene.empty() && !has_scene(options.scene)) {
    std::fprintf(stderr, "showcase: no scene named %s (see --help)\n", options.scene.c_str());
    return 2;
  }
  if (!options.out_dir.empty()) {
    std::error_code made;
    std::filesystem::create_directories(options.out_dir, made);
    // An existing folder is not an error, so the error code is tested and not the call's return
    // value.
    if (made) {
      std::fprintf(stderr, "showcase: cannot make %s: %s\n", options.out_dir.c_str(), made.message().c_str());
      return 2;
    }
  }
  // Set before any scene starts; options outlives them all, so the pointer stays valid.
  showcase::set_snapshot_folder(options.out_dir.c_str());
  HWND window = showcase::open_display(options);
  if (!window) return 1;
  int ran = 0;
  bool quit = false;
  for (const showcase::Scene& scene : all_scenes()) {
    if (quit || (!options.scene.empty() && options.scene != scene.name)) continue;
    // A scene without a start function needs no preparation. After a failed start, finish is not
    // called, so start must release whatever it had already made, as the animation scene does.
    if (scene.start && !scene.start()) {
      std::printf("scene %s: could not start, skipped\n", scene.name);
      continue;
    }
    const showcase::SceneRun run = showcase::run_scene(scene, options);
    std::printf("scene %s: %d frame(s) presented in %u ms, %d failed", scene.name, run.presented,
                static_cast<unsigned>(run.milliseconds), run.failed);
    if (run.failed) {
      const char* name = zp_hresult_name(run.first_error);
      std::printf(" (first result %s)", name ? name : "not a DirectDraw result");
    }
    std::printf(", %d wait(s) ended by input\n", run.input_wakes);
    // The picture is saved before finish releases the scene's resources. A scene cut short by a
    // quit still passes through both steps and counts as run; the remaining ones are then skipped.
    save_final_frame(options, scene);
    if (scene.finish) scene.finish();
    quit = run.quit;
    ++ran;
  }
  showcase::close_display(window);
  return ran > 0 ? 0 : 1;
}
