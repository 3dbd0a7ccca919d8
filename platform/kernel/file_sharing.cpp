/*
 * Keeps a process-wide list of open files and decides from it whether another open or a deletion
 * may go ahead. Callers hold sharing_mutex from the check through the action that depends on it.
 */
#include "kernel/file_sharing.h"

#include <vector>

namespace zp {
namespace {

std::vector<SharedOpen>& opens() {
  // Never deleted, so file objects destroyed during program exit can still unregister.
  static auto* list = new std::vector<SharedOpen>;
  return *list;
}

bool same_file(const SharedOpen& a, dev_t device, ino_t inode) {
  return a.device == device && a.inode == inode;
}

// Whether an open with `access` is allowed by another open's `share_mode`.
bool permits(DWORD share_mode, DWORD access) {
  if ((access & GENERIC_READ) && !(share_mode & FILE_SHARE_READ)) return false;
  if ((access & GENERIC_WRITE) && !(share_mode & FILE_SHARE_WRITE)) return false;
  return true;
}

}  // namespace

std::mutex& sharing_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

bool sharing_allows(const SharedOpen& open) {
  for (const SharedOpen& other : opens()) {
    if (!same_file(other, open.device, open.inode)) continue;
    // A reader that shares only reading blocks a later writer, even if that writer shares
    // everything.
    if (!permits(other.share_mode, open.access) || !permits(open.share_mode, other.access)) {
      return false;
    }
  }
  return true;
}

bool deletion_allowed(dev_t device, ino_t inode) {
  for (const SharedOpen& other : opens()) {
    if (same_file(other, device, inode) && !(other.share_mode & FILE_SHARE_DELETE)) return false;
  }
  return true;
}

void register_open(const SharedOpen& open) { opens().push_back(open); }

void unregister_open(const SharedOpen& open) {
  std::lock_guard<std::mutex> lock(sharing_mutex());
  auto& list = opens();
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Entries with equal fields are interchangeable, so removing the first match leaves the right
    // number.
    if (same_file(*it, open.device, open.inode) && it->access == open.access &&
        it->share_mode == open.share_mode) {
      list.erase(it);
      return;
    }
  }
}

}  // namespace zp
