// The set of live editor records: a LibraryHeap array of addresses, searched linearly (an
// editing tool holds a handful of editor pictures), grown by doubling and freed when the
// last record goes, so the heap holds nothing of it while no editor picture lives. Loaders
// may run on several threads, so every access takes a spin lock.
#include "pictures/editor_records.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#include "core/library_state.h"

namespace zoruvu {
namespace {

std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
const tag_vek_Picture** g_records = nullptr;
size_t g_count = 0;
size_t g_capacity = 0;

class RecordsLock {
 public:
  RecordsLock() {
    while (g_lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~RecordsLock() { g_lock.clear(std::memory_order_release); }
};

size_t find(const tag_vek_Picture* record) {
  for (size_t i = 0; i < g_count; ++i)
    if (g_records[i] == record) return i;
  return g_count;
}

}  // namespace

bool note_editor_record(const tag_vek_Picture* record) {
  RecordsLock lock;
  if (g_count == g_capacity) {
    const size_t capacity = g_capacity ? 2 * g_capacity : 8;
    auto* grown = static_cast<const tag_vek_Picture**>(library_alloc(capacity * sizeof *g_records));
    if (!grown) return false;
    if (g_records) std::memcpy(grown, g_records, g_count * sizeof *g_records);
    library_free(g_records);
    g_records = grown;
    g_capacity = capacity;
  }
  g_records[g_count++] = record;
  return true;
}

void forget_editor_record(const tag_vek_Picture* record) {
  RecordsLock lock;
  const size_t i = find(record);
  if (i == g_count) return;
  g_records[i] = g_records[--g_count];
  if (g_count == 0) {
    library_free(g_records);
    g_records = nullptr;
    g_capacity = 0;
  }
}

bool is_editor_record(const tag_vek_Picture* record) {
  RecordsLock lock;
  return find(record) != g_count;
}

}  // namespace zoruvu
