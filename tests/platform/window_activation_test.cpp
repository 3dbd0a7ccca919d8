// Activation and focus as Win32 documents them: WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE
// (WA_ACTIVE, WA_CLICKACTIVE, WA_INACTIVE with the minimised state and the other window) and
// WM_SETFOCUS / WM_KILLFOCUS (with the other window), sent in Win32's order when the program
// shows, hides, minimises, restores or destroys its windows, calls the activation calls, or
// the user switches to another program and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/message_recorder.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/ddraw.h"
#include "zoruvu_platform/windows.h"

namespace zoruvu_test {
namespace {

LPARAM handle(HWND window) { return reinterpret_cast<LPARAM>(window); }
WPARAM whandle(HWND window) { return reinterpret_cast<WPARAM>(window); }

// The program becoming active with `window`: every top-level window in `all` hears of it.
std::vector<Sent> program_activated(HWND window, const std::vector<HWND>& all,
                                    WORD state = WA_ACTIVE, HWND had_focus = nullptr) {
  std::vector<Sent> sent;
  for (HWND each : all) sent.push_back({each, WM_ACTIVATEAPP, TRUE, 0});
  sent.push_back({window, WM_NCACTIVATE, TRUE, 0});
  sent.push_back({window, WM_ACTIVATE, MAKEWPARAM(state, 0), 0});
  sent.push_back({window, WM_SETFOCUS, whandle(had_focus), 0});
  return sent;
}

// The program stopping being active while `window` was active and `focus` had the focus.
std::vector<Sent> program_deactivated(HWND window, const std::vector<HWND>& all, HWND focus,
                                      WORD minimised = 0) {
  std::vector<Sent> sent{{window, WM_NCACTIVATE, FALSE, 0},
                         {window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimised), 0}};
  for (HWND each : all) sent.push_back({each, WM_ACTIVATEAPP, FALSE, 0});
  sent.push_back({focus, WM_KILLFOCUS, 0, 0});
  return sent;
}

// Activation moving inside the program from `from` to `to`.
std::vector<Sent> moved_within(HWND from, HWND to, HWND focus) {
  return {{from, WM_NCACTIVATE, FALSE, 0},
          {from, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), handle(to)},
          {to, WM_NCACTIVATE, TRUE, 0},
          {to, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), handle(from)},
          {focus, WM_KILLFOCUS, whandle(to), 0},
          {to, WM_SETFOCUS, whandle(focus), 0}};
}

std::vector<Sent> activation_messages_and_destroys() {
  return MessageRecorder::of_kinds(
      {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY});
}

class ActivationTest : public RecordedWindowsTest {};

struct ActivationCase {
  const char* name;
  // Makes the windows (a, b: top-level, hidden; c: a child of b) and what comes before.
  std::function<void(HWND a, HWND b, HWND c)> before;
  // What the program or the user does; its messages are compared.
  std::function<void(HWND a, HWND b, HWND c)> act;
  std::function<std::vector<Sent>(HWND a, HWND b, HWND c)> expected;
  // Who is active and focused after.
  std::function<HWND(HWND a, HWND b, HWND c)> active_after;
  std::function<HWND(HWND a, HWND b, HWND c)> focus_after;
};

void nothing(HWND, HWND, HWND) {}

