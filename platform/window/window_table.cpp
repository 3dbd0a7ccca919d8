/*
 * Keeps the window records in one process-wide table: a hash map owns each record and finds it by
 * handle, while a vector of plain pointers to the same records keeps their creation order for the
 * child list and the hit test. Callers hold window_mutex() across a lookup and for as long as they
 * use the pointer it returns. The mutex is not recursive, so shown_by_host_window and
 * window_procedure, which lock it themselves, would deadlock if called with it held.
 */
#include "window/window_table.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zp {
namespace {

struct Table {
  std::mutex mutex;
  // Held by pointer so that a record keeps its address when the map rehashes; `iteration` relies
  // on that.
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
  std::vector<WindowRecord*> iteration;
  uintptr_t next_handle = 0x10010;
};

Table& table() {
  // Never deleted, so the table can still be used while static objects are destroyed at exit.
  static auto* instance = new Table;
  return *instance;
}

}  // namespace

std::mutex& window_mutex() { return table().mutex; }

WindowRecord* find_window(HWND window) {
  if (!window) return nullptr;
  auto found = table().windows.find(window);
  return found == table().windows.end() ? nullptr : found->second.get();
}

HWND add_window(WindowRecord record) {
  Table& t = table();
  // Handles are never reused, so a stale handle never reaches a newer window.
  record.handle = reinterpret_cast<HWND>(t.next_handle);
  t.next_handle += 0x10;
  auto owned = std::make_unique<WindowRecord>(std::move(record));
  HWND handle = owned->handle;
  t.iteration.push_back(owned.get());
  t.windows.emplace(handle, std::move(owned));
  return handle;
}

void remove_window(HWND window) {
  Table& t = table();
  auto found = t.windows.find(window);
  if (found == t.windows.end()) return;
  WindowRecord* record = found->second.get();
  for (size_t i = 0; i < t.iteration.size(); ++i) {
    if (t.iteration[i] == record) {
      t.iteration.erase(t.iteration.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // Frees the record, so its pointer had to leave `iteration` first.
  t.windows.erase(found);
}

std::vector<HWND> child_windows(HWND parent) {
  std::vector<HWND> children;
  for (WindowRecord* record : table().iteration) {
    if (record->parent == parent) children.push_back(record->handle);
  }
  return children;
}

// Adds up the offsets along the parent chain: a child at (10, 20) in a top-level window at (100,
// 50) gives (110, 70).
POINT client_origin(const WindowRecord& record) {
  POINT origin{record.x, record.y};
  const WindowRecord* parent = find_window(record.parent);
  while (parent) {
    origin.x += parent->x;
    origin.y += parent->y;
    parent = find_window(parent->parent);
  }
  return origin;
}

HWND top_level_of(HWND window) {
  WindowRecord* record = find_window(window);
  // A parent handle no longer in the table ends the climb, so an orphaned child counts as its own
  // top-level window.
  while (record && record->parent && find_window(record->parent)) {
    record = find_window(record->parent);
  }
  return record ? record->handle : nullptr;
}

namespace {

bool covers(const WindowRecord& record, POINT point) {
  if (!record.visible || (record.style & WS_MINIMIZE)) return false;
  const POINT origin = client_origin(record);
  // The right and bottom edges are outside: x = 10 with width 5 covers 10 to 14.
  return point.x >= origin.x && point.x < origin.x + record.width && point.y >= origin.y &&
         point.y < origin.y + record.height;
}

}  // namespace

HWND window_at(POINT point, HWND preferred) {
  const WindowRecord* under = find_window(preferred);
  if (under && (under->parent || !covers(*under, point))) under = nullptr;
  const std::vector<WindowRecord*>& windows = all_windows();
  for (auto it = windows.rbegin(); !under && it != windows.rend(); ++it)
    if (!(*it)->parent && covers(**it, point)) under = *it;
  // Each pass goes down one level, to the newest child covering the point, and the loop ends when
  // no child does.
  for (bool deeper = under != nullptr; deeper;) {
    deeper = false;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if ((*it)->parent == under->handle && covers(**it, point)) {
        under = *it;
        deeper = true;
        break;
      }
    }
  }
  return under ? under->handle : nullptr;
}

const std::vector<WindowRecord*>& all_windows() { return table().iteration; }

bool shown_by_host_window(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(top_level_of(window));
  return record && record->host;
}

WNDPROC window_procedure(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (!record) return nullptr;
  return record->proc ? record->proc : DefWindowProcA;
}

}  // namespace zp
