// Files over POSIX descriptors, with Win32 creation dispositions, access checks, share
// modes between this process's handles and Win32 error codes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "kernel/faults.h"
#include "kernel/file_sharing.h"
#include "kernel/handle_table.h"
#include "kernel/host_paths.h"
#include "kernel/trace.h"

namespace zp {

namespace {

// Carries out the Win32 file calls on POSIX descriptors. CreateFileA checks the request, opens a
// descriptor, wraps it in a FileObject once the share modes agree, truncates it if asked and puts
// it in the handle table; the other handle calls look the object up and work on its descriptor. A
// FileObject is on record with the share modes from construction to destruction, so it must be
// built with sharing_mutex held and destroyed without it. Calls that use or move the file position
// hold the object's io mutex. DeleteFileA works by path but consults the same share records.
class FileObject : public KernelObject {
 public:
  FileObject(int fd, SharedOpen open) : KernelObject(ObjectKind::kFile), fd(fd), open(open) {
    register_open(open);
  }
  // Runs when the last reference goes, which can be after CloseHandle if another thread is still
  // inside a call. The record is removed before the close because an open descriptor keeps the
  // inode number from being reused; the other way round, a new file could be matched against this
  // stale record.
  ~FileObject() override {
    unregister_open(open);
    ::close(fd);
  }
  bool can_read() const { return (open.access & GENERIC_READ) != 0; }
  bool can_write() const { return (open.access & GENERIC_WRITE) != 0; }

  const int fd;
  const SharedOpen open;
  std::mutex io;  // keeps a read, write or seek together with the file position
};

// Access with neither bit still opens O_RDONLY, since open needs some mode. FileObject keeps the
// requested bits, so can_read stays false for such a handle and ReadFile refuses it.
int access_flags(DWORD access) {
  const bool read = (access & GENERIC_READ) != 0;
  const bool write = (access & GENERIC_WRITE) != 0;
  if (read && write) return O_RDWR;
  return write ? O_WRONLY : O_RDONLY;
}

// Opens the path as the disposition says. *existed tells whether the file was there.
int open_for(const std::string& path, DWORD creation, int flags, mode_t mode, bool* existed) {
  // Keeps the descriptor from leaking into a program started by exec.
  flags |= O_CLOEXEC;
  *existed = true;
  switch (creation) {
    case CREATE_NEW:
      *existed = false;
      return ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
      // O_EXCL makes the kernel say whether this call created the file, which a plain O_CREAT
      // would not tell. If the file exists, the second open takes it without O_CREAT. Another
      // process may delete it between the two, so the pair is repeated, at most 8 times.
      for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST) {
          *existed = false;
          return fd;
        }
        fd = ::open(path.c_str(), flags);
        if (fd >= 0 || errno != ENOENT) return fd;  // else it vanished in between: retry
      }
      // Reached when every attempt found the name taken and then could not open it, as with a
      // symbolic link whose target is missing.
      errno = EEXIST;
      return -1;
    default:  // OPEN_EXISTING, TRUNCATE_EXISTING
      return ::open(path.c_str(), flags);
  }
}

// What is wrong with a CreateFileA request before the file system is asked, or 0.
DWORD request_error(LPCSTR name, DWORD access, DWORD creation) {
  // The order matters: the pointer is tested before it is read. The range test relies on the
  // dispositions running without gaps from CREATE_NEW (1) to TRUNCATE_EXISTING (5).
  if (!name) return ERROR_INVALID_PARAMETER;
  if (!*name) return ERROR_PATH_NOT_FOUND;
  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return ERROR_INVALID_PARAMETER;
  if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) return ERROR_INVALID_PARAMETER;
  return 0;
}