const ActivationCase kCases[] = {
    {"showing_the_first_window_makes_the_program_active", nothing,
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND a, HWND b, HWND) { return program_activated(a, {a, b}); },
     [](HWND a, HWND, HWND) { return a; }, [](HWND a, HWND, HWND) { return a; }},
    {"showing_another_window_moves_activation_within_the_program",
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND, HWND b, HWND) { ShowWindow(b, SW_SHOWNORMAL); },
     [](HWND a, HWND b, HWND) { return moved_within(a, b, a); },
     [](HWND, HWND b, HWND) { return b; }, [](HWND, HWND b, HWND) { return b; }},
    {"showing_without_activating_sends_nothing",
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND, HWND b, HWND) { ShowWindow(b, SW_SHOWNOACTIVATE); },
     [](HWND, HWND, HWND) { return std::vector<Sent>{}; },
     [](HWND a, HWND, HWND) { return a; }, [](HWND a, HWND, HWND) { return a; }},
    {"activating_the_active_window_sends_nothing",
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND a, HWND, HWND) {
       SetForegroundWindow(a);
       SetActiveWindow(a);
       SetFocus(a);
     },
     [](HWND, HWND, HWND) { return std::vector<Sent>{}; },
     [](HWND a, HWND, HWND) { return a; }, [](HWND a, HWND, HWND) { return a; }},
    {"the_user_switching_away_deactivates_every_window",
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND, HWND, HWND) {
       zp_user_switches_away();
       serve_messages();
     },
     [](HWND a, HWND b, HWND) { return program_deactivated(a, {a, b}, a); },
     [](HWND, HWND, HWND) { return HWND{}; }, [](HWND, HWND, HWND) { return HWND{}; }},
    {"a_click_brings_the_program_back_as_WA_CLICKACTIVE",
     [](HWND a, HWND, HWND) {
       ShowWindow(a, SW_SHOW);
       zp_user_switches_away();
       serve_messages();
     },
     [](HWND a, HWND, HWND) {
       zp_user_activates(a, TRUE);
       serve_messages();
     },
     [](HWND a, HWND b, HWND) { return program_activated(a, {a, b}, WA_CLICKACTIVE); },
     [](HWND a, HWND, HWND) { return a; }, [](HWND a, HWND, HWND) { return a; }},
    {"the_user_moving_between_the_programs_windows_is_no_program_switch",
     [](HWND a, HWND b, HWND) {
       ShowWindow(b, SW_SHOW);
       ShowWindow(a, SW_SHOW);
     },
     [](HWND, HWND b, HWND) {
       zp_user_switches_away();  // the focus leaves a for b, as the desktop reports it
       zp_user_activates(b, FALSE);
       serve_messages();
     },
     [](HWND a, HWND b, HWND) { return moved_within(a, b, a); },
     [](HWND, HWND b, HWND) { return b; }, [](HWND, HWND b, HWND) { return b; }},
    {"minimising_the_only_window_deactivates_the_program_minimised",
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_MINIMIZE); },
     [](HWND a, HWND b, HWND) { return program_deactivated(a, {a, b}, a, 1); },
     [](HWND, HWND, HWND) { return HWND{}; }, [](HWND, HWND, HWND) { return HWND{}; }},
    {"restoring_activates_it_again",
     [](HWND a, HWND, HWND) {
       ShowWindow(a, SW_SHOW);
       ShowWindow(a, SW_MINIMIZE);
     },
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_RESTORE); },
     [](HWND a, HWND b, HWND) { return program_activated(a, {a, b}); },
     [](HWND a, HWND, HWND) { return a; }, [](HWND a, HWND, HWND) { return a; }},
    {"hiding_the_active_window_hands_activation_to_the_other_shown_one",
     [](HWND a, HWND b, HWND) {
       ShowWindow(a, SW_SHOW);
       ShowWindow(b, SW_SHOW);
     },
     [](HWND, HWND b, HWND) { ShowWindow(b, SW_HIDE); },
     [](HWND a, HWND b, HWND) { return moved_within(b, a, b); },
     [](HWND a, HWND, HWND) { return a; }, [](HWND a, HWND, HWND) { return a; }},
    {"destroying_the_active_window_hands_activation_on_before_WM_DESTROY",
     [](HWND a, HWND b, HWND) {
       ShowWindow(a, SW_SHOW);
       ShowWindow(b, SW_SHOW);
     },
     [](HWND, HWND b, HWND) { DestroyWindow(b); },
     [](HWND a, HWND b, HWND c) {
       std::vector<Sent> sent = moved_within(b, a, b);
       sent.push_back({b, WM_DESTROY, 0, 0});
       sent.push_back({c, WM_DESTROY, 0, 0});
       return sent;
     },
     [](HWND a, HWND, HWND) { return a; }, [](HWND a, HWND, HWND) { return a; }},
    {"focusing_a_child_moves_the_focus_only",
     [](HWND, HWND b, HWND) { ShowWindow(b, SW_SHOW); },
     [](HWND, HWND, HWND c) { SetFocus(c); },
     [](HWND, HWND b, HWND c) {
       return std::vector<Sent>{{b, WM_KILLFOCUS, whandle(c), 0}, {c, WM_SETFOCUS, whandle(b), 0}};
     },
     [](HWND, HWND b, HWND) { return b; }, [](HWND, HWND, HWND c) { return c; }},
    {"focusing_a_child_of_an_inactive_window_activates_it_first",
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND, HWND, HWND c) { SetFocus(c); },
     [](HWND a, HWND b, HWND c) {
       std::vector<Sent> sent = moved_within(a, b, a);
       sent.push_back({b, WM_KILLFOCUS, whandle(c), 0});
       sent.push_back({c, WM_SETFOCUS, whandle(b), 0});
       return sent;
     },
     [](HWND, HWND b, HWND) { return b; }, [](HWND, HWND, HWND c) { return c; }},
    {"clearing_the_focus_keeps_the_window_active",
     [](HWND a, HWND, HWND) { ShowWindow(a, SW_SHOW); },
     [](HWND, HWND, HWND) { SetFocus(nullptr); },
     [](HWND a, HWND, HWND) { return std::vector<Sent>{{a, WM_KILLFOCUS, 0, 0}}; },
     [](HWND a, HWND, HWND) { return a; }, [](HWND, HWND, HWND) { return HWND{}; }},
};

