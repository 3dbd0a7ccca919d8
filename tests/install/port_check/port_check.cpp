// A ported game's own Win32 code, checked against what Win32 documents for each call: the
// program includes only what such a game includes, starts at WinMain, and asserts a table
// of expectations per group of calls. The first mismatch is reported through MessageBoxA,
// as programs of the era reported a fatal error, and ends the program with 1.
//
// Arguments: a scratch folder the program may write in, then the words `two words` in
// quotes (the command line is checked as Windows passes it).
#include <windows.h>
#include <ddraw.h>
#include <mmsystem.h>
#include <zoruvu/zoruvu.h>

namespace {

// ---------------------------------------------------------------------------------------
// Expectations

struct Row {
  // Says what is expected, in words; it is the part of the message box that tells the reader which
  // row failed.
  const char* what;
  // The braces of a table are evaluated in order, top to bottom, so calls written inside rows are
  // steps of the test: a row may rely on what an earlier row's call did. Moving a row can change
  // what the rows below it see.
  long got;
  // Compared with `got` by plain equality. A call that only promises "nonzero" is therefore
  // written as `call != 0` with 1 wanted here, and DWORD results are cast to long because braces
  // refuse a narrowing conversion.
  long want;
};

// The same idea for strings. Both pointers are kept as they are, so the buffers behind them must
// still hold their text when expect() reads the table.
struct TextRow {
  const char* what;
  const char* got;
  const char* want;
};

// The result is false in every case, so a check can end with `return fail(...)` and the false
// travels up through run() to WinMain. wsprintfA stops at 1024 bytes, which is the size of `text`,
// so a long detail is cut.
bool fail(const char* group, const char* what, const char* detail) {
  char text[1024];
  wsprintfA(text, "%s: %s: %s", group, what, detail);
  MessageBoxA(NULL, text, "port check failed", MB_OK | MB_ICONSTOP);
  return false;
}

bool same_text(const char* a, const char* b) {
  // NULL equals only NULL: a NULL against "" is a mismatch, and neither pointer is read in that
  // case.
  if (!a || !b) return a == b;
  while (*a && *a == *b) ++a, ++b;
  // The loop stopped at the first difference or at the end of `a`. These two characters are equal
  // only if both strings ended here, so "ab" against "abc" compares NUL with 'c' and fails.
  return *a == *b;
}

// N is deduced from the array, so a table cannot be passed with a wrong length, and the row type
// picks this overload or the one for TextRow. By the time it runs, the calls in all rows have been
// made; only the reporting stops at the first mismatch.
template <int N>
bool expect(const char* group, const Row (&rows)[N]) {
  for (const Row& row : rows) {
    if (row.got == row.want) continue;
    char detail[96];
    wsprintfA(detail, "got %ld, expected %ld", row.got, row.want);
    return fail(group, row.what, detail);
  }
  return true;
}

template <int N>
bool expect(const char* group, const TextRow (&rows)[N]) {
  for (const TextRow& row : rows) {
    if (same_text(row.got, row.want)) continue;
    // Large enough for both strings at their cut length: 5 + 400 + 13 + 400 + 1 characters and the
    // NUL are 820 bytes.
    char detail[900];
    wsprintfA(detail, "got \"%.400s\", expected \"%.400s\"", row.got ? row.got : "(NULL)",
              row.want ? row.want : "(NULL)");
    return fail(group, row.what, detail);
  }
  return true;
}

// A long rather than a bool, so the answer goes straight into a Row as 0 or 1.
long same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// ---------------------------------------------------------------------------------------
// The windows and what their procedure saw

struct Seen {
  // One log serves every window of this class, so each entry keeps its window and the searches
  // filter by it.
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// The log is only appended to, so an index is also a point in time. A check stores seen_count in
// `mark`, acts, and then searches from `mark` to see just the messages its own action caused. Once
// 1024 entries are used, procedure() logs no more.
Seen seen[1024];
int seen_count = 0;
// Counts WM_PAINT over the whole run and is not reset; checks compare it before and after an
// action.
int paints = 0;
// rcPaint of the latest WM_PAINT. The next paint overwrites it, so a check that paints twice must
// copy it in between.
RECT last_paint = {};
// fErase of the latest WM_PAINT: nonzero means BeginPaint left the erasing to the program.
BOOL last_erase_flag = FALSE;

// Keeps frequent messages such as mouse moves from using up the log. A check that looks for
// another message must add it here first; otherwise find_seen gives -1 and count_seen gives 0 even
// when the message came.
bool is_logged(UINT message) {
  switch (message) {
    case WM_ACTIVATEAPP: case WM_NCACTIVATE: case WM_ACTIVATE: case WM_SETFOCUS:
    case WM_KILLFOCUS: case WM_PAINT: case WM_ERASEBKGND: case WM_SETTEXT: case WM_GETTEXT:
    case WM_GETTEXTLENGTH: case WM_CAPTURECHANGED: case WM_SYSCOMMAND: case WM_CLOSE:
    case WM_DESTROY: case WM_TIMER: case WM_CREATE: case WM_SIZE: case WM_MOVE: case WM_SHOWWINDOW:
      return true;
  }
  return false;
}

// The first message `message` to `window` logged at or after `from`, or -1.
int find_seen(HWND window, UINT message, int from) {
  // Starting at `from` keeps older messages of the same kind out of the answer. Callers must test
  // for -1 before they use the result as an index into `seen`.
  for (int i = from; i < seen_count; ++i)
    if (seen[i].window == window && seen[i].message == message) return i;
  return -1;
}

long count_seen(HWND window, UINT message, int from) {
  long n = 0;
  // The comparison adds 1 or 0 per entry.
  for (int i = from; i < seen_count; ++i) n += seen[i].window == window && seen[i].message == message;
  return n;
}

// Logs a message before handling it, so a message sent from inside the handling comes later in the
// log than its cause: WM_CLOSE first, then the WM_DESTROY that DefWindowProcA brings about.
// Logging changes nothing in the handling.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (is_logged(message) && seen_count < 1024) seen[seen_count++] = {window, message, wparam, lparam};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint sends WM_ERASEBKGND if an erase is due, and it validates the update region.
      // Without the BeginPaint and EndPaint pair the region would stay invalid and WM_PAINT would
      // come again and again, which would keep drain() from ending.
      BeginPaint(window, &paint);
      last_paint = paint.rcPaint;
      last_erase_flag = paint.fErase;
      ++paints;
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      // The main window (the one with a caption) ends the program.
      if (GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) PostQuitMessage(3);
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Dispatches what comes until `done()` holds or `ms` milliseconds have passed.
template <class Done>
bool pump_until(Done done, DWORD ms) {
  // Taken once, before the loop, so that the limit covers the whole wait and not each message.
  DWORD start = timeGetTime();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
      // Tested after each message, so the function stops as soon as the awaited thing has happened
      // and leaves later messages in the queue.
      if (done()) return true;
    }
    // Covers a condition that holds although no message was waiting, and it comes before the time
    // test, so a condition met at the last moment still counts as met.
    if (done()) return true;
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x00000010 it
    // gives 32.
    DWORD waited = timeGetTime() - start;
    if (waited >= ms) return false;
    // Sleeps until input arrives or the rest of the time is over, instead of spinning. `waited` is
    // below `ms` here, so the rest is at least 1 and cannot underflow.
    MsgWaitForMultipleObjects(0, NULL, FALSE, ms - waited, QS_ALLINPUT);
  }
}

// Shared by the registration and every CreateWindowExA call; the two must agree or no window is
// made.
const char class_name[] = "port check";

bool register_class(HINSTANCE instance) {
  WNDCLASSA window_class;
  ZeroMemory(&window_class, sizeof(window_class));
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
  // With a background brush in the class, DefWindowProcA erases the window itself on WM_ERASEBKGND
  // and says so. check_update_region relies on this when it expects fErase to be FALSE.
  window_class.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  window_class.lpszClassName = class_name;
  return RegisterClassA(&window_class) != 0;
}