// The file object for a freshly opened descriptor, once it is known to be no directory and
// the share modes of the other handles of the file allow it; else null (the error set, the
// descriptor closed).
std::shared_ptr<FileObject> adopt_descriptor(int fd, DWORD access, DWORD share_mode) {
  struct stat info;
  // The device and inode come from the descriptor, not the path, so they name the file really
  // opened even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const SharedOpen open{info.st_dev, info.st_ino, access & (GENERIC_READ | GENERIC_WRITE),
                        share_mode};
  // Checking and registering under one lock keeps two opens from both passing.
  std::unique_lock<std::mutex> lock(sharing_mutex());
  // The new open is not registered yet, so it is not compared with itself. A refused descriptor
  // leaves no record behind and only has to be closed.
  if (!sharing_allows(open)) {
    lock.unlock();
    ::close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return nullptr;
  }
  // The constructor calls register_open, which needs the lock still held here.
  return std::make_shared<FileObject>(fd, open);
}

// The returned reference keeps the descriptor open for the length of a call, even if another
// thread closes the handle.
std::shared_ptr<FileObject> find_file(HANDLE handle) {
  return find_object_as<FileObject>(handle, ObjectKind::kFile);
}

// Repeats `step(bytes done so far)` until all bytes moved, the end of the file, or an
// error; returns the bytes moved, or -1 when the first step failed.
template <class Transfer>
long long transfer_all(DWORD bytes, Transfer step) {
  // Each step moves at most bytes - done, so the count cannot overflow. The result is a long long
  // so that -1 stays distinct from a full count of 0xFFFFFFFF.
  DWORD done = 0;
  while (done < bytes) {
    const ssize_t moved = step(done);
    if (moved < 0) {
      if (errno == EINTR) continue;
      // An error after some progress is dropped in favour of the count: if 4096 bytes moved and
      // the next step fails, the result is 4096.
      return done > 0 ? static_cast<long long>(done) : -1;
    }
    if (moved == 0) break;
    done += static_cast<DWORD>(moved);
  }
  return done;
}

// The signed 64-bit distance of SetFilePointer: high and low halves, or the low half alone.
long long move_distance(LONG distance, const LONG* distance_high) {
  // A lone low half is sign-extended, so -1 means one byte back. With a high half, the low one is
  // taken as unsigned: high 1 and low -1 give 0x1FFFFFFFF. Without the DWORD cast its sign bits
  // would overwrite the high half.
  if (!distance_high) return distance;
  const uint64_t high = static_cast<DWORD>(*distance_high);
  return static_cast<long long>((high << 32) | static_cast<DWORD>(distance));
}

// Widening before the shift is needed, as a 32-bit value cannot be shifted by 32. OffsetHigh 1 and
// Offset 16 give 4294967312.
off_t overlapped_offset(const OVERLAPPED* overlapped) {
  return static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) |
                            overlapped->Offset);
}

