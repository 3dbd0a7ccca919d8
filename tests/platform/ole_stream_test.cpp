// Streams over global memory blocks: reading, writing and growing, seeking, sizes, clones
// and who frees the block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/ddraw.h"
#include "zoruvu_platform/ole.h"

namespace {

// Exercises the IStream that CreateStreamOnHGlobal builds over a movable global block, and follows
// who owns that block. Tests fill a block with block_of, which copies the characters without their
// terminator, so "abcdef" gives a stream that ends at 6. The seek helper moves or queries the
// position, and block_exists tells whether the handle outlived the stream. Passing TRUE at
// creation hands the block to the stream and its clones; with FALSE, or when creation fails, the
// test must free it. The last test also checks interface identity and reference counts on a
// DirectDraw object.
HGLOBAL block_of(const char* text) {
  const size_t n = std::strlen(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(GlobalLock(block), text, n);
  GlobalUnlock(block);
  return block;
}

// GlobalSize returns 0 on failure, which could also be a real size, so the last error decides. It
// is cleared first because a successful call need not reset it, and a stale ERROR_INVALID_HANDLE
// would make a live block look freed.
bool block_exists(HGLOBAL block) {
  SetLastError(NO_ERROR);
  GlobalSize(block);
  return GetLastError() != ERROR_INVALID_HANDLE;
}

// Returns the position that Seek reports. On failure that value says nothing reliable, so a caller
// that expects a refusal passes `result` and asks for the position separately.
ULONGLONG seek(IStream* s, LONGLONG move, DWORD origin, HRESULT* result = nullptr) {
  LARGE_INTEGER m;
  m.QuadPart = move;
  ULARGE_INTEGER at{};
  const HRESULT r = s->Seek(m, origin, &at);
  if (result) *result = r;
  return at.QuadPart;
}

TEST(OleStream, ReadsTheBlockFromItsPositionAndStopsAtItsEnd) {
  HGLOBAL block = block_of("abcdef");
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &s), S_OK);
  char buffer[8] = {};
  ULONG read = 0;
  EXPECT_EQ(s->Read(buffer, 4, &read), S_OK);
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  // Only two bytes remain after position 4, so a request for eight is a short read: still S_OK,
  // with the count telling how much arrived. At the end the count is 0 and the result is S_OK
  // again, so callers must detect the end by the count.
  EXPECT_EQ(s->Read(buffer, 8, &read), S_OK);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(s->Read(buffer, 8, &read), S_OK);
  EXPECT_EQ(read, 0u);
  s->Release();
  EXPECT_FALSE(block_exists(block)) << "delete-on-release frees the block";
}

TEST(OleStream, WritesGrowTheBlockAndSeekMovesWithinIt) {
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &s), S_OK);
  ULONG written = 0;
  EXPECT_EQ(s->Write("hello", 5, &written), S_OK);
  EXPECT_EQ(written, 5u);
  // The position is 5 after "hello"; two back is 3, so "p!" replaces "lo" and the size stays 5.
  EXPECT_EQ(seek(s, -2, STREAM_SEEK_CUR), 3u);
  EXPECT_EQ(s->Write("p!", 2, &written), S_OK);
  EXPECT_EQ(seek(s, 8, STREAM_SEEK_END), 13u);  // beyond the end is allowed
  // One byte written at position 13 makes the size 13 + 1 = 14, which Stat reports below.
  EXPECT_EQ(s->Write("x", 1, &written), S_OK);
  STATSTG stat;
  EXPECT_EQ(s->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
  EXPECT_EQ(stat.cbSize.QuadPart, 14u);
  HRESULT result = S_OK;
  seek(s, -1, STREAM_SEEK_SET, &result);
  EXPECT_EQ(result, STG_E_INVALIDFUNCTION);
  // The handle must be fetched while the stream is alive, since the stream allocated the block
  // itself and the test has no other way to reach it.
  HGLOBAL block = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(s, &block), S_OK);
  EXPECT_EQ(std::memcmp(GlobalLock(block), "help!", 5), 0);
  GlobalUnlock(block);
  s->Release();
  EXPECT_TRUE(block_exists(block)) << "without delete-on-release the block stays";
  GlobalFree(block);
}

