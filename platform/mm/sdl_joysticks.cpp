// The joysticks plugged in, from SDL2: game controllers through SDL's controller mappings,
// anything else as a plain joystick; and SDL2's virtual joysticks for machine control.
//
// SDL's joystick subsystem starts at the first joystick call. Every read first lets SDL
// take in new input and devices plugged in or out (SDL_JoystickUpdate), then gives each
// new device the lowest free identifier. Joystick events are switched off: nothing here
// reads SDL's event queue, and the state is read directly.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "kernel/machine.h"
#include "mm/joystick_devices.h"
#include "zoruvu_platform/control.h"

namespace zp::mm {
namespace {

// One winmm identifier, which is the slot's index. An instance of -1 marks it free. For a game
// controller `joystick` is borrowed from `controller` and must not be closed by itself.
struct Slot {
  SDL_JoystickID instance = -1;
  SDL_GameController* controller = nullptr;  // null for a plain joystick
  SDL_Joystick* joystick = nullptr;
};

// Everything the calls share. The mutex guards all of it and is held across the SDL calls made on
// the devices as well.
struct Devices {
  std::mutex mutex;
  bool tried = false;
  bool started = false;
  Slot slots[kJoystickIds];
  // SDL counts instance ids from 0, so adding 1 leaves 0 free to mean failure.
  std::map<int, SDL_Joystick*> virtual_joysticks;  // by handle: instance id + 1
};

// Never deleted, so the reset hook and late calls still find a valid mutex at program exit.
Devices& devices() {
  static auto* instance = new Devices;
  return *instance;
}

// Registered only after a successful start, so it never quits a subsystem that this code did not
// start.
void stop_sdl_joysticks() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

// With the lock held: starts SDL's joysticks once; false when SDL cannot.
bool start(Devices& d) {
  // A failed start is remembered too and not tried again.
  if (d.tried) return d.started;
  d.tried = true;
  // winmm reads the device whichever window has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The hint above has to be set before this. Starting game controllers starts SDL's joysticks as
  // well.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  std::atexit(stop_sdl_joysticks);
  d.started = true;
  return true;
}

// Closing a controller also releases the joystick it opened, so just one of the two is closed;
// closing both would release the joystick twice.
void close_slot(Slot& slot) {
  if (slot.controller)
    SDL_GameControllerClose(slot.controller);
  else if (slot.joystick)
    SDL_JoystickClose(slot.joystick);
  // Puts instance back to -1, which makes the identifier free again.
  slot = Slot{};
}

// Keeps refresh_slots from giving one device two identifiers. An instance of -1 would match any
// free slot, so negative ids must be sorted out first.
bool holds(const Devices& d, SDL_JoystickID instance) {
  return std::any_of(std::begin(d.slots), std::end(d.slots),
                     [instance](const Slot& s) { return s.instance == instance; });
}

// With the lock held: frees the slots of unplugged devices and opens new ones.
void refresh_slots(Devices& d) {
  // Has to come first: the attached checks and the device count below rely on what this takes in.
  SDL_JoystickUpdate();
  // Freed before new devices are looked for, so a newcomer can take the place in the same call.
  // With slots 0, 1 and 2 in use and 1 unplugged, devices 0 and 2 keep their identifiers and the
  // next new one gets 1.
  for (Slot& slot : d.slots) {
    if (slot.joystick && !SDL_JoystickGetAttached(slot.joystick)) close_slot(slot);
  }
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
    // SDL's device index can change as devices come and go; the instance id stays with a device
    // while it is plugged in, so that is what the slots are matched by. A negative id means the
    // index is no longer valid.
    if (instance < 0 || holds(d, instance)) continue;
    Slot* free_slot = std::find_if(std::begin(d.slots), std::end(d.slots),
                                   [](const Slot& s) { return s.instance < 0; });
    // All 16 identifiers are taken; further devices are looked at again on the next read.
    if (free_slot == std::end(d.slots)) return;
    Slot slot;
    slot.instance = instance;
    if (SDL_IsGameController(index)) {
      slot.controller = SDL_GameControllerOpen(index);
      slot.joystick = slot.controller ? SDL_GameControllerGetJoystick(slot.controller) : nullptr;
    } else {
      slot.joystick = SDL_JoystickOpen(index);
    }
    // A device that fails to open leaves the slot free and is tried again on the next read.
    if (slot.joystick) *free_slot = slot;
  }
}

// Shifts SDL's signed range to winmm's: -32768 gives 0, 0 gives 32768 (kAxisCentre) and 32767
// gives 65535.
DWORD axis_value(Sint16 value) { return static_cast<DWORD>(value + 32768); }

void copy_name(const char* name, JoystickReading* reading) {
  if (!name) name = "Joystick";
  // strncpy may leave out the terminator, but the reading was cleared beforehand and the last byte
  // is not written, so a long name still ends in '\0'.
  std::strncpy(reading->name, name, MAXPNAMELEN - 1);
}

// Maps the controller to a fixed layout whatever the device: five axes, eleven buttons and the
// d-pad as the point of view. Expects a cleared reading, since button bits are only ever added.
void read_controller(SDL_GameController* pad, JoystickReading* r) {
  copy_name(SDL_GameControllerName(pad), r);
  r->vendor = SDL_GameControllerGetVendor(pad);
  r->product = SDL_GameControllerGetProduct(pad);
  const auto axis = [pad](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad, a); };
  r->axis[kAxisX] = axis_value(axis(SDL_CONTROLLER_AXIS_LEFTX));
  r->axis[kAxisY] = axis_value(axis(SDL_CONTROLLER_AXIS_LEFTY));
  // Both triggers on one axis: the left one pushes it up, the right one down.
  const int triggers =
      axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  // SDL gives each trigger as 0..32767. Left fully pulled makes 32768 + 32768 = 65536, clamped to
  // 65535; right fully pulled makes 0; both released, or pulled equally, make 32768. The product
  // stays below 2^30, so it fits an int.
  r->axis[kAxisZ] = static_cast<DWORD>(std::clamp(32768 + triggers * 32768 / 32767, 0, 65535));
  r->axis[kAxisR] = axis_value(axis(SDL_CONTROLLER_AXIS_RIGHTY));
  r->axis[kAxisU] = axis_value(axis(SDL_CONTROLLER_AXIS_RIGHTX));
  // The V axis stays marked as absent.
  for (int a = kAxisX; a <= kAxisU; ++a) r->has_axis[a] = true;
  // The position in this table is the bit in `buttons`: A is bit 0, Start bit 7. The order is what
  // programs see as button numbers. The d-pad is left out because it is reported as the point of
  // view.
  static const SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                      SDL_CONTROLLER_BUTTON_B,
                                                      SDL_CONTROLLER_BUTTON_X,
                                                      SDL_CONTROLLER_BUTTON_Y,
                                                      SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                      SDL_CONTROLLER_BUTTON_BACK,
                                                      SDL_CONTROLLER_BUTTON_START,
                                                      SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                      SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                      SDL_CONTROLLER_BUTTON_GUIDE};
  r->button_count = sizeof kButtons / sizeof kButtons[0];
  for (UINT b = 0; b < r->button_count; ++b) {
    if (SDL_GameControllerGetButton(pad, kButtons[b])) r->buttons |= 1u << b;
  }
  const auto held = [pad](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(pad, b) != 0;
  };
  r->has_pov = true;
  r->pov = pov_of_directions(
      held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
      held(SDL_CONTROLLER_BUTTON_DPAD_DOWN), held(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
}

// Passes axes and buttons on in the device's own order, with no mapping. As in read_controller,
// the reading must be cleared beforehand.
void read_plain(SDL_Joystick* stick, JoystickReading* r) {
  copy_name(SDL_JoystickName(stick), r);
  r->vendor = SDL_JoystickGetVendor(stick);
  r->product = SDL_JoystickGetProduct(stick);
  // Axes beyond the six winmm knows are dropped.
  const int axes = std::min(SDL_JoystickNumAxes(stick), static_cast<int>(kAxisCount));
  for (int a = 0; a < axes; ++a) {
    r->has_axis[a] = true;
    r->axis[a] = axis_value(SDL_JoystickGetAxis(stick, a));
  }
  // `buttons` has 32 bits, and shifting 1u by 32 or more is undefined. The lower bound turns SDL's
  // negative error value into no buttons.
  r->button_count = static_cast<UINT>(std::clamp(SDL_JoystickNumButtons(stick), 0, 32));
  for (UINT b = 0; b < r->button_count; ++b) {
    if (SDL_JoystickGetButton(stick, static_cast<int>(b))) r->buttons |= 1u << b;
  }
  // Only the first hat is reported. Up and right together set two bits and come out as 4500.
  if (SDL_JoystickNumHats(stick) > 0) {
    const Uint8 hat = SDL_JoystickGetHat(stick, 0);
    r->has_pov = true;
    r->pov = pov_of_directions(hat & SDL_HAT_UP, hat & SDL_HAT_RIGHT, hat & SDL_HAT_DOWN,
                               hat & SDL_HAT_LEFT);
  }
}

// Null for a handle never given out or already detached, which is how the calls below refuse stale
// handles. The lock must be held.
SDL_Joystick* virtual_joystick(Devices& d, int handle) {
  const auto found = d.virtual_joysticks.find(handle);
  return found == d.virtual_joysticks.end() ? nullptr : found->second;
}

// With the lock held.
bool detach(Devices& d, int handle) {
  SDL_Joystick* stick = virtual_joystick(d, handle);
  if (!stick) return false;
  // Read while the stick is still open; the loop needs it to find the device again.
  const SDL_JoystickID instance = SDL_JoystickInstanceID(stick);
  // Detaching wants the current device index, which may have changed since the attach, so it is
  // searched for by instance id.
  for (int index = 0, count = SDL_NumJoysticks(); index < count; ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
      SDL_JoystickDetachVirtual(index);
      break;
    }
  }
  // Gives up only the reference taken at the attach. A slot that opened the same device keeps its
  // own until refresh_slots finds it detached. This and the erase happen even if the search found
  // nothing.
  SDL_JoystickClose(stick);
  d.virtual_joysticks.erase(handle);
  return true;
}

