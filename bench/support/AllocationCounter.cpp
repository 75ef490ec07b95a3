#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

// glibc's allocator under its own names. A program may replace malloc and its family (glibc's
// manual, "Replacing malloc"); calls from the libraries, from operator new and from glibc itself
// then come here.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace bench::support {
namespace {

std::atomic<std::uint64_t> allocations{0};

// With PLOVANTIX_BENCH_TRACE set, every allocation of a measured frame writes its call stack to
// stderr (raw addresses with their objects, for addr2line), which is how one finds what allocates.
thread_local bool tracing = false;  // the stack writer's own allocations are not traced
int traceState = -1;                // -1 not decided yet, 0 off, 1 on

void Trace() {
  if (tracing) return;
  tracing = true;
  if (traceState < 0) {
    traceState = std::getenv("PLOVANTIX_BENCH_TRACE") ? 1 : 0;
    void* warm[2];
    if (traceState) ::backtrace(warm, 2);  // loads the unwinder now, not inside a traced call
  }
  if (traceState == 1) {
    void* frames[24];
    const int n = ::backtrace(frames, 24);
    char mark[] = "-- allocation in a measured frame of kind 0\n";
    mark[sizeof(mark) - 3] = static_cast<char>('0' + support::measuring % 10);
    (void)!::write(2, mark, sizeof(mark) - 1);
    ::backtrace_symbols_fd(frames, n, 2);
  }
  tracing = false;
}

std::atomic<std::uint64_t> driverAllocations{0};
thread_local std::uint64_t threadAllocations = 0;  // static TLS of the executable: no allocation to reach it
thread_local std::uint64_t threadDriverAllocations = 0;

// Whether the code that called the allocator lies in the OpenGL driver (Mesa's, which calls malloc
// and calloc itself). Looked up only while a frame is measured.
bool InDriver(void* caller) {
  Dl_info info;
  if (!::dladdr(caller, &info) || !info.dli_fname) return false;
  const char* name = info.dli_fname;
  return std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "libGLX_mesa") ||
         std::strstr(name, "libEGL_mesa") || std::strstr(name, "libglapi");
}

inline void Count(void* caller) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
  if (support::measuring) {
    if (InDriver(caller)) {
      driverAllocations.fetch_add(1, std::memory_order_relaxed);
      ++threadDriverAllocations;
    }
    Trace();
  }
}

}  // namespace
}  // namespace bench::support

namespace bench::support {
volatile int measuring = 0;
std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
std::uint64_t ThreadAllocationCount() { return threadAllocations; }
std::uint64_t DriverAllocationCount() { return driverAllocations.load(std::memory_order_relaxed); }
std::uint64_t ThreadDriverAllocationCount() { return threadDriverAllocations; }
}  // namespace bench::support

extern "C" {

void* malloc(std::size_t size) noexcept {
  bench::support::Count(__builtin_return_address(0));
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  bench::support::Count(__builtin_return_address(0));
  return __libc_calloc(count, size);
}

// Growing or shrinking a block is an allocation (it may move); realloc(p, 0) frees and is not.
void* realloc(void* memory, std::size_t size) noexcept {
  if (size != 0 || !memory) bench::support::Count(__builtin_return_address(0));
  return __libc_realloc(memory, size);
}

void free(void* memory) noexcept { __libc_free(memory); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  bench::support::Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  bench::support::Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  bench::support::Count(__builtin_return_address(0));
  void* memory = __libc_memalign(alignment, size);
  if (!memory && size != 0) return ENOMEM;
  *out = memory;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  bench::support::Count(__builtin_return_address(0));
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
  bench::support::Count(__builtin_return_address(0));
  return __libc_pvalloc(size);
}

}  // extern "C"