// Moves `bytes` in steps: at the OVERLAPPED's offset with `positioned(done, offset)`, then
// leaving the file position after the bytes moved, as a synchronous Win32 handle does; or at
// the file position with `sequential(done)`. Returns the bytes moved, or -1.
template <class Positioned, class Sequential>
long long transfer(FileObject& file, DWORD bytes, const OVERLAPPED* overlapped,
                   Positioned positioned, Sequential sequential) {
  // Held over the whole loop, so that another call on this handle cannot move the position between
  // two steps.
  std::lock_guard<std::mutex> lock(file.io);
  if (!overlapped) return transfer_all(bytes, sequential);
  const off_t start = overlapped_offset(overlapped);
  // The offset advances with the bytes done: from start 1000, a first step of 300 bytes makes the
  // next one run at 1300.
  const long long done = transfer_all(bytes, [&](DWORD at) { return positioned(at, start + at); });
  if (done >= 0) ::lseek(file.fd, start + done, SEEK_SET);
  return done;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share_mode,
                                 LPSECURITY_ATTRIBUTES security, DWORD creation,
                                 DWORD flags_and_attributes, HANDLE template_file) {
  ZP_TRACE_CALL("CreateFileA", "%s, 0x%x, 0x%x, %p, %u, 0x%x, %p", zp::quoted(name).c_str(), access,
      share_mode, static_cast<void*>(security), creation, flags_and_attributes, template_file);
  (void)security;
  (void)template_file;
  if (zp::should_fail(ZP_OP_CREATE_FILE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // Comes before request_error and access_flags, which look only at the read and write bits;
  // TRUNCATE_EXISTING with GENERIC_ALL would otherwise be refused.
  if (access & GENERIC_ALL) access |= GENERIC_READ | GENERIC_WRITE;
  if (const DWORD error = zp::request_error(name, access, creation)) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = zp::host_path(name);
  // The mode affects only a file created here, and only later opens of it: the creating descriptor
  // can still write to a 0444 file.
  const mode_t mode = (flags_and_attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  bool existed = false;
  const int fd = zp::open_for(path, creation, zp::access_flags(access), mode, &existed);
  if (fd < 0) {
    SetLastError(zp::path_error(errno, path));
    return INVALID_HANDLE_VALUE;
  }
  std::shared_ptr<zp::FileObject> file = zp::adopt_descriptor(fd, access, share_mode);
  if (!file) return INVALID_HANDLE_VALUE;
  // Truncation waits until the share modes have been checked, so an open that ends in a sharing
  // violation leaves the file's contents alone. From here on, an early return drops the only
  // reference, which unregisters the open and closes the descriptor.
  const bool truncate = creation == TRUNCATE_EXISTING || (creation == CREATE_ALWAYS && existed);
  if (truncate && ::ftruncate(fd, 0) != 0) {
    SetLastError(zp::error_from_errno(errno));
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = zp::open_handle(file);
  if (!handle) return INVALID_HANDLE_VALUE;
  // The call succeeds in this case too; the last error is how the caller learns that the file was
  // already there. OPEN_EXISTING does not report it.
  const bool report_existing = existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
  SetLastError(report_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

ZP_API DWORD WINAPI GetFileSize(HANDLE file, LPDWORD size_high) {
  ZP_TRACE_CALL("GetFileSize", "%p, %p", file, static_cast<void*>(size_high));
  auto object = zp::find_file(file);
  if (!object) return INVALID_FILE_SIZE;
  struct stat info;
  if (::fstat(object->fd, &info) != 0) {
    SetLastError(zp::error_from_errno(errno));
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  // A size of 5 GiB (0x140000000) gives high 1 and low 0x40000000.
  if (size_high) *size_high = static_cast<DWORD>(size >> 32);
  // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so callers need the cleared last error to
  // tell that size from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

ZP_API BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD bytes_read,
                            LPOVERLAPPED overlapped) {
  ZP_TRACE_CALL("ReadFile", "%p, %p, %u, %p, %p", file, buffer, bytes,
      static_cast<void*>(bytes_read), static_cast<void*>(overlapped));
  // Cleared first, so that every failure below leaves a count of 0.
  if (bytes_read) *bytes_read = 0;
  if (zp::should_fail(ZP_OP_READ_FILE)) {
    SetLastError(ERROR_READ_FAULT);
    return FALSE;
  }
  auto object = zp::find_file(file);
  if (!object) return FALSE;
  if (!object->can_read()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A null buffer is accepted for zero bytes, where no step runs.
  if (bytes > 0 && !buffer) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  char* out = static_cast<char*>(buffer);
  const int fd = object->fd;
  const long long done = zp::transfer(
      *object, bytes, overlapped,
      [&](DWORD at, off_t where) { return ::pread(fd, out + at, bytes - at, where); },
      [&](DWORD at) { return ::read(fd, out + at, bytes - at); });
  if (done < 0) {
    SetLastError(zp::error_from_errno(errno));
    return FALSE;
  }
  if (bytes_read) *bytes_read = static_cast<DWORD>(done);
  return TRUE;
}

ZP_API BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD bytes_written,
                             LPOVERLAPPED overlapped) {
  ZP_TRACE_CALL("WriteFile", "%p, %p, %u, %p, %p", file, buffer, bytes,
      static_cast<void*>(bytes_written), static_cast<void*>(overlapped));
  if (bytes_written) *bytes_written = 0;
  if (zp::should_fail(ZP_OP_WRITE_FILE)) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  auto object = zp::find_file(file);
  if (!object) return FALSE;
  if (!object->can_write()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (bytes > 0 && !buffer) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const char* in = static_cast<const char*>(buffer);
  const int fd = object->fd;
  const long long done = zp::transfer(
      *object, bytes, overlapped,
      [&](DWORD at, off_t where) { return ::pwrite(fd, in + at, bytes - at, where); },
      [&](DWORD at) { return ::write(fd, in + at, bytes - at); });
  if (done < 0 || static_cast<DWORD>(done) < bytes) {
    // A short write means the disk filled up; the count still tells what was written.
    const int error = errno;
    // Replaces the 0 stored at the start, so a failed call can still report a nonzero count.
    if (bytes_written && done > 0) *bytes_written = static_cast<DWORD>(done);
    SetLastError(done < 0 ? zp::error_from_errno(error) : ERROR_DISK_FULL);
    return FALSE;
  }
  if (bytes_written) *bytes_written = static_cast<DWORD>(done);
  return TRUE;
}

ZP_API DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distance_high,
                                   DWORD method) {
  ZP_TRACE_CALL("SetFilePointer", "%p, %d, %p, %u", file, distance,
      static_cast<void*>(distance_high), method);
  auto object = zp::find_file(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  const long long move = zp::move_distance(distance, distance_high);
  // Held from reading the base to the final seek, so that two relative moves on one handle add up
  // instead of one being lost.
  std::lock_guard<std::mutex> lock(object->io);
  long long base;
  switch (method) {
    case FILE_BEGIN: base = 0; break;
    case FILE_CURRENT: base = ::lseek(object->fd, 0, SEEK_CUR); break;
    case FILE_END: {
      struct stat info;
      // The size comes from fstat rather than a seek to the end, so a request refused below leaves
      // the position where it was.
      base = ::fstat(object->fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
      break;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) {
    SetLastError(zp::error_from_errno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // base is not negative here, so base + move cannot overflow when move is negative. For a
  // positive move, the limit is compared by subtraction, before the sum is formed.
  if ((move < 0 && base + move < 0) || (move > 0 && base > INT64_MAX - move)) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  const long long target = base + move;
  // Without a high half the caller could not be told a position above 4 GiB - 1, so the move is
  // refused before the seek.
  if (!distance_high && target > 0xFFFFFFFFll) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(object->fd, static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastError(zp::error_from_errno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distance_high) *distance_high = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  // Position 0xFFFFFFFF has the same low half as INVALID_SET_FILE_POINTER; the cleared last error
  // marks it as a success.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

ZP_API BOOL WINAPI SetEndOfFile(HANDLE file) {
  ZP_TRACE_CALL("SetEndOfFile", "%p", file);
  auto object = zp::find_file(file);
  if (!object) return FALSE;
  if (!object->can_write()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Keeps the position from moving between the query and the truncation. A position past the end
  // makes the file longer, and the added part reads as zeros.
  std::lock_guard<std::mutex> lock(object->io);
  const off_t position = ::lseek(object->fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(object->fd, position) != 0) {
    SetLastError(zp::error_from_errno(errno));
    return FALSE;
  }
  return TRUE;
}

ZP_API BOOL WINAPI FlushFileBuffers(HANDLE file) {
  ZP_TRACE_CALL("FlushFileBuffers", "%p", file);
  auto object = zp::find_file(file);
  if (!object) return FALSE;
  // fsync gives EINVAL for descriptors that do not support syncing, such as some special files;
  // this counts as success.
  if (::fsync(object->fd) != 0 && errno != EINVAL) {
    SetLastError(zp::error_from_errno(errno));
    return FALSE;
  }
  return TRUE;
}

ZP_API BOOL WINAPI DeleteFileA(LPCSTR name) {
  ZP_TRACE_CALL("DeleteFileA", "%s", zp::quoted(name).c_str());
  if (!name || !*name) {
    SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = zp::host_path(name);
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    SetLastError(zp::path_error(errno, path));
    return FALSE;
  }
  if (S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Held until after unlink, so no CreateFileA in this process can register an open between the
  // check and the removal.
  std::lock_guard<std::mutex> lock(zp::sharing_mutex());
  if (!zp::deletion_allowed(info.st_dev, info.st_ino)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (::unlink(path.c_str()) != 0) {
    SetLastError(zp::error_from_errno(errno));
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
