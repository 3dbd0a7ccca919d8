/*
 * Keeps the one display configuration of the simulated machine and the list of reset hooks, both
 * guarded by a single mutex. Readers receive a copy and writers replace the whole structure under
 * that lock, so a half-written setting is never seen. A reset restores the defaults, then the
 * fault state, and runs the hooks last.
 */
#include "kernel/machine.h"

#include <mutex>
#include <vector>

#include "kernel/faults.h"

namespace zp {
namespace {

ZpDisplayConfig default_config() {
  ZpDisplayConfig config{};
  config.accepted_depths = ZP_DEPTH_ALL;
  config.rgb555 = FALSE;
  config.video_memory = 64ull << 20;
  config.desktop_width = 1024;
  config.desktop_height = 768;
  config.desktop_depth = 32;
  config.logpixels_x = 96;
  config.logpixels_y = 96;
  config.ansi_code_page = 1252;
  config.max_surface_width = 8192;
  config.max_surface_height = 8192;
  return config;
}

std::mutex& config_mutex() {
  static std::mutex mutex;
  return mutex;
}

ZpDisplayConfig& current_config() {
  static ZpDisplayConfig config = default_config();
  return config;
}

// Built on first use, so hooks registered from static initialisers elsewhere find it ready.
std::vector<void (*)()>& reset_hooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

ZpDisplayConfig machine_config() {
  std::lock_guard<std::mutex> lock(config_mutex());
  return current_config();
}

void add_reset_hook(void (*hook)()) {
  std::lock_guard<std::mutex> lock(config_mutex());
  reset_hooks().push_back(hook);
}

}  // namespace zp

extern "C" {

ZP_API void zp_get_display_config(ZpDisplayConfig* config) {
  if (config) *config = zp::machine_config();
}

ZP_API void zp_set_display_config(const ZpDisplayConfig* config) {
  if (!config) return;
  std::lock_guard<std::mutex> lock(zp::config_mutex());
  zp::current_config() = *config;
}

ZP_API void zp_reset(void) {
  std::vector<void (*)()> hooks;
  {
    std::lock_guard<std::mutex> lock(zp::config_mutex());
    zp::current_config() = zp::default_config();
    // The hooks are copied and run after the lock is released; one that calls machine_config would
    // otherwise deadlock.
    hooks = zp::reset_hooks();
  }
  zp::reset_faults();
  for (auto hook : hooks) hook();
}

}  // extern "C"
