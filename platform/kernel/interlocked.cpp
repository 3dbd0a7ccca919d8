// The Interlocked calls: sequentially consistent atomic operations, full barriers as in
// Win32.
#include "zoruvu_platform/kernel.h"

extern "C" {

// Returns the value after the addition, unlike InterlockedExchangeAdd, which returns the one
// before it.
ZP_API LONG WINAPI InterlockedIncrement(LONG volatile* addend) {
  return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

ZP_API LONG WINAPI InterlockedDecrement(LONG volatile* addend) {
  return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

ZP_API LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

ZP_API LONG WINAPI InterlockedCompareExchange(LONG volatile* destination, LONG exchange,
                                              LONG comparand) {
  // The `false` asks for the strong form, which does not fail spuriously. On a mismatch the
  // builtin writes the value it found into comparand; on a match comparand already equals it. With
  // 5 stored, comparand 5 and exchange 9 store 9 and return 5; comparand 4 leaves 5 and returns 5.
  __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;  // the value found, whether or not it was replaced
}

ZP_API LONG WINAPI InterlockedExchangeAdd(LONG volatile* addend, LONG value) {
  return __atomic_fetch_add(addend, value, __ATOMIC_SEQ_CST);
}

ZP_API PVOID WINAPI InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

ZP_API PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* destination,
                                                      PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  // The swap took place exactly when this equals the comparand the caller passed.
  return comparand;
}

}  // extern "C"