// Takes the lock itself, so it must not be called with it held. Each detach erases its entry,
// which ends the loop. Real devices are left alone.
void detach_all_virtual_joysticks() {
  Devices& d = devices();
  std::lock_guard<std::mutex> lock(d.mutex);
  while (!d.virtual_joysticks.empty()) detach(d, d.virtual_joysticks.begin()->first);
}

// The constructor of the static object below registers the hook during static initialisation.
struct RegisterReset {
  RegisterReset() { add_reset_hook(detach_all_virtual_joysticks); }
} g_register_reset;

// Machine control names a virtual controller's inputs as SDL numbers them, so that the
// virtual device's axes and buttons map to the controller's one to one.
static_assert(ZP_PAD_AXIS_LEFTX == SDL_CONTROLLER_AXIS_LEFTX &&
              ZP_PAD_AXIS_TRIGGERRIGHT == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(ZP_PAD_BUTTON_A == SDL_CONTROLLER_BUTTON_A &&
              ZP_PAD_BUTTON_BACK == SDL_CONTROLLER_BUTTON_BACK &&
              ZP_PAD_BUTTON_LEFTSHOULDER == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              ZP_PAD_BUTTON_DPAD_RIGHT == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
// The hat bits are handed to SDL untranslated, so they must be equal.
static_assert(ZP_HAT_UP == SDL_HAT_UP && ZP_HAT_RIGHT == SDL_HAT_RIGHT &&
              ZP_HAT_DOWN == SDL_HAT_DOWN && ZP_HAT_LEFT == SDL_HAT_LEFT);

constexpr int kPadAxes = SDL_CONTROLLER_AXIS_MAX;
// Counts the buttons from A through the last d-pad direction, 15 in all. The d-pad is made of
// buttons here, which is why a virtual controller gets no hats.
constexpr int kPadButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr Sint16 kTriggerAtRest = SDL_JOYSTICK_AXIS_MIN;

}  // namespace

// Each call starts SDL if need be, refreshes the slots and reads the device, all under one lock,
// so the slot cannot change in between. On failure the caller's reading is left untouched.
bool read_joystick(UINT id, JoystickReading* reading) {
  Devices& d = devices();
  std::lock_guard<std::mutex> lock(d.mutex);
  if (id >= kJoystickIds || !start(d)) return false;
  refresh_slots(d);
  const Slot& slot = d.slots[id];
  if (!slot.joystick) return false;
  *reading = JoystickReading{};
  // The test must be on `controller`, as `joystick` is set for both kinds. The reset above matters
  // because the readers fill only what the device has.
  if (slot.controller)
    read_controller(slot.controller, reading);
  else
    read_plain(slot.joystick, reading);
  return true;
}

}  // namespace zp::mm