// A window whose client area is client_width x client_height, as AdjustWindowRectEx sizes it.
HWND make_window(DWORD style, int client_width, int client_height, const char* title) {
  // AdjustWindowRectEx grows this rectangle outwards, so left and top become negative. With a
  // border of 8 pixels at each side, 0..320 becomes -8..328, and right - left gives the 336 pixels
  // the whole window needs.
  RECT frame = {0, 0, client_width, client_height};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  return CreateWindowExA(0, class_name, title, style, 40, 40, frame.right - frame.left,
                         frame.bottom - frame.top, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

// ---------------------------------------------------------------------------------------
// Files the program writes for itself

char folder[MAX_PATH];
// This and the three paths below are filled by set_up_files, which must run before any check that
// opens a file.
char bmp_path[MAX_PATH];
char gif_path[MAX_PATH];
// Nothing creates this file: it is the path for the checks of a missing picture.
char missing_path[MAX_PATH];
char ini_path[MAX_PATH];

bool write_file(const char* path, const void* bytes, DWORD size) {
  // CREATE_ALWAYS replaces the file an earlier run left in the same folder.
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes, size, &written, NULL);
  CloseHandle(file);
  // A short write counts as a failure too, so a full disk is reported in the set-up and not later
  // as a wrong picture.
  return ok && written == size;
}

// The 4 x 2 picture of the bitmap file: its top row, then its bottom row.
const COLORREF picture[2][4] = {
    {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
    {RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)},
};

void put_dword(BYTE* at, DWORD value) {
  // Least significant byte first, whatever the processor's own order: 78 is stored as 4E 00 00 00.
  for (int i = 0; i < 4; ++i) at[i] = (BYTE)(value >> (8 * i));
}

// A 24-bit bottom-up bitmap file of `picture`: file header, BITMAPINFOHEADER, 2 rows of 12 bytes.
bool write_bitmap_file(const char* path) {
  // File header, information header and pixels: 78 bytes in all.
  BYTE file[14 + 40 + 24];
  // The fields not set below must be 0; among them is the compression field, where 0 means plain
  // pixels.
  ZeroMemory(file, sizeof(file));
  file[0] = 'B';
  file[1] = 'M';
  put_dword(file + 2, sizeof(file));
  // Where the pixels start, counted from the beginning of the file: byte 54.
  put_dword(file + 10, 14 + 40);
  put_dword(file + 14, 40);
  put_dword(file + 18, 4);
  // A positive height says that the rows are stored bottom-up, which the row order below must
  // match.
  put_dword(file + 22, 2);
  file[26] = 1;   // planes
  file[28] = 24;  // bits per pixel
  put_dword(file + 34, 24);
  for (int row = 0; row < 2; ++row) {
    // Row 0 goes to byte 66 and row 1 to byte 54. A bitmap row is padded to a multiple of 4 bytes;
    // 4 pixels of 3 bytes are 12, so there is no padding to write.
    BYTE* line = file + 54 + 12 * (1 - row);  // bottom-up: the top row is stored last
    for (int x = 0; x < 4; ++x) {
      // The file stores blue, green, red, the reverse of the argument order of RGB().
      line[3 * x] = GetBValue(picture[row][x]);
      line[3 * x + 1] = GetGValue(picture[row][x]);
      line[3 * x + 2] = GetRValue(picture[row][x]);
    }
  }
  return write_file(path, file, sizeof(file));
}

// The smallest GIF: one white pixel.
const BYTE gif_file[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF,
                         0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};

// `out` must hold MAX_PATH characters. set_up_files stops the folder at MAX_PATH - 32, which
// leaves 32 characters for the slash, the name and the NUL; the longest name, "no such
// picture.bmp", needs 21 with them.
void join(char* out, const char* name) {
  lstrcpyA(out, folder);
  lstrcatA(out, "/");
  lstrcatA(out, name);
}

// The folder is the first word of the command line; then the files are named after it.
bool set_up_files(const char* command_line) {
  // Stops at the first space, so the folder's path must be given without spaces and without
  // quotes.
  int n = 0;
  while (command_line[n] && command_line[n] != ' ' && n < MAX_PATH - 32) folder[n] = command_line[n], ++n;
  folder[n] = 0;
  join(bmp_path, "picture.bmp");
  join(gif_path, "picture.gif");
  join(missing_path, "no such picture.bmp");
  join(ini_path, "game.ini");
  // An ini file left by an earlier run would answer the reads that
  // check_profile_reading_before_writing expects to fail. The result is ignored because the file
  // is usually not there.
  DeleteFileA(ini_path);
  const Row rows[] = {
      {"a folder was given", n > 0, 1},
      {"the bitmap file is written", write_bitmap_file(bmp_path), 1},
      {"the GIF file is written", write_file(gif_path, gif_file, sizeof(gif_file)), 1},
  };
  return expect("set-up", rows);
}

// ---------------------------------------------------------------------------------------
// Memory and strings

bool check_memory() {
  char block[16];
  FillMemory(block, sizeof(block), 'x');
  // Clears bytes 4 to 7 in a block full of 'x'. The rows look at bytes 3 and 8, the neighbours on
  // both sides, to see that nothing more was cleared.
  ZeroMemory(block + 4, 4);
  char copy[8];
  // 7 bytes are the six letters and the NUL; with 6 the copy would have no end.
  CopyMemory(copy, "abcdef", 7);
  char overlap[] = "abcdefgh";
  // Source and target share bytes 2 to 4. A correct move gives "ababcdeh"; a plain forward copy
  // would read bytes it had just written and give "abababah".
  MoveMemory(overlap + 2, overlap, 5);
  char target[16] = "";
  char cut[8];
  char joined[16] = "ab";
  // The rows that call lstrcpyA, lstrcpynA and lstrcatA fill the buffers that the same or the next
  // row compares. The last comparisons show word sorting: a hyphen hardly counts, so "co-op"
  // stands between "coop" and "cop", while a comparison of bytes would put it before both.
  const Row rows[] = {
      {"FillMemory fills its bytes", block[3] == 'x' && block[8] == 'x' && block[15] == 'x', 1},
      {"ZeroMemory clears exactly its bytes", block[4] == 0 && block[7] == 0, 1},
      {"MoveMemory copies overlapping bytes as if through a buffer", same_text(overlap, "ababcdeh"), 1},
      {"CopyMemory", same_text(copy, "abcdef"), 1},
      {"lstrlenA(\"hello\")", lstrlenA("hello"), 5},
      {"lstrlenA(NULL) is 0", lstrlenA(NULL), 0},
      {"lstrcpyA returns its destination", lstrcpyA(target, "copied") == target, 1},
      {"lstrcpyA copies", same_text(target, "copied"), 1},
      {"lstrcpynA copies length - 1 and ends the string",
       lstrcpynA(cut, "abcdef", 4) == cut && same_text(cut, "abc"), 1},
      {"lstrcatA appends", lstrcatA(joined, "cd") == joined && same_text(joined, "abcd"), 1},
      {"lstrcmpiA ignores case", lstrcmpiA("Hello", "hELLO"), 0},
      {"lstrcmpiA(\"apple\", \"Banana\") < 0", lstrcmpiA("apple", "Banana") < 0, 1},
      {"lstrcmpiA(\"b\", \"A\") > 0", lstrcmpiA("b", "A") > 0, 1},
      {"lstrcmpA sorts words, not bytes: \"a\" < \"B\"", lstrcmpA("a", "B") < 0, 1},
      {"lstrcmpA(\"same\", \"same\")", lstrcmpA("same", "same"), 0},
      {"lstrcmp keeps \"coop\" and \"co-op\" together: \"coop\" < \"co-op\"", lstrcmp("coop", "co-op") < 0, 1},
      {"... \"co-op\" < \"cop\"", lstrcmp("co-op", "cop") < 0, 1},
      {"lstrlen is lstrlenA", lstrlen("plain"), 5},
  };
  return expect("memory and strings", rows);
}

// Turns a variable argument list into the va_list that wvsprintfA takes, as a game's own print
// function would.
int format_list(char* out, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int n = wvsprintfA(out, format, arguments);
  va_end(arguments);
  return n;
}

bool check_wsprintf() {
  char a[64], b[64], c[64], d[64], e[64], f[64], g[64];
  // Building this table does the formatting, so it must stand before `texts`, which compares the
  // same buffers. The first length is 3 + 5 + 5 + 5 + 1 + 3 characters and 5 bars, 27. With h only
  // the low 16 bits count: 65537 prints as 1 and 65538 as 2.
  const Row lengths[] = {
      {"wsprintfA returns the characters stored",
       wsprintfA(a, "%d|%5d|%-5d|%05d|%i|%.3d", -42, 42, 42, 42, 7, 7), 27},
      {"wsprintfA of unsigned and hexadecimal numbers",
       wsprintfA(b, "%u %x %X %#x %#X %lX %lu", 3000000000u, 255, 255, 255, 255, (DWORD)0xABCDEF,
                 (DWORD)4000000000u), 44},
      {"wsprintfA of strings", wsprintfA(c, "%s|%.3s|%8s|%-8s|", "abc", "abcdef", "right", "left"), 26},
      {"wsprintfA of characters and %%", wsprintfA(d, "%c%c%%", 'o', 'k'), 3},
      {"wsprintfA with h takes a short", wsprintfA(e, "%hd %hu", 65537, 65535 + 3), 3},
      {"wsprintfA with l takes a LONG", wsprintfA(f, "%ld %li", (LONG)-5, (LONG)-6), 5},
      {"wvsprintfA takes a va_list", format_list(g, "%s=%d", "lives", 3), 7},
  };
  if (!expect("memory and strings", lengths)) return false;
  const TextRow texts[] = {
      {"wsprintfA %d %5d %-5d %05d %i %.3d", a, "-42|   42|42   |00042|7|007"},
      {"wsprintfA %u %x %X %#x %#X %lX %lu", b, "3000000000 ff FF 0xff 0XFF ABCDEF 4000000000"},
      {"wsprintfA %s %.3s %8s %-8s", c, "abc|abc|   right|left    |"},
      {"wsprintfA %c %%", d, "ok%"},
      {"wsprintfA %hd %hu", e, "1 2"},
      {"wsprintfA %ld %li", f, "-5 -6"},
      {"wvsprintfA", g, "lives=3"},
  };
  return expect("memory and strings", texts);
}

// The buffer of wsprintfA is at most 1024 bytes: longer output is cut to fit, NUL included.
bool check_wsprintf_bound() {
  // Longer than the 1024-byte limit by a wide margin, so the output has to be cut.
  static char long_text[2001];
  FillMemory(long_text, 2000, 'a');
  long_text[2000] = 0;
  static char out[1024 + 64];
  // The 64 bytes behind the first 1024 are a guard: any '#' that changes there shows a write past
  // the limit.
  FillMemory(out, sizeof(out), '#');
  // 1023 letters and the NUL fill the 1024 bytes exactly, and the returned count leaves out the
  // NUL.
  int n = wsprintfA(out, "%s", long_text);
  long untouched = 1;
  for (int i = 1024; i < (int)sizeof(out); ++i) untouched &= out[i] == '#';
  const Row rows[] = {
      {"wsprintfA writes nothing past 1024 bytes", untouched, 1},
      {"wsprintfA ends the cut output with a NUL inside the 1024 bytes", lstrlenA(out) < 1024, 1},
      {"wsprintfA returns the characters stored", n, lstrlenA(out)},
      {"wsprintfA stores as much as fits", n, 1023},
  };
  return expect("memory and strings", rows);
}

// ---------------------------------------------------------------------------------------
// Time

bool check_clock() {
  TIMECAPS caps;
  ZeroMemory(&caps, sizeof(caps));
  MMRESULT caps_result = timeGetDevCaps(&caps, sizeof(caps));
  long monotonic = 1;
  DWORD previous = timeGetTime();
  for (int i = 0; i < 10000; ++i) {
    DWORD now = timeGetTime();
    // A clock that goes back by 1 gives the unsigned difference 0xFFFFFFFF, which is over the
    // bound, while a wrap from 0xFFFFFFFF to 0 gives 1 and passes.
    monotonic &= now - previous < 0x80000000u;
    previous = now;
  }
  LARGE_INTEGER frequency, before, after;
  BOOL have_frequency = QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  DWORD start = timeGetTime();
  // The three clocks are read around one Sleep. The bounds leave room for their steps:
  // GetTickCount advances in steps of roughly 10 to 16 ms, so a sleep of 30 may count as little as
  // 15. The upper bound of 5000 only catches a wrong unit or a hang.
  DWORD tick_start = GetTickCount();
  Sleep(30);
  DWORD slept = timeGetTime() - start;
  DWORD ticks = GetTickCount() - tick_start;
  QueryPerformanceCounter(&after);
  // The frequency is tested before the division. If there is none, the 0 fails the row below
  // instead of stopping the program with a division by zero.
  LONGLONG counted_ms = have_frequency && frequency.QuadPart > 0
                           ? (after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart : 0;
  // The cast makes a small lag negative: 90 - 100 is 0xFFFFFFF6 unsigned and -10 as an int, so the
  // two clocks may differ in either direction.
  int tick_and_time = (int)(GetTickCount() - timeGetTime());
  Sleep(0);
  // timeBeginPeriod and timeEndPeriod must be called as a pair with the same period, and the rows
  // keep that order. The refused timeBeginPeriod(0) between them needs no end.
  const Row rows[] = {
      {"timeGetDevCaps answers TIMERR_NOERROR", (long)caps_result, TIMERR_NOERROR},
      {"timeGetDevCaps: 1 <= wPeriodMin <= wPeriodMax", caps.wPeriodMin >= 1 && caps.wPeriodMin <= caps.wPeriodMax, 1},
      {"timeGetDevCaps(NULL) is TIMERR_NOCANDO", (long)timeGetDevCaps(NULL, sizeof(caps)), TIMERR_NOCANDO},
      {"timeGetDevCaps with a wrong size is TIMERR_NOCANDO", (long)timeGetDevCaps(&caps, 3), TIMERR_NOCANDO},
      {"timeBeginPeriod(wPeriodMin)", (long)timeBeginPeriod(caps.wPeriodMin), TIMERR_NOERROR},
      {"timeBeginPeriod(0) is out of range", (long)timeBeginPeriod(0), TIMERR_NOCANDO},
      {"timeEndPeriod(wPeriodMin) matches its begin", (long)timeEndPeriod(caps.wPeriodMin), TIMERR_NOERROR},
      {"timeGetTime never goes back", monotonic, 1},
      {"QueryPerformanceFrequency succeeds with a frequency", have_frequency && frequency.QuadPart > 0, 1},
      {"Sleep(30) sleeps 30 ms or a little less by timeGetTime", slept >= 25 && slept < 5000, 1},
      {"Sleep(30) by GetTickCount", ticks >= 15 && ticks < 5000, 1},
      {"Sleep(30) by QueryPerformanceCounter", counted_ms >= 25 && counted_ms < 5000, 1},
      {"GetTickCount and timeGetTime count the same milliseconds", tick_and_time > -100 && tick_and_time < 100, 1},
  };
  return expect("time", rows);
}

// Starts as a value that is not NULL, because NULL is what a thread timer is expected to hand
// over: a procedure that was never called must not look like one that was called with no window.
HWND timer_proc_window = (HWND)1;
UINT_PTR timer_proc_id = 0;
DWORD timer_proc_time = 0;
// Set to 0 before each timer, then watched by pump_until.
int timer_proc_calls = 0;

VOID CALLBACK on_timer(HWND window, UINT message, UINT_PTR id, DWORD time) {
  // A call with another message leaves timer_proc_calls at 0, so the check that waits for it
  // fails.
  if (message != WM_TIMER) return;
  timer_proc_window = window;
  timer_proc_id = id;
  timer_proc_time = time;
  ++timer_proc_calls;
}

// Takes every waiting message off the queue and dispatches it, so that a timer starts alone.
void drain() {
  // The loop ends because procedure() validates what it paints; a WM_PAINT left invalid would be
  // handed out again without end.
  MSG message;
  while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

bool check_window_timer(HWND window) {
  drain();
  DWORD start = timeGetTime();
  // If the second SetTimer did not replace this one, the wait below would last a minute and the
  // row with the limit of 30000 ms would fail.
  SetTimer(window, 7, 60000, NULL);
  UINT_PTR set = SetTimer(window, 7, 40, NULL);  // replaces the minute-long timer of the same id
  MSG message;
  ZeroMemory(&message, sizeof(message));
  BOOL got = FALSE;
  // GetMessageA waits for the timer: nothing else is waiting.
  while ((got = GetMessageA(&message, NULL, 0, 0)) > 0 && message.message != WM_TIMER) DispatchMessageA(&message);
  // Taken as soon as the message is in hand. The WM_TIMER itself is not dispatched: the rows read
  // it from `message`.
  DWORD elapsed = timeGetTime() - start;
  // Window timers 7 to 10 each belong to one step. The two KillTimer rows are in order: the first
  // stops the timer, so the second must find none.
  const Row rows[] = {
      {"SetTimer with a window returns nonzero", set != 0, 1},
      {"GetMessageA gives the WM_TIMER", got > 0 && message.message == WM_TIMER, 1},
      {"WM_TIMER names the window", message.hwnd == window, 1},
      {"WM_TIMER's wParam is the timer's id", (long)message.wParam, 7},
      {"WM_TIMER's lParam is the NULL TIMERPROC", message.lParam == 0, 1},
      {"WM_TIMER comes after its period", elapsed >= 35, 1},
      {"a timer set again with its id takes the new period", elapsed < 30000, 1},
      {"KillTimer stops it", KillTimer(window, 7) != 0, 1},
      {"KillTimer of a stopped timer fails", KillTimer(window, 7), 0},
  };
  return expect("time", rows);
}

bool check_timer_procedures(HWND window) {
  drain();
  timer_proc_calls = 0;
  UINT_PTR set = SetTimer(window, 8, 20, on_timer);
  // on_timer is called by DispatchMessageA, not by the system behind the program's back, so the
  // wait has to pump messages. If it is not called within 3 seconds, the row fails.
  bool called = pump_until([] { return timer_proc_calls > 0; }, 3000);
  KillTimer(window, 8);
  long time_is_tick_count = (long)(GetTickCount() - timer_proc_time) < 1000;
  // Copied now because the thread timer below writes to the same globals.
  HWND procedure_window = timer_proc_window;
  UINT_PTR procedure_id = timer_proc_id;

  timer_proc_calls = 0;
  // Without a window the id passed in is ignored and the system picks one. The returned id is the
  // only handle to the timer, so it is kept for KillTimer.
  UINT_PTR thread_timer = SetTimer(NULL, 0, 20, on_timer);
  bool thread_called = pump_until([] { return timer_proc_calls > 0; }, 3000);
  const Row rows[] = {
      {"SetTimer with a TIMERPROC returns nonzero", set != 0, 1},
      {"DispatchMessageA calls the TIMERPROC", called, 1},
      {"the TIMERPROC gets the window", procedure_window == window, 1},
      {"the TIMERPROC gets the timer's id", (long)procedure_id, 8},
      {"the TIMERPROC's time is GetTickCount's", time_is_tick_count, 1},
      {"SetTimer(NULL, 0, ...) returns a new id", thread_timer != 0, 1},
      {"a thread timer's TIMERPROC is called", thread_called, 1},
      {"a thread timer's TIMERPROC gets no window", timer_proc_window == NULL, 1},
      {"a thread timer's TIMERPROC gets the id SetTimer returned", timer_proc_id == thread_timer, 1},
      {"KillTimer(NULL, id) stops a thread timer", KillTimer(NULL, thread_timer) != 0, 1},
  };
  return expect("time", rows);
}

// Periods below USER_TIMER_MINIMUM are USER_TIMER_MINIMUM (10 ms); WaitMessage wakes for a timer.
bool check_timer_limits(HWND window) {
  drain();
  int mark = seen_count;
  // There is no TIMERPROC here, so each WM_TIMER reaches procedure() and is counted in the log.
  SetTimer(window, 9, 1, NULL);
  // The condition never holds, so this simply dispatches for the full 200 ms. At one message per
  // 10 ms that is at most 20, and the row allows one more for the edges.
  pump_until([] { return false; }, 200);
  KillTimer(window, 9);
  long timers = count_seen(window, WM_TIMER, mark);

  // WaitMessage must find an empty queue. Anything else that arrives would wake it early and make
  // the measured wait too short.
  drain();
  SetTimer(window, 10, 30, NULL);
  DWORD wait_start = timeGetTime();
  BOOL waited = WaitMessage();
  DWORD wait_time = timeGetTime() - wait_start;
  MSG message;
  // The filter takes only this window's WM_TIMER, so what is read is the timer or nothing; `got`
  // guards the use of `message` in the rows.
  BOOL got = PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE);
  KillTimer(window, 10);
  const Row rows[] = {
      {"a 1 ms timer fires no more often than every 10 ms", timers <= 200 / 10 + 1, 1},
      {"a 1 ms timer fires", timers > 0, 1},
      {"WaitMessage returns", waited != 0, 1},
      {"WaitMessage waits for the timer", wait_time >= 25, 1},
      {"the timer's message is there after WaitMessage", got && message.wParam == 10, 1},
  };
  return expect("time", rows);
}

// ---------------------------------------------------------------------------------------
// Activation: the first window shown, a second window, a window shown without activation

bool in_order(int a, int b, int c) { return a >= 0 && a < b && b < c; }

// `show` is WinMain's nCmdShow, so the way the program is started matters: the rows expect a start
// that shows and activates the window, not a minimised one.
bool check_first_activation(HWND window, int show) {
  int mark = seen_count;
  // These messages are sent, not posted, so the log is complete when ShowWindow returns and no
  // message loop is needed.
  BOOL was_visible = ShowWindow(window, show);
  int app = find_seen(window, WM_ACTIVATEAPP, mark);
  int activate = find_seen(window, WM_ACTIVATE, mark);
  int focus = find_seen(window, WM_SETFOCUS, mark);
  // in_order also catches missing messages: if the last index is -1, as in (3, 5, -1), then 5 < -1
  // is false. The `>= 0` tests in the rows keep -1 from being used as an index.
  const Row rows[] = {
      {"ShowWindow of a hidden window returns 0", was_visible, 0},
      {"the window is visible", IsWindowVisible(window) != 0, 1},
      {"ShowWindow sends WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS in this order", in_order(app, activate, focus), 1},
      {"WM_ACTIVATEAPP says active", app >= 0 && seen[app].wparam == TRUE, 1},
      {"WM_ACTIVATE says WA_ACTIVE, not minimised",
       activate >= 0 && LOWORD(seen[activate].wparam) == WA_ACTIVE && HIWORD(seen[activate].wparam) == 0, 1},
      {"one WM_ACTIVATEAPP", count_seen(window, WM_ACTIVATEAPP, mark), 1},
      {"one WM_ACTIVATE", count_seen(window, WM_ACTIVATE, mark), 1},
      {"GetActiveWindow", GetActiveWindow() == window, 1},
      {"GetFocus", GetFocus() == window, 1},
      {"GetForegroundWindow", GetForegroundWindow() == window, 1},
  };
  return expect("activation", rows);
}

// Must follow check_first_activation, because it needs the main window to be the active one. It
// ends with the main window active again, which the later checks start from.
bool check_second_activation(HWND main_window) {
  HWND second = CreateWindowExA(0, class_name, "second", WS_POPUP, 0, 0, 64, 48, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
  // Taken after the creation, so that only the messages of the change of activation are searched.
  int mark = seen_count;
  ShowWindow(second, SW_SHOW);
  int deactivate = find_seen(main_window, WM_ACTIVATE, mark);
  int activate = find_seen(second, WM_ACTIVATE, mark);
  int kill = find_seen(main_window, WM_KILLFOCUS, mark);
  int focus = find_seen(second, WM_SETFOCUS, mark);
  // Activation messages name the other window in lParam, focus messages in wParam. Each pair is
  // checked from both sides: the loser names the winner and the winner names the loser.
  const Row rows[] = {
      {"the window losing activation gets WA_INACTIVE",
       deactivate >= 0 && LOWORD(seen[deactivate].wparam) == WA_INACTIVE, 1},
      {"WA_INACTIVE names the window being activated", deactivate >= 0 && (HWND)seen[deactivate].lparam == second, 1},
      {"the new window gets WA_ACTIVE", activate >= 0 && LOWORD(seen[activate].wparam) == WA_ACTIVE, 1},
      {"WA_ACTIVE names the window deactivated", activate >= 0 && (HWND)seen[activate].lparam == main_window, 1},
      {"no WM_ACTIVATEAPP between windows of one program",
       count_seen(main_window, WM_ACTIVATEAPP, mark) + count_seen(second, WM_ACTIVATEAPP, mark), 0},
      {"WM_KILLFOCUS names the window taking the focus", kill >= 0 && (HWND)seen[kill].wparam == second, 1},
      {"WM_SETFOCUS names the window that lost it", focus >= 0 && (HWND)seen[focus].wparam == main_window, 1},
      {"GetActiveWindow is the new window", GetActiveWindow() == second, 1},
  };
  if (!expect("activation", rows)) return false;

  HWND third = CreateWindowExA(0, class_name, "third", WS_POPUP, 0, 0, 32, 32, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
  // The mark is moved on, so the activation of the second window is not counted here.
  mark = seen_count;
  ShowWindow(third, SW_SHOWNA);
  // The last two rows destroy the third window and then ask for it, so the rows that need it alive
  // come first.
  const Row quiet[] = {
      {"SW_SHOWNA shows the window", IsWindowVisible(third) != 0, 1},
      {"SW_SHOWNA does not activate it", count_seen(third, WM_ACTIVATE, mark), 0},
      {"the active window stays", GetActiveWindow() == second, 1},
      {"DestroyWindow", DestroyWindow(third) != 0, 1},
      {"a destroyed window is no window", IsWindow(third), 0},
  };
  if (!expect("activation", quiet)) return false;

  // SC_KEYMENU for a window without a menu, then SC_CLOSE, both through DefWindowProcA.
  mark = seen_count;
  LRESULT key_menu = SendMessageA(second, WM_SYSCOMMAND, SC_KEYMENU, 0);
  // Has to be worked out before SC_CLOSE, which destroys the window and logs the WM_CLOSE that
  // must not be there yet.
  long after_key_menu = IsWindow(second) && count_seen(second, WM_CLOSE, mark) == 0;
  // The whole chain runs inside this call: DefWindowProcA turns SC_CLOSE into WM_CLOSE, answers
  // that by destroying the window, and WM_DESTROY arrives last.
  LRESULT close = SendMessageA(second, WM_SYSCOMMAND, SC_CLOSE, 0);
  const Row closing[] = {
      {"WM_SYSCOMMAND SC_KEYMENU through DefWindowProcA returns 0", (long)key_menu, 0},
      {"SC_KEYMENU leaves the window as it was", after_key_menu, 1},
      {"WM_SYSCOMMAND SC_CLOSE through DefWindowProcA returns 0", (long)close, 0},
      {"SC_CLOSE becomes WM_CLOSE", count_seen(second, WM_CLOSE, mark), 1},
      {"WM_CLOSE through DefWindowProcA destroys the window", count_seen(second, WM_DESTROY, mark), 1},
      {"the closed window is gone", IsWindow(second), 0},
      {"the main window is active again", GetActiveWindow() == main_window, 1},
  };
  return expect("activation", closing);
}

// ---------------------------------------------------------------------------------------
// Process and window

bool ends_with(const char* text, const char* end) {
  int a = lstrlenA(text), b = lstrlenA(end);
  // The length test comes first and guards the pointer: with a shorter `text`, text + a - b would
  // point before its start. With lengths 10 and 3 the comparison starts at character 7.
  return a >= b && same_text(text + a - b, end);
}

bool check_process(HINSTANCE instance, HINSTANCE previous, const char* command_line) {
  // Cleared first, so an error read afterwards can only come from the call under test. The other
  // checks of an error code do the same.
  SetLastError(0);
  HMODULE none = GetModuleHandleA("no such module.dll");
  // Read at once, before another call can replace it.
  DWORD none_error = GetLastError();
  const char* whole = GetCommandLineA();
  // The space in front of the quoted argument shows that something precedes it, and that the
  // quotes are passed on as typed. The last row asks for at least a name and a space more than
  // lpCmdLine has.
  const Row rows[] = {
      {"GetModuleHandleA(NULL) is WinMain's hInstance", GetModuleHandleA(NULL) == instance, 1},
      {"hPrevInstance is NULL", previous == NULL, 1},
      {"GetModuleHandleA of a module not loaded is NULL", none == NULL, 1},
      {"... with ERROR_MOD_NOT_FOUND", (long)none_error, ERROR_MOD_NOT_FOUND},
      {"lpCmdLine ends with the quoted argument", ends_with(command_line, " \"two words\""), 1},
      {"GetCommandLineA ends with lpCmdLine", whole && ends_with(whole, command_line), 1},
      {"GetCommandLineA starts with the program's name",
       whole && lstrlenA(whole) > lstrlenA(command_line) + 1 && whole[0] != ' ', 1},
  };
  return expect("process and window", rows);
}

// CreateWindowExA sends WM_CREATE before it returns, then WM_SIZE with the client area's size
// and WM_MOVE with its position, which windowed programs keep their blit target from.
bool check_creation(HWND window) {
  // Searches from 0 because the main window is the first one made and its creation opens the log.
  int size = find_seen(window, WM_SIZE, 0);
  int move = find_seen(window, WM_MOVE, 0);
  POINT origin = {0, 0};
  // The client area's corner, not the window's: WM_MOVE reports the position inside the frame,
  // which differs from the 40, 40 given to CreateWindowExA.
  ClientToScreen(window, &origin);
  // A message that did not come is shown as -1, without reading seen[-1]. The size is packed with
  // the width in the low word: 320 and 240 give 0x00F00140. It must match what run() gives
  // make_window.
  const Row rows[] = {
      {"CreateWindowExA sends WM_CREATE", count_seen(window, WM_CREATE, 0), 1},
      {"... then WM_SIZE", size > find_seen(window, WM_CREATE, 0), 1},
      {"WM_SIZE is SIZE_RESTORED", size >= 0 ? (long)seen[size].wparam : -1, SIZE_RESTORED},
      {"WM_SIZE carries the client area's size", size >= 0 ? (long)seen[size].lparam : -1, (long)MAKELPARAM(320, 240)},
      {"... and WM_MOVE", move > find_seen(window, WM_CREATE, 0), 1},
      {"WM_MOVE carries the client area's screen position", move >= 0 ? (long)seen[move].lparam : -1,
       (long)MAKELPARAM(origin.x, origin.y)},
      {"a window made without WS_VISIBLE is hidden", IsWindowVisible(window), 0},
  };
  return expect("process and window", rows);
}

bool check_window_text(HWND window) {
  int mark = seen_count;
  BOOL set = SetWindowTextA(window, "Port check: level 1");
  char text[64] = "";
  // Room for four letters and the NUL. The question marks show whether the call has written there
  // at all.
  char small[5] = "????";
  int length = GetWindowTextLengthA(window);
  int copied = GetWindowTextA(window, text, sizeof(text));
  int cut = GetWindowTextA(window, small, sizeof(small));
  // The counts cover exactly the calls above: one length query and two GetWindowTextA calls.
  // Another call on this window before the table would change them.
  const Row rows[] = {
      {"SetWindowTextA succeeds", set != 0, 1},
      {"SetWindowTextA sends WM_SETTEXT", count_seen(window, WM_SETTEXT, mark), 1},
      {"GetWindowTextLengthA", length, 19},
      {"GetWindowTextLengthA sends WM_GETTEXTLENGTH", count_seen(window, WM_GETTEXTLENGTH, mark), 1},
      {"GetWindowTextA returns the length copied", copied, 19},
      {"GetWindowTextA sends WM_GETTEXT", count_seen(window, WM_GETTEXT, mark), 2},
      {"GetWindowTextA into a short buffer copies what fits, NUL included", cut, 4},
  };
  if (!expect("process and window", rows)) return false;
  const TextRow texts[] = {
      {"GetWindowTextA", text, "Port check: level 1"},
      {"GetWindowTextA into a short buffer", small, "Port"},
  };
  return expect("process and window", texts);
}

bool check_capture_and_cursor(HWND window) {
  int mark = seen_count;
  HWND before = GetCapture();
  HWND previous = SetCapture(window);
  HWND during = GetCapture();
  BOOL released = ReleaseCapture();
  int changed = find_seen(window, WM_CAPTURECHANGED, mark);
  // SM_CXSCREEN and SM_CYSCREEN measure the primary screen, so the last row below takes a desktop
  // of one screen for granted.
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Right and bottom are outside the area, so the cursor may be at x 10 to 109 and y 20 to 219.
  RECT confine = {10, 20, 110, 220};
  BOOL clipped = ClipCursor(&confine);
  RECT read = {};
  BOOL read_ok = GetClipCursor(&read);
  POINT cursor = {};
  GetCursorPos(&cursor);
  // The clip rectangle belongs to the whole desktop, not to this window; left in place it would
  // hold the user's cursor for the rest of the run.
  BOOL freed = ClipCursor(NULL);
  RECT free_read = {};
  GetClipCursor(&free_read);
  const Row rows[] = {
      {"no capture at first", before == NULL, 1},
      {"SetCapture returns the previous capture, none", previous == NULL, 1},
      {"GetCapture is the window", during == window, 1},
      {"ReleaseCapture succeeds", released != 0, 1},
      {"no capture after ReleaseCapture", GetCapture() == NULL, 1},
      {"the window losing the capture gets WM_CAPTURECHANGED", changed >= 0, 1},
      {"WM_CAPTURECHANGED names no new capture", changed >= 0 && seen[changed].lparam == 0, 1},
      {"ClipCursor succeeds", clipped != 0, 1},
      {"GetClipCursor succeeds", read_ok != 0, 1},
      {"GetClipCursor reads the rectangle", same_rect(read, confine), 1},
      {"the cursor is inside the rectangle",
       cursor.x >= 10 && cursor.x < 110 && cursor.y >= 20 && cursor.y < 220, 1},
      {"ClipCursor(NULL) frees the cursor", freed != 0, 1},
      {"a free cursor's clip rectangle is the screen", same_rect(free_read, screen), 1},
  };
  return expect("process and window", rows);
}

bool check_keyboard_and_debug_output() {
  BYTE keys[256];
  // 0xEE has the bit 0x80 set, so a call that succeeds without filling the array would look like
  // every key held down and fail.
  FillMemory(keys, sizeof(keys), 0xEE);
  BOOL got = GetKeyboardState(keys);
  long none_down = 1, agrees = 1;
  for (int key = 1; key < 256; ++key) {
    none_down &= (keys[key] & 0x80) == 0;
    // The two calls put "down" in different places: bit 0x80 of a byte here, bit 0x8000 of a SHORT
    // in GetKeyState. Nobody may touch the keyboard while this runs.
    agrees &= ((keys[key] & 0x80) != 0) == ((GetKeyState(key) & 0x8000) != 0);
  }
  OutputDebugStringA("port check: a line for the debugger\n");
  const Row rows[] = {
      {"GetKeyboardState succeeds", got != 0, 1},
      {"no key is down", none_down, 1},
      {"GetKeyboardState agrees with GetKeyState", agrees, 1},
  };
  return expect("process and window", rows);
}

bool check_system_commands(HWND window) {
  int mark = seen_count;
  // Sent, so the answer of DefWindowProcA comes back directly. A window that wanted to block the
  // screen saver would have to handle the message itself; this one passes it on.
  LRESULT saver = SendMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  const Row rows[] = {
      {"WM_SYSCOMMAND SC_SCREENSAVE reaches the window", count_seen(window, WM_SYSCOMMAND, mark), 1},
      {"SC_SCREENSAVE through DefWindowProcA returns 0", (long)saver, 0},
      {"the window is still there", IsWindow(window) != 0, 1},
  };
  return expect("process and window", rows);
}

// ---------------------------------------------------------------------------------------
// Ini files

bool check_profile_reading_before_writing() {
  char value[64];
  // This check must run before check_profile_files, which creates the file.
  SetLastError(0);
  DWORD n = GetPrivateProfileStringA("video", "mode", "640x480", value, sizeof(value), ini_path);
  DWORD error = GetLastError();
  const Row rows[] = {
      {"a file that is not there gives the default", (long)n, 7},
      {"... with ERROR_FILE_NOT_FOUND", (long)error, ERROR_FILE_NOT_FOUND},
      {"GetPrivateProfileIntA of a file that is not there", (long)GetPrivateProfileIntA("video", "depth", 8, ini_path), 8},
  };
  if (!expect("ini files", rows)) return false;
  const TextRow texts[] = {{"the default", value, "640x480"}};
  return expect("ini files", texts);
}

// A list of names ended by NULs and one more NUL, shown with '|' for each NUL.
char rendered_lists[3][64];

// The NULs inside a list would end a string comparison after the first name, so they are made
// visible: "Mode", "Depth" and the closing NUL become "Mode|Depth||". `slot` picks a buffer,
// because one table holds three rendered lists at the same time.
const char* render_list(int slot, const char* list, int size) {
  char* out = rendered_lists[slot];
  int i = 0;
  // Stops at 63 to leave room for the NUL. `size` should cover the list and its closing NUL, one
  // more than the length the API returns.
  for (; i < size && i < 63; ++i) out[i] = list[i] ? list[i] : '|';
  out[i] = 0;
  return out;
}

bool check_profile_files() {
  // The last row names the section in lower case. It has to change the existing key and not add a
  // second section, which the lists of names read below would show.
  const Row writes[] = {
      {"WritePrivateProfileStringA makes the file", WritePrivateProfileStringA("Video", "Mode", "800x600", ini_path) != 0, 1},
      {"... a second key", WritePrivateProfileStringA("Video", "Depth", "16", ini_path) != 0, 1},
      {"... a second section", WritePrivateProfileStringA("Sound", "Volume", "7", ini_path) != 0, 1},
      {"... a quoted value", WritePrivateProfileStringA("Sound", "Track", "\"intro\"", ini_path) != 0, 1},
      {"... a changed value", WritePrivateProfileStringA("video", "Depth", "32", ini_path) != 0, 1},
  };
  if (!expect("ini files", writes)) return false;

  // `cut` and `short_list` are deliberately too small, and `empty` starts as "x" so that a call
  // that writes nothing is noticed.
  char mode[64], cut[4], quoted[64], trimmed[64], empty[8] = "x", keys[64], sections[64], short_list[8];
  // A list's length counts each name with its NUL but not the closing one: "Mode" and "Depth" give
  // 5 + 6 = 11, "Video" and "Sound" 12. In 8 bytes a list needs two NULs at the end, so 6
  // characters remain: "Mode", NUL and "D".
  const Row reads[] = {
      {"names without regard to case", (long)GetPrivateProfileStringA("VIDEO", "mode", "", mode, 64, ini_path), 7},
      {"a value that does not fit is cut: nSize - 1", (long)GetPrivateProfileStringA("video", "mode", "", cut, 4, ini_path), 3},
      {"quotes around a value are dropped", (long)GetPrivateProfileStringA("sound", "track", "", quoted, 64, ini_path), 5},
      {"a default's trailing blanks are dropped",
       (long)GetPrivateProfileStringA("video", "missing", "abc   ", trimmed, 64, ini_path), 3},
      {"a NULL default is empty", (long)GetPrivateProfileStringA("video", "missing", NULL, empty, 8, ini_path), 0},
      {"a NULL key lists the keys", (long)GetPrivateProfileStringA("video", NULL, "", keys, 64, ini_path), 11},
      {"a NULL section lists the sections", (long)GetPrivateProfileStringA(NULL, NULL, "", sections, 64, ini_path), 12},
      {"a list that does not fit: nSize - 2",
       (long)GetPrivateProfileStringA("video", NULL, "", short_list, 8, ini_path), 6},
      {"GetPrivateProfileIntA", (long)GetPrivateProfileIntA("Video", "Depth", 8, ini_path), 32},
      {"GetPrivateProfileIntA of another section", (long)GetPrivateProfileIntA("sound", "volume", 0, ini_path), 7},
      {"GetPrivateProfileIntA of a missing key", (long)GetPrivateProfileIntA("video", "rate", 60, ini_path), 60},
  };
  if (!expect("ini files", reads)) return false;
  const TextRow texts[] = {
      {"the value", mode, "800x600"},
      {"the cut value", cut, "800"},
      {"the unquoted value", quoted, "intro"},
      {"the trimmed default", trimmed, "abc"},
      {"the empty default", empty, ""},
      {"the key list", render_list(0, keys, 12), "Mode|Depth||"},
      {"the section list", render_list(1, sections, 13), "Video|Sound||"},
      {"the cut list ends with two NULs", render_list(2, short_list, 8), "Mode|D||"},
  };
  if (!expect("ini files", texts)) return false;

  // Each deletion is followed by the reads that show its effect, so the order matters. At the end
  // only "Video" is left, 5 letters and a NUL, which makes 6.
  const Row deletes[] = {
      {"a NULL value deletes the key", WritePrivateProfileStringA("video", "depth", NULL, ini_path) != 0, 1},
      {"the deleted key gives the default", (long)GetPrivateProfileIntA("video", "depth", 8, ini_path), 8},
      {"the other key stays", (long)GetPrivateProfileStringA("video", "mode", "", mode, 64, ini_path), 7},
      {"a NULL key deletes the section", WritePrivateProfileStringA("sound", NULL, NULL, ini_path) != 0, 1},
      {"the deleted section's keys give the default", (long)GetPrivateProfileIntA("sound", "volume", 3, ini_path), 3},
      {"the deleted section is not listed", (long)GetPrivateProfileStringA(NULL, NULL, "", sections, 64, ini_path), 6},
  };
  return expect("ini files", deletes);
}

// ---------------------------------------------------------------------------------------
// Painting

bool check_update_region(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  RECT want_client = {0, 0, 320, 240};
  // Does whatever painting showing the window has left over; only then is the next UpdateWindow
  // sure to have nothing to do.
  UpdateWindow(window);
  int before = paints;
  UpdateWindow(window);
  long nothing_to_paint = paints - before;

  InvalidateRect(window, NULL, TRUE);
  RECT update = {};
  // The FALSE asks for the rectangle only; with TRUE this call would erase the background itself,
  // and the later count of WM_ERASEBKGND would be off.
  BOOL pending = GetUpdateRect(window, &update, FALSE);
  int mark = seen_count;
  before = paints;
  // Calls the window procedure directly, past the queue, so `paints`, `last_paint` and the log can
  // be read on the next line.
  UpdateWindow(window);
  const Row rows[] = {
      {"the client area is the size AdjustWindowRectEx was given", same_rect(client, want_client), 1},
      {"UpdateWindow with nothing to paint sends nothing", nothing_to_paint, 0},
      {"InvalidateRect(NULL) leaves something to paint", pending != 0, 1},
      {"InvalidateRect(NULL) is the whole client area", same_rect(update, client), 1},
      {"UpdateWindow sends WM_PAINT before it returns", paints - before, 1},
      {"BeginPaint's rcPaint is the whole client area", same_rect(last_paint, client), 1},
      {"BeginPaint erases first (WM_ERASEBKGND)", count_seen(window, WM_ERASEBKGND, mark), 1},
      {"DefWindowProcA erased, so fErase is FALSE", last_erase_flag, FALSE},
      {"EndPaint leaves nothing to paint", GetUpdateRect(window, NULL, FALSE), 0},
  };
  return expect("painting", rows);
}

bool check_validation_and_queue(HWND window) {
  RECT part = {10, 20, 30, 40};
  InvalidateRect(window, &part, FALSE);
  RECT update = {};
  GetUpdateRect(window, &update, FALSE);
  // Withdraws the pending rectangle without painting it, which is why the UpdateWindow below must
  // send nothing.
  ValidateRect(window, NULL);
  BOOL after_validate = GetUpdateRect(window, NULL, FALSE);
  int before = paints;
  UpdateWindow(window);
  long validated_paints = paints - before;

  int mark = seen_count;
  InvalidateRect(window, &part, FALSE);
  UpdateWindow(window);
  long erased = count_seen(window, WM_ERASEBKGND, mark);

  // Empties the queue, so that the next two messages read are the ones caused here.
  drain();
  InvalidateRect(window, &part, FALSE);
  // Posted after the rectangle became invalid and still read first: WM_PAINT is only handed out
  // when no other message is waiting.
  PostMessageA(window, WM_USER + 1, 0, 0);
  MSG first, second;
  ZeroMemory(&first, sizeof(first));
  ZeroMemory(&second, sizeof(second));
  PeekMessageA(&first, window, 0, 0, PM_REMOVE);
  PeekMessageA(&second, window, 0, 0, PM_REMOVE);
  before = paints;
  // PM_REMOVE does not take a WM_PAINT away for good; the update region ends with the BeginPaint
  // that this dispatch leads to. The posted message is left undispatched, as nothing handles it.
  DispatchMessageA(&second);
  const Row rows[] = {
      {"GetUpdateRect reads the invalidated rectangle", same_rect(update, part), 1},
      {"ValidateRect(NULL) validates everything", after_validate, 0},
      {"UpdateWindow after ValidateRect sends nothing", validated_paints, 0},
      {"InvalidateRect with bErase FALSE: no WM_ERASEBKGND", erased, 0},
      {"a posted message comes before WM_PAINT", (long)first.message, WM_USER + 1},
      {"then WM_PAINT", (long)second.message, WM_PAINT},
      {"dispatching WM_PAINT paints", paints - before, 1},
      {"rcPaint is the invalidated rectangle", same_rect(last_paint, part), 1},
  };
  return expect("painting", rows);
}

bool check_redraw(HWND window) {
  RECT client, part = {5, 6, 15, 16}, update = {};
  GetClientRect(window, &client);
  int before = paints;
  BOOL redrawn = RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  long painted = paints - before;
  // Copied at once, because any later paint overwrites last_paint.
  RECT painted_rect = last_paint;
  // Without RDW_UPDATENOW the rectangle is only marked, so GetUpdateRect can still read it.
  RedrawWindow(window, &part, NULL, RDW_INVALIDATE);
  GetUpdateRect(window, &update, FALSE);
  // Leaves nothing to paint, so no late WM_PAINT disturbs the drawing checks that follow.
  RedrawWindow(window, NULL, NULL, RDW_VALIDATE);
  const Row rows[] = {
      {"RedrawWindow succeeds", redrawn != 0, 1},
      {"RDW_INVALIDATE | RDW_UPDATENOW paints at once", painted, 1},
      {"... the whole client area", same_rect(painted_rect, client), 1},
      {"RDW_INVALIDATE of a rectangle", same_rect(update, part), 1},
      {"RDW_VALIDATE", GetUpdateRect(window, NULL, FALSE), 0},
  };
  return expect("painting", rows);
}

bool check_stock_objects() {
  LOGBRUSH white = {}, hollow = {};
  LOGPEN black = {};
  // GetObjectA answers with the number of bytes it stored, so the size also tells what kind of
  // record came back.
  int white_size = GetObjectA(GetStockObject(WHITE_BRUSH), sizeof(white), &white);
  GetObjectA(GetStockObject(NULL_BRUSH), sizeof(hollow), &hollow);
  int pen_size = GetObjectA(GetStockObject(BLACK_PEN), sizeof(black), &black);
  // The one object here that the program owns: the last row deletes it, after the rows that
  // examine it. Stock objects are not deleted.
  HPEN made = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  LOGPEN made_pen = {};
  GetObjectA(made, sizeof(made_pen), &made_pen);
  const Row rows[] = {
      {"WHITE_BRUSH is a brush", (long)GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH},
      {"BLACK_PEN is a pen", (long)GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN},
      {"NULL_PEN is a pen", (long)GetObjectType(GetStockObject(NULL_PEN)), OBJ_PEN},
      {"SYSTEM_FONT is a font", (long)GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT},
      {"ANSI_VAR_FONT is a font", (long)GetObjectType(GetStockObject(ANSI_VAR_FONT)), OBJ_FONT},
      {"DEFAULT_GUI_FONT is a font", (long)GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), OBJ_FONT},
      {"GRAY_BRUSH is a brush", (long)GetObjectType(GetStockObject(GRAY_BRUSH)), OBJ_BRUSH},
      {"DC_BRUSH is a brush", (long)GetObjectType(GetStockObject(DC_BRUSH)), OBJ_BRUSH},
      {"DC_PEN is a pen", (long)GetObjectType(GetStockObject(DC_PEN)), OBJ_PEN},
      {"GetObjectA of a brush gives a LOGBRUSH", white_size, (long)sizeof(LOGBRUSH)},
      {"WHITE_BRUSH is solid white", white.lbStyle == BS_SOLID && white.lbColor == RGB(255, 255, 255), 1},
      {"NULL_BRUSH is hollow", (long)hollow.lbStyle, BS_NULL},
      {"GetObjectA of a pen gives a LOGPEN", pen_size, (long)sizeof(LOGPEN)},
      {"BLACK_PEN is solid black", black.lopnStyle == PS_SOLID && black.lopnColor == RGB(0, 0, 0), 1},
      {"CreatePen makes a pen", made != NULL && GetObjectType(made) == OBJ_PEN, 1},
      {"CreatePen's LOGPEN", made_pen.lopnWidth.x == 3 && made_pen.lopnColor == RGB(1, 2, 3), 1},
      {"DeleteObject", DeleteObject(made) != 0, 1},
  };
  return expect("painting", rows);
}

// One picture, drawn with each GDI call on a DC whose pixels are black, then read back.
const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
const COLORREF black = RGB(0, 0, 0);
// Indexed as tile[y][x]; four different colours, so a stretched picture that is mirrored or turned
// is noticed.
const COLORREF tile[2][2] = {{RGB(255, 255, 0), RGB(0, 255, 255)}, {RGB(255, 0, 255), RGB(255, 255, 255)}};

struct Drawn {
  BOOL filled, rectangle, ellipse, moved, line, stretched, system_filled;
  POINT old_position, position;
};

// Expects a DC that has not been drawn with yet, as the old position must be (0, 0), and an area
// of at least 80 x 40 pixels. It puts the old pen and brush back, but leaves the current position
// at (10, 36).
Drawn draw_scene(HDC dc) {
  Drawn drawn = {};
  HBRUSH red_brush = CreateSolidBrush(red), green_brush = CreateSolidBrush(green);
  HPEN blue_pen = CreatePen(PS_SOLID, 1, blue);
  RECT square = {0, 0, 8, 8};
  drawn.filled = FillRect(dc, &square, red_brush);
  // SelectObject hands back what was selected before. It is kept because an object must not be
  // deleted while it is still selected in a DC.
  HGDIOBJ old_pen = SelectObject(dc, blue_pen);
  HGDIOBJ old_brush = SelectObject(dc, green_brush);
  // Outline in blue, inside in green. Right and bottom are left out, so it covers x 10 to 19 and y
  // 0 to 5.
  drawn.rectangle = Rectangle(dc, 10, 0, 20, 6);
  // No pen for the ellipse, so that only the green brush marks its pixels.
  SelectObject(dc, GetStockObject(NULL_PEN));
  drawn.ellipse = Ellipse(dc, 30, 0, 50, 20);
  SelectObject(dc, blue_pen);
  drawn.moved = MoveToEx(dc, 0, 30, &drawn.old_position);
  // A line leaves out its end point but moves the current position there. The first covers x 0 to
  // 9 on row 30, and the second starts at (10, 30) and fills that pixel, so the corner has no gap.
  drawn.line = LineTo(dc, 10, 30) && LineTo(dc, 10, 36);
  GetCurrentPositionEx(dc, &drawn.position);

  HDC memory = CreateCompatibleDC(dc);
  // Made for `dc` and not for `memory`: a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) SetPixel(memory, x, y, tile[y][x]);
  // 2 x 2 pixels stretched to 8 x 8 make each one a 4 x 4 block: source pixel (1, 0) lands on x 64
  // to 67, y 0 to 3.
  drawn.stretched = StretchBlt(dc, 60, 0, 8, 8, memory, 0, 0, 2, 2, SRCCOPY);
  RECT system_colour = {70, 0, 76, 6};
  // A system colour may be given in place of a brush as its index plus 1; the 1 keeps index 0 from
  // looking like a NULL brush.
  drawn.system_filled = FillRect(dc, &system_colour, (HBRUSH)(COLOR_WINDOW + 1));
  // The bitmap has to leave the DC before it can be deleted.
  SelectObject(memory, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);

  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(blue_pen);
  DeleteObject(red_brush);
  DeleteObject(green_brush);
  return drawn;
}

// One pixel to read back. The table is used twice, through GetPixel and through the locked memory
// of a surface.
struct Pixel {
  const char* what;
  int x, y;
  COLORREF want;
};

// Most shapes have a pixel just inside an edge and one just outside it. The outside ones are
// expected to be black, which holds because check_scene first clears the whole area.
const Pixel scene_pixels[] = {
    {"FillRect's top-left", 0, 0, red},
    {"FillRect's last pixel", 7, 7, red},
    {"FillRect leaves out its right edge", 8, 3, black},
    {"FillRect leaves out its bottom edge", 3, 8, black},
    {"Rectangle's outline, top-left", 10, 0, blue},
    {"Rectangle's outline, bottom-right", 19, 5, blue},
    {"Rectangle's inside", 12, 2, green},
    {"Rectangle leaves out right", 20, 2, black},
    {"Rectangle leaves out bottom", 12, 6, black},
    {"Ellipse's centre", 40, 10, green},
    {"Ellipse leaves its corner", 30, 0, black},
    {"Ellipse leaves its corner's neighbour", 31, 1, black},
    {"LineTo's start", 0, 30, blue},
    {"LineTo's last pixel", 9, 30, blue},
    {"the second LineTo starts at the first's end", 10, 30, blue},
    {"the second LineTo's last pixel", 10, 35, blue},
    {"LineTo leaves out its end point", 10, 36, black},
    {"StretchBlt's top-left source pixel, doubled four times", 60, 0, tile[0][0]},
    {"... its last copy", 63, 3, tile[0][0]},
    {"StretchBlt's top-right source pixel", 64, 0, tile[0][1]},
    {"StretchBlt's bottom-left source pixel", 60, 7, tile[1][0]},
    {"StretchBlt's bottom-right source pixel", 67, 7, tile[1][1]},
    {"StretchBlt stays in its rectangle", 68, 0, black},
    {"FillRect with COLOR_WINDOW + 1 fills with the system colour", 72, 2, (COLORREF)-1},
};

// The colour a row wants; (COLORREF)-1 stands for GetSysColor(COLOR_WINDOW).
COLORREF wanted(const Pixel& pixel) {
  // No colour made by RGB() has its top byte set, so -1 cannot be mistaken for a real one. The
  // system colour is asked for at run time because the user can change it.
  return pixel.want == (COLORREF)-1 ? GetSysColor(COLOR_WINDOW) : pixel.want;
}

// `width`: the DC's width, the first column outside it.
bool check_scene(const char* group, HDC dc, int width) {
  // Covers everything draw_scene touches; the farthest pixels are near x 75 and y 36.
  RECT all = {0, 0, 80, 40};
  FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
  Drawn drawn = draw_scene(dc);
  // The last two rows read one pixel to the left of the DC and one to the right. That is why the
  // caller has to pass the real width.
  const Row calls[] = {
      {"FillRect", drawn.filled != 0, 1},
      {"Rectangle", drawn.rectangle != 0, 1},
      {"Ellipse", drawn.ellipse != 0, 1},
      {"MoveToEx", drawn.moved != 0, 1},
      {"MoveToEx gives the old position, (0, 0) in a new DC",
       drawn.old_position.x == 0 && drawn.old_position.y == 0, 1},
      {"LineTo", drawn.line != 0, 1},
      {"LineTo moves the current position to its end", drawn.position.x == 10 && drawn.position.y == 36, 1},
      {"StretchBlt", drawn.stretched != 0, 1},
      {"FillRect with a system colour", drawn.system_filled != 0, 1},
      {"GetPixel left of the DC is CLR_INVALID", (long)GetPixel(dc, -1, 0), (long)CLR_INVALID},
      {"GetPixel right of the DC is CLR_INVALID", (long)GetPixel(dc, width, 0), (long)CLR_INVALID},
  };
  if (!expect(group, calls)) return false;
  for (const Pixel& pixel : scene_pixels) {
    COLORREF got = GetPixel(dc, pixel.x, pixel.y);
    if (got == wanted(pixel)) continue;
    char detail[128];
    // A COLORREF is 0x00BBGGRR, so red is shown as 0x0000FF and blue as 0xFF0000.
    wsprintfA(detail, "GetPixel(%d, %d) is 0x%06lX, expected 0x%06lX", pixel.x, pixel.y, got, wanted(pixel));
    return fail(group, pixel.what, detail);
  }
  return true;
}

bool check_window_dc(HWND window) {
  // Needs the main window on the screen: a window DC is clipped to what is visible, and pixels
  // outside the clip region cannot be read back.
  HDC dc = GetDC(window);
  if (!dc) return fail("painting", "GetDC(window)", "no DC");
  bool drawn = check_scene("painting on a window DC", dc, 320);
  // Released before the result is looked at, so a failed scene gives its DC back as well.
  int released = ReleaseDC(window, dc);
  const Row rows[] = {{"ReleaseDC", released, 1}};
  return drawn && expect("painting", rows);
}

// The channel of a locked pixel under `mask`, widened to 8 bits.
BYTE channel(DWORD pixel, DWORD mask) {
  // A format without this channel has mask 0; the loop below would find no set bit to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & (1u << shift))) ++shift;
  // With the 16-bit red mask 0xF800, shift is 11 and top is 31: a full 31 becomes 31 * 255 / 31 =
  // 255, and 0 stays 0.
  DWORD value = (pixel & mask) >> shift, top = mask >> shift;
  return (BYTE)(value * 255 / top);
}

COLORREF locked_pixel(const DDSURFACEDESC& desc, int x, int y) {
  // Rows are lPitch bytes apart, which may be more than width times pixel size.
  const BYTE* at = (const BYTE*)desc.lpSurface + y * desc.lPitch + x * (desc.ddpfPixelFormat.dwRGBBitCount / 8);
  DWORD pixel = 0;
  // Put together byte by byte, because a 24-bit pixel is 3 bytes long and reading a whole DWORD
  // would take in a byte of its neighbour.
  for (DWORD i = 0; i < desc.ddpfPixelFormat.dwRGBBitCount / 8; ++i) pixel |= (DWORD)at[i] << (8 * i);
  return RGB(channel(pixel, desc.ddpfPixelFormat.dwRBitMask), channel(pixel, desc.ddpfPixelFormat.dwGBitMask),
             channel(pixel, desc.ddpfPixelFormat.dwBBitMask));
}

// GDI on an off-screen surface's DC draws into the surface's own pixels.
bool check_surface_dc(HWND window) {
  LPDIRECTDRAW draw = NULL;
  if (DirectDrawCreate(NULL, &draw, NULL) != DD_OK) return fail("painting", "DirectDrawCreate", "failed");
  // DirectDraw creates no surface before a cooperative level is set.
  draw->SetCooperativeLevel(window, DDSCL_NORMAL);
  DDSURFACEDESC desc;
  ZeroMemory(&desc, sizeof(desc));
  desc.dwSize = sizeof(desc);
  // No pixel format is asked for, so the surface takes that of the display mode. This is why
  // locked_pixel goes by the masks that Lock reports.
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  desc.dwWidth = 80;
  desc.dwHeight = 40;
  LPDIRECTDRAWSURFACE surface = NULL;
  HRESULT made = draw->CreateSurface(&desc, &surface, NULL);
  if (made != DD_OK) {
    draw->Release();
    return fail("painting", "CreateSurface", "failed");
  }
  HDC dc = NULL;
  bool drawn = surface->GetDC(&dc) == DD_OK && check_scene("painting on a surface DC", dc, 80);
  // Must come before Lock: a surface cannot be locked while its DC is out.
  if (dc) surface->ReleaseDC(dc);

  // Used a second time, now as the record that Lock fills with the address, the pitch and the
  // format; dwSize has to be set again for that.
  ZeroMemory(&desc, sizeof(desc));
  desc.dwSize = sizeof(desc);
  bool locked = drawn && surface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) == DD_OK;
  long same = locked;
  if (locked) {
    // Compares with the same table as GetPixel did, so both ways of reading must agree on each
    // pixel.
    for (const Pixel& pixel : scene_pixels) same &= locked_pixel(desc, pixel.x, pixel.y) == wanted(pixel);
    surface->Unlock(NULL);
  }
  // The surface goes before the DirectDraw object that made it.
  surface->Release();
  draw->Release();
  if (!drawn) return false;
  const Row rows[] = {
      {"the surface locks after ReleaseDC", locked, 1},
      {"its locked pixels are what GetPixel read", same, 1},
  };
  return expect("painting", rows);
}

// ---------------------------------------------------------------------------------------
// Pictures kept beside the game: LoadImageA with LR_LOADFROMFILE

long picture_in(HDC dc, int scale_x, int scale_y) {
  // Each pixel of the file must have become a block of scale_x by scale_y. With scales 2 and 3,
  // column 5 belongs to file column 5 / 2 = 2, the blue one in the top row. Scales of 1 compare
  // the picture as it is.
  long same = 1;
  for (int y = 0; y < 2 * scale_y; ++y)
    for (int x = 0; x < 4 * scale_x; ++x) same &= GetPixel(dc, x, y) == picture[y / scale_y][x / scale_x];
  return same;
}

bool check_load_image() {
  // Width and height 0 without LR_DEFAULTSIZE mean the picture's own size.
  HBITMAP plain = (HBITMAP)LoadImageA(NULL, bmp_path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  HBITMAP section = (HBITMAP)LoadImageA(NULL, bmp_path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  // 8 x 6 from 4 x 2: twice the width and three times the height, so mixed-up factors would show.
  HBITMAP stretched = (HBITMAP)LoadImageA(NULL, bmp_path, IMAGE_BITMAP, 8, 6, LR_LOADFROMFILE);
  SetLastError(0);
  HANDLE missing = LoadImageA(NULL, missing_path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  DWORD missing_error = GetLastError();
  if (!plain || !section || !stretched) return fail("pictures", "LoadImageA(LR_LOADFROMFILE)", "no bitmap");

  BITMAP plain_bm = {}, stretched_bm = {};
  DIBSECTION dib = {};
  int plain_size = GetObjectA(plain, sizeof(plain_bm), &plain_bm);
  // Asking for a DIBSECTION tells the two kinds of bitmap apart: a DIB section fills the whole
  // record, while an ordinary bitmap fills only the BITMAP at its start.
  int dib_size = GetObjectA(section, sizeof(dib), &dib);
  GetObjectA(stretched, sizeof(stretched_bm), &stretched_bm);
  HDC dc = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(dc, plain);
  long plain_pixels = picture_in(dc, 1, 1);
  SelectObject(dc, section);
  long section_pixels = picture_in(dc, 1, 1);
  SelectObject(dc, stretched);
  long stretched_pixels = picture_in(dc, 2, 3);
  // Takes the last picture out of the DC; otherwise the DeleteObject row at the end of the table
  // would meet a bitmap still in use.
  SelectObject(dc, old);
  DeleteDC(dc);
  const Row rows[] = {
      {"GetObjectA of the bitmap gives a BITMAP", plain_size, (long)sizeof(BITMAP)},
      {"the bitmap is the file's size", plain_bm.bmWidth == 4 && plain_bm.bmHeight == 2, 1},
      {"the bitmap holds the file's pixels, top row first", plain_pixels, 1},
      {"LR_CREATEDIBSECTION makes a DIB section", dib_size, (long)sizeof(DIBSECTION)},
      {"the DIB section keeps the file's depth", dib.dsBm.bmBitsPixel, 24},
      {"the DIB section's bits are there", dib.dsBm.bmBits != NULL, 1},
      {"the DIB section's header is the file's", dib.dsBmih.biWidth == 4 && dib.dsBmih.biHeight == 2, 1},
      {"the DIB section holds the file's pixels", section_pixels, 1},
      {"cx and cy stretch the bitmap", stretched_bm.bmWidth == 8 && stretched_bm.bmHeight == 6, 1},
      {"the stretched bitmap's pixels", stretched_pixels, 1},
      {"a file that is not there gives NULL", missing == NULL, 1},
      {"... with ERROR_FILE_NOT_FOUND", (long)missing_error, ERROR_FILE_NOT_FOUND},
      {"DeleteObject", DeleteObject(plain) && DeleteObject(section) && DeleteObject(stretched), 1},
  };
  return expect("pictures", rows);
}

// ---------------------------------------------------------------------------------------
// Joysticks, none plugged in

bool check_joysticks() {
  JOYINFO info;
  JOYINFOEX extended;
  ZeroMemory(&extended, sizeof(extended));
  // joyGetPosEx goes by dwSize, so it has to be set before the call for the answer to be about the
  // joystick and not about the record.
  extended.dwSize = sizeof(extended);
  extended.dwFlags = JOY_RETURNALL;
  JOYCAPSA caps;
  // Identifiers run from 0 to 15, so 16 is the first one out of range. The rows hold only on a
  // machine with no joystick plugged in.
  const Row rows[] = {
      {"joyGetNumDevs gives the identifiers the driver supports", (long)joyGetNumDevs(), 16},
      {"joyGetPos with nothing plugged in", (long)joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED},
      {"joyGetPos of the second", (long)joyGetPos(JOYSTICKID2, &info), JOYERR_UNPLUGGED},
      {"joyGetPosEx with nothing plugged in", (long)joyGetPosEx(JOYSTICKID1, &extended), JOYERR_UNPLUGGED},
      {"joyGetPosEx of an identifier past 15", (long)joyGetPosEx(16, &extended), JOYERR_PARMS},
      {"joyGetDevCapsA of an identifier past 15", (long)joyGetDevCapsA(16, &caps, sizeof(caps)), MMSYSERR_NODRIVER},
      {"joyGetDevCapsA with nothing plugged in fails",
       joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps)) != JOYERR_NOERROR, 1},
      {"joyGetDevCapsA without a record", (long)joyGetDevCapsA(JOYSTICKID1, NULL, sizeof(caps)), MMSYSERR_INVALPARAM},
  };
  return expect("joysticks", rows);
}

// ---------------------------------------------------------------------------------------
// Failures that say why

// FormatMessageA's text for `code`, in a buffer it allocates; "" when it has none.
char message_text[512];

const char* system_text(DWORD code) {
  char* text = NULL;
  // Cleared first, so a code without a text gives "" and not the text of the call before.
  message_text[0] = 0;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer, hence the
  // cast of &text. FORMAT_MESSAGE_IGNORE_INSERTS matters because some system texts contain %1, for
  // which no arguments are given here.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                           NULL, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, NULL);
  // A returned length that does not match the text leaves message_text empty, so the wrong count
  // shows up as a wrong text.
  if (n && text && n == (DWORD)lstrlenA(text)) lstrcpynA(message_text, text, sizeof(message_text));
  // LocalFree gives NULL when it succeeds. Its failure is returned as a text, which then fails the
  // comparison in the caller's table.
  if (text && LocalFree(text) != NULL) return "(LocalFree failed)";
  // The buffer is shared: the next call overwrites it, so a caller must be done with one text
  // before it asks for another.
  return message_text;
}

struct SystemText {
  const char* name;
  DWORD code;
  const char* want;
};

// The texts of the System Error Codes, as FormatMessageA gives them, each line ended by CR LF.
const SystemText system_texts[] = {
    {"ERROR_SUCCESS", ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {"ERROR_PATH_NOT_FOUND", ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {"ERROR_NOT_ENOUGH_MEMORY", ERROR_NOT_ENOUGH_MEMORY,
     "Not enough memory resources are available to process this command.\r\n"},
    {"ERROR_BAD_FORMAT", ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format.\r\n"},
    {"ERROR_INVALID_DATA", ERROR_INVALID_DATA, "The data is invalid.\r\n"},
    {"ERROR_NOT_READY", ERROR_NOT_READY, "The device is not ready.\r\n"},
    {"ERROR_HANDLE_EOF", ERROR_HANDLE_EOF, "Reached the end of the file.\r\n"},
    {"ERROR_INVALID_PARAMETER", ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {"ERROR_INSUFFICIENT_BUFFER", ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {"ERROR_MOD_NOT_FOUND", ERROR_MOD_NOT_FOUND, "The specified module could not be found.\r\n"},
    {"ERROR_RESOURCE_NAME_NOT_FOUND", ERROR_RESOURCE_NAME_NOT_FOUND,
     "The specified resource name cannot be found in the image file.\r\n"},
};

bool check_system_texts() {
  for (const SystemText& row : system_texts) {
    // A table of one row per code, because two rows built together would both point to the shared
    // buffer of system_text and show the last text.
    const TextRow text[] = {{row.name, system_text(row.code), row.want}};
    if (!expect("failures", text)) return false;
  }
  return true;
}

bool check_format_message() {
  char buffer[256], tiny[5];
  DWORD direct = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                ERROR_NOT_ENOUGH_MEMORY, 0, buffer, sizeof(buffer), NULL);
  SetLastError(0);
  DWORD too_small = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                   ERROR_FILE_NOT_FOUND, 0, tiny, sizeof(tiny), NULL);
  DWORD too_small_error = GetLastError();
  // Stays NULL if the call allocates nothing, which one of the rows checks.
  char* unknown_text = NULL;
  SetLastError(0);
  DWORD unknown = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 NULL, 0x2345ABCD, 0, (LPSTR)&unknown_text, 0, NULL);
  DWORD unknown_error = GetLastError();
  char inserted[64];
  // With FORMAT_MESSAGE_ARGUMENT_ARRAY the inserts are pointer-sized values: %1 is a string by
  // default, and %2!d! is printed as a number. The result, "three of 5 lives", has 16 characters.
  DWORD_PTR inserts[] = {(DWORD_PTR) "three", 5};
  DWORD from_string = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%1 of %2!d! lives",
                                     0, 0, inserted, sizeof(inserted), (va_list*)inserts);
  const Row rows[] = {
      {"FormatMessageA into the caller's buffer returns the length", (long)direct, lstrlenA(buffer)},
      {"a buffer too small: 0", (long)too_small, 0},
      {"... with ERROR_INSUFFICIENT_BUFFER", (long)too_small_error, ERROR_INSUFFICIENT_BUFFER},
      {"a code without a message: 0", (long)unknown, 0},
      {"... with ERROR_MR_MID_NOT_FOUND", (long)unknown_error, ERROR_MR_MID_NOT_FOUND},
      {"... and no buffer", unknown_text == NULL, 1},
      {"FORMAT_MESSAGE_FROM_STRING with inserts returns the length", (long)from_string, 16},
  };
  if (!expect("failures", rows)) return false;
  // Index 4 is the ERROR_NOT_ENOUGH_MEMORY entry of system_texts; an entry added before it would
  // shift this one.
  const TextRow texts[] = {
      {"ERROR_NOT_ENOUGH_MEMORY into the caller's buffer", buffer, system_texts[4].want},
      {"FORMAT_MESSAGE_FROM_STRING with inserts", inserted, "three of 5 lives"},
  };
  if (!expect("failures", texts)) return false;
  return check_system_texts();
}

// Takes both forms of failure as the same: no picture at all, or a picture without a surface.
bool empty_picture(tag_vek_Picture* picture) {
  return picture == NULL || picture->Surface == NULL;
}

// Reports what went wrong as a developer debugging a port would see it.
void report(const char* what, DWORD error) {
  char line[700];
  // `error` is passed in, not read here: the calls made for the report could replace the last
  // error before it was used.
  wsprintfA(line, "port check: %s: error %lu: %s", what, error, system_text(error));
  OutputDebugStringA(line);
}

bool check_loading_before_a_mode() {
  // Has to run before check_loading_failures sets a mode, since the expected error is the one for
  // a display that is not ready.
  SetLastError(0);
  tag_vek_Picture* early = vek_LoadBitmap(bmp_path, DDSCAPS_SYSTEMMEMORY);
  DWORD error = GetLastError();
  report("vek_LoadBitmap before a mode", error);
  const Row rows[] = {
      {"vek_LoadBitmap before a mode makes no picture", empty_picture(early), 1},
      {"... and says the display is not ready", (long)error, ERROR_NOT_READY},
  };
  // The checks accept a picture without a surface as a failure, so there may still be something to
  // free.
  if (early) vek_FreePicture(&early);
  return expect("failures", rows);
}

bool check_loading_failures(HWND window) {
  int mode = vek_ModeNormal(window, 320, 240, FALSE);
  if (mode != 0) return fail("failures", "vek_ModeNormal", "the windowed mode was refused");
  // Loads a good file first, in the same mode, so the two failures below can only be due to their
  // files.
  tag_vek_Picture* good = vek_LoadBitmap(bmp_path, DDSCAPS_SYSTEMMEMORY);
  SetLastError(0);
  tag_vek_Picture* missing = vek_LoadBitmap(missing_path, DDSCAPS_SYSTEMMEMORY);
  DWORD missing_error = GetLastError();
  report("vek_LoadBitmap of a missing file", missing_error);
  SetLastError(0);
  tag_vek_Picture* gif = vek_LoadBitmap(gif_path, DDSCAPS_SYSTEMMEMORY);
  DWORD gif_error = GetLastError();
  report("vek_LoadBitmap of a GIF", gif_error);
  // Looks into the pictures before they are freed below; afterwards only the stored numbers are
  // compared.
  const Row rows[] = {
      {"vek_LoadBitmap of the bitmap file loads it", !empty_picture(good) && good->Rect.right == 4 && good->Rect.bottom == 2, 1},
      {"vek_LoadBitmap of a missing file makes no picture", empty_picture(missing), 1},
      {"... and says the file is not there", (long)missing_error, ERROR_FILE_NOT_FOUND},
      {"vek_LoadBitmap of a GIF makes no picture", empty_picture(gif), 1},
      {"... and says the format is wrong", (long)gif_error, ERROR_BAD_FORMAT},
  };
  if (good) vek_FreePicture(&good);
  if (missing) vek_FreePicture(&missing);
  if (gif) vek_FreePicture(&gif);
  // After the pictures, whose surfaces belong to the display that is taken down here.
  vek_DxDrawCleanup();
  return expect("failures", rows);
}

// ---------------------------------------------------------------------------------------
// The end: the main window closes and the quit message ends the loop

bool check_quit(HWND window) {
  // When this returns, the window is gone and the quit code is posted: DefWindowProcA destroys the
  // window, and WM_DESTROY, because the window has a caption, calls PostQuitMessage(3).
  SendMessageA(window, WM_CLOSE, 0, 0);
  MSG message;
  ZeroMemory(&message, sizeof(message));
  BOOL got;
  while ((got = GetMessageA(&message, NULL, 0, 0)) > 0) DispatchMessageA(&message);
  // The loop also ends if GetMessageA fails with -1, which is why the 0 is checked here.
  const Row rows[] = {
      {"WM_CLOSE through DefWindowProcA destroys the window", IsWindow(window), 0},
      {"GetMessageA returns 0 for WM_QUIT", got, 0},
      {"WM_QUIT carries PostQuitMessage's code", (long)message.wParam, 3},
  };
  return expect("process and window", rows);
}

// The order is part of the test. Files come first, the ini file is read before it is written, and
// loading without a mode comes before a mode is set. The window checks follow creation and
// activation, and closing the window is last, because WM_QUIT ends message handling. Each group
// stops the run at its first failure.
bool run(HINSTANCE instance, HINSTANCE previous, const char* command_line, int show) {
  if (!set_up_files(command_line)) return false;
  if (!check_memory() || !check_wsprintf() || !check_wsprintf_bound()) return false;
  if (!check_clock()) return false;
  if (!check_format_message() || !check_loading_before_a_mode()) return false;
  if (!check_profile_reading_before_writing() || !check_profile_files()) return false;
  if (!check_joysticks()) return false;
  if (!check_process(instance, previous, command_line)) return false;
  if (!register_class(instance)) return fail("process and window", "RegisterClassA", "failed");
  HWND window = make_window(WS_OVERLAPPEDWINDOW, 320, 240, "port check");
  if (!window) return fail("process and window", "CreateWindowExA", "failed");
  if (!check_creation(window)) return false;
  // In this order: the first leaves the main window active, and the second needs that.
  if (!check_first_activation(window, show) || !check_second_activation(window)) return false;
  if (!check_window_text(window) || !check_capture_and_cursor(window)) return false;
  if (!check_keyboard_and_debug_output() || !check_system_commands(window)) return false;
  if (!check_window_timer(window) || !check_timer_procedures(window) || !check_timer_limits(window)) return false;
  if (!check_update_region(window) || !check_validation_and_queue(window) || !check_redraw(window)) return false;
  if (!check_stock_objects() || !check_window_dc(window) || !check_surface_dc(window)) return false;
  if (!check_load_image()) return false;
  // Near the end, because it sets a display mode on the main window and takes it down again; the
  // drawing checks are done by then.
  if (!check_loading_failures(window)) return false;
  return check_quit(window);
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  // The failing check has already shown its message box, so only the exit code is left to set.
  if (!run(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return 1;
  OutputDebugStringA("port check: every group passed\n");
  return 0;
}