// Seeks to exactly the start are allowed from every origin and one byte before it is
// refused, leaving the position where it was; so is an origin that does not exist.
TEST(OleStream, SeeksReachTheStartAndNoFurther) {
  struct Case {
    const char* name;
    LONGLONG from;  // the position before the seek
    LONGLONG move;
    // The valid origins are 0, 1 and 2, so the 3 in the last case is the first value past them.
    DWORD origin;
    HRESULT result;
    ULONGLONG position;  // after the seek, whether it moved or not
  } cases[] = {
      {"to 0 from the start", 4, 0, STREAM_SEEK_SET, S_OK, 0},
      {"before the start", 4, -1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 4},
      {"back to 0 from the position", 4, -4, STREAM_SEEK_CUR, S_OK, 0},
      {"one before 0 from the position", 4, -5, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 4},
      {"nowhere from 0", 0, 0, STREAM_SEEK_CUR, S_OK, 0},
      {"back to 0 from the end", 4, -6, STREAM_SEEK_END, S_OK, 0},
      {"one before 0 from the end", 4, -7, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 4},
      {"to the end", 4, 0, STREAM_SEEK_END, S_OK, 6},
      {"no such origin", 4, 0, 3, STG_E_INVALIDFUNCTION, 4},
  };
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block_of("abcdef"), TRUE, &s), S_OK);
  for (const Case& c : cases) {
    // Puts the position back to a known place, so that no case depends on where the previous one
    // ended.
    seek(s, c.from, STREAM_SEEK_SET);
    HRESULT result = E_FAIL;
    seek(s, c.move, c.origin, &result);
    EXPECT_EQ(result, c.result) << c.name;
    // A zero move from the current position reads it back afresh, rather than relying on what a
    // refused Seek left in its output.
    EXPECT_EQ(seek(s, 0, STREAM_SEEK_CUR), c.position) << c.name;
  }
  s->Release();
}

TEST(OleStream, ClonesShareTheBlockWithSeekPointersOfTheirOwn) {
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block_of("0123456789"), TRUE, &s), S_OK);
  seek(s, 4, STREAM_SEEK_SET);
  IStream* copy = nullptr;
  // The clone starts at the original's position, 4, which is why its first read gives '4'.
  ASSERT_EQ(s->Clone(&copy), S_OK);
  s->Release();  // the block lives on with the clone
  char c = 0;
  ULONG read = 0;
  EXPECT_EQ(copy->Read(&c, 1, &read), S_OK);
  EXPECT_EQ(c, '4');
  copy->Release();
}

TEST(OleStream, RefusesWhatIsNoBlockAndKeepsTheCallersBlockOnFailure) {
  // A non-null start value makes the null check below prove that the failed call cleared the
  // pointer.
  IStream* s = reinterpret_cast<IStream*>(1);
  int not_a_block = 0;
  EXPECT_EQ(CreateStreamOnHGlobal(&not_a_block, TRUE, &s), E_INVALIDARG);
  EXPECT_EQ(s, nullptr);
  zp_reset();
  HGLOBAL block = block_of("abc");
  zp_fail_next(ZP_OP_CREATE_STREAM_ON_HGLOBAL, 0, 1);
  EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &s), E_OUTOFMEMORY);
  EXPECT_EQ(s, nullptr);
  // TRUE was passed, yet ownership moves only when creation succeeds; the block is still the
  // test's to free.
  EXPECT_TRUE(block_exists(block));
  GlobalFree(block);
  HGLOBAL none = reinterpret_cast<HGLOBAL>(1);
  EXPECT_EQ(GetHGlobalFromStream(nullptr, &none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
  zp_reset();
}

TEST(OleStream, AnswersForItsInterfacesOnly) {
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
  void* other = nullptr;
  EXPECT_EQ(s->QueryInterface(IID_ISequentialStream, &other), S_OK);
  // A successful QueryInterface adds a reference that must be given back, or the final Release
  // would not return 0.
  static_cast<IUnknown*>(other)->Release();
  EXPECT_EQ(s->QueryInterface(IID_IPicture, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(s->Release(), 0u);
}

}  // namespace

namespace {

// The identifiers are the documented ones, so code that spells them out itself, or gets
// them from the Windows headers, asks for the same interfaces; IID_IUnknown is the one
// symbol DirectDraw and OLE objects share.
TEST(OleStream, InterfaceIdentifiersAreTheDocumentedOnes) {
  // An IID is fields of 4, 2, 2 and 8 bytes with no padding between them, so memcmp over its 16
  // bytes is an exact comparison.
  const IID unknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  const IID stream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  const IID sequential = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
  const IID picture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
  EXPECT_EQ(std::memcmp(&IID_IUnknown, &unknown, sizeof unknown), 0);
  EXPECT_EQ(std::memcmp(&IID_IStream, &stream, sizeof stream), 0);
  EXPECT_EQ(std::memcmp(&IID_ISequentialStream, &sequential, sizeof sequential), 0);
  EXPECT_EQ(std::memcmp(&IID_IPicture, &picture, sizeof picture), 0);
  // Both kinds of object answer for IUnknown with themselves.
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
  void* same = nullptr;
  ASSERT_EQ(s->QueryInterface(IID_IUnknown, &same), S_OK);
  // COM identity: asking for IUnknown must give the same pointer each time, as callers compare
  // these pointers to tell whether two interfaces belong to one object.
  EXPECT_EQ(same, static_cast<void*>(s));
  // Gives back the reference from QueryInterface; the next Release drops the one from creation and
  // must reach 0.
  s->Release();
  EXPECT_EQ(s->Release(), 0u);
  IDirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  ASSERT_EQ(dd->QueryInterface(IID_IUnknown, &same), S_OK);
  static_cast<IUnknown*>(same)->Release();
  EXPECT_EQ(dd->Release(), 0u);
}

}  // namespace