using namespace zp::mm;

extern "C" {

// Returns a handle for the other virtual calls, or 0 on failure. The handle is not a winmm
// identifier: that is given out by the next read_joystick, which finds the device like any other.
ZP_API int zp_attach_virtual_joystick(const ZpVirtualJoystick* joystick) {
  if (!joystick) return 0;
  Devices& d = devices();
  std::lock_guard<std::mutex> lock(d.mutex);
  if (!start(d)) return 0;
  SDL_VirtualJoystickDesc desc;
  std::memset(&desc, 0, sizeof desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  const bool pad = joystick->game_controller != FALSE;
  desc.type =
      static_cast<Uint16>(pad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN);
  // A controller has a fixed shape, so the caller's counts are used for plain joysticks only.
  // These may have more inputs than a reading shows: with 16 axes and 64 buttons, read_plain
  // reports 6 and 32.
  desc.naxes = static_cast<Uint16>(pad ? kPadAxes : std::clamp(joystick->axes, 0, 16));
  desc.nbuttons = static_cast<Uint16>(pad ? kPadButtons : std::clamp(joystick->buttons, 0, 64));
  desc.nhats = static_cast<Uint16>(pad ? 0 : std::clamp(joystick->hats, 0, 4));
  if (pad) {
    // One bit for each controller input present: six axes give 0x3F, the fifteen buttons below
    // 0x7FFF.
    desc.axis_mask = (1u << kPadAxes) - 1;
    desc.button_mask = (1u << kPadButtons) - 1;
  }
  desc.vendor_id = joystick->vendor;
  desc.product_id = joystick->product;
  desc.name = joystick->name ? joystick->name : (pad ? "Virtual controller" : "Virtual joystick");
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return 0;
  // Kept open until the detach, since the setters work through this pointer.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  if (!stick) {
    // Undoes the attach, so that no device is left without a handle to remove it by.
    SDL_JoystickDetachVirtual(index);
    return 0;
  }
  if (pad) {
    // A raw 0 is the middle of a trigger's range and would read as half pulled.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerAtRest);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerAtRest);
  }
  const int handle = SDL_JoystickInstanceID(stick) + 1;
  d.virtual_joysticks[handle] = stick;
  return handle;
}

// The new value reaches readers with the next SDL_JoystickUpdate, which read_joystick makes on
// every call.
ZP_API BOOL zp_set_virtual_joystick_axis(int joystick, int axis, SHORT value) {
  Devices& d = devices();
  std::lock_guard<std::mutex> lock(d.mutex);
  SDL_Joystick* stick = virtual_joystick(d, joystick);
  if (!stick || axis < 0 || axis >= SDL_JoystickNumAxes(stick)) return FALSE;
  // A virtual controller's triggers take the whole range of an axis, at rest at its minimum.
  const bool trigger =
      SDL_JoystickGetType(stick) == SDL_JOYSTICK_TYPE_GAMECONTROLLER &&
      (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  // Stretches 0..32767 over the whole axis: 0 gives -32767, 16384 gives 1 and 32767 gives 32767.
  // Negative values end at -32768 through the clamp, which also keeps the cast below from
  // wrapping. Other axes pass unchanged.
  const int raw = trigger ? std::clamp(value * 2 - 32767, -32768, 32767) : value;
  return SDL_JoystickSetVirtualAxis(stick, axis, static_cast<Sint16>(raw)) == 0 ? TRUE : FALSE;
}

// For a controller `button` is a ZP_PAD_BUTTON_* number, d-pad included; for a plain joystick it
// counts from 0.
ZP_API BOOL zp_set_virtual_joystick_button(int joystick, int button, BOOL down) {
  Devices& d = devices();
  std::lock_guard<std::mutex> lock(d.mutex);
  SDL_Joystick* stick = virtual_joystick(d, joystick);
  if (!stick || button < 0 || button >= SDL_JoystickNumButtons(stick)) return FALSE;
  return SDL_JoystickSetVirtualButton(stick, button, down ? SDL_PRESSED : SDL_RELEASED) == 0
             ? TRUE
             : FALSE;
}

ZP_API BOOL zp_set_virtual_joystick_hat(int joystick, int hat, BYTE directions) {
  Devices& d = devices();
  std::lock_guard<std::mutex> lock(d.mutex);
  SDL_Joystick* stick = virtual_joystick(d, joystick);
  // Refuses every hat of a virtual controller, which has none; its d-pad is set through the button
  // call.
  if (!stick || hat < 0 || hat >= SDL_JoystickNumHats(stick)) return FALSE;
  // Keeps the four direction bits and drops the rest.
  return SDL_JoystickSetVirtualHat(stick, hat, directions & 0x0F) == 0 ? TRUE : FALSE;
}

// The handle is refused from here on. The winmm identifier becomes free at the next read_joystick
// that refreshes the slots.
ZP_API BOOL zp_detach_virtual_joystick(int joystick) {
  Devices& d = devices();
  std::lock_guard<std::mutex> lock(d.mutex);
  return detach(d, joystick) ? TRUE : FALSE;
}

}  // extern "C"