class Activation : public ActivationTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, SendsWhatWin32Sends) {
  const ActivationCase& c = GetParam();
  HWND a = make(WS_POPUP);
  HWND b = make(WS_POPUP);
  HWND c_child = make(WS_CHILD | WS_VISIBLE, 0, 0, 32, 32, b);
  c.before(a, b, c_child);
  MessageRecorder::clear();
  c.act(a, b, c_child);
  EXPECT_EQ(activation_messages_and_destroys(), c.expected(a, b, c_child));
  EXPECT_EQ(GetActiveWindow(), c.active_after(a, b, c_child));
  EXPECT_EQ(GetForegroundWindow(), c.active_after(a, b, c_child));
  EXPECT_EQ(GetFocus(), c.focus_after(a, b, c_child));
}

void PrintTo(const ActivationCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Windows, Activation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// DefWindowProcA gives an activated window the focus; a procedure that keeps WM_ACTIVATE
// to itself gets no WM_SETFOCUS, as on Windows.
TEST_F(ActivationTest, TheFocusComesFromDefWindowProcsHandlingOfWmActivate) {
  MessageRecorder::answer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_ACTIVATE) return 0;
    return std::nullopt;
  };
  HWND window = make(WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(MessageRecorder::of_kinds({WM_SETFOCUS}).empty());
}

// A window made visible is shown with WM_SHOWWINDOW after its WM_CREATE, then activated.
TEST_F(ActivationTest, AVisibleWindowIsShownAfterItsCreation) {
  HWND window = make(WS_POPUP | WS_VISIBLE);
  const std::vector<Sent> first = MessageRecorder::of_kinds({WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATEAPP});
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].message, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(first[1], (Sent{window, WM_SHOWWINDOW, TRUE, 0}));
  EXPECT_EQ(first[2], (Sent{window, WM_ACTIVATEAPP, TRUE, 0}));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_VISIBLE, WS_VISIBLE);
}

// A program in exclusive mode gives the display back when it stops being active (its
// surfaces are lost and cannot be restored), and has it again before its WM_ACTIVATEAPP
// (TRUE) is handled, so that it can restore its surfaces there, as games do.
TEST_F(ActivationTest, ExclusiveModeFollowsTheProgramsActivation) {
  HWND window = make(WS_POPUP | WS_VISIBLE);
  IDirectDraw* device = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  ASSERT_EQ(device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(device->SetDisplayMode(320, 240, 16), DD_OK);
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);

  HRESULT restored_in_handler = E_FAIL;
  MessageRecorder::answer() = [&](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_ACTIVATEAPP && wparam) restored_in_handler = primary->Restore();
    return std::nullopt;
  };
  zp_user_switches_away();
  serve_messages();
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Restore(), DDERR_NOEXCLUSIVEMODE);
  zp_user_activates(window, FALSE);
  serve_messages();
  EXPECT_EQ(restored_in_handler, DD_OK);
  EXPECT_EQ(primary->IsLost(), DD_OK);
  MessageRecorder::answer() = nullptr;
  primary->Release();
  device->Release();
}

}  // namespace
}  // namespace zoruvu_test
