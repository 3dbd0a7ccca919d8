// Share modes between the open file handles of this process. Each open records the file
// (device and inode), the access it was opened with and the sharing it allows others.
#pragma once

#include <sys/types.h>

#include <mutex>

#include "zoruvu_platform/kernel.h"

namespace zp {

struct SharedOpen {
  dev_t device = 0;
  ino_t inode = 0;
  DWORD access = 0;      // GENERIC_READ | GENERIC_WRITE bits
  DWORD share_mode = 0;  // FILE_SHARE_* bits
};

std::mutex& sharing_mutex();

// With sharing_mutex held: whether `open` agrees with every open of the same file, both
// ways (its access against their share modes, their access against its share mode).
bool sharing_allows(const SharedOpen& open);
// With sharing_mutex held: whether every open of the file allows deletion.
bool deletion_allowed(dev_t device, ino_t inode);
// register_open with sharing_mutex held; unregister_open takes it itself.
void register_open(const SharedOpen& open);
void unregister_open(const SharedOpen& open);

}  // namespace zp
