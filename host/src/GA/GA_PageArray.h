#pragma once
// The paged storage of the stand-in's attributes: values of GA_PAGE_SIZE elements by offset per
// page, the components of an element adjacent. A page is constant (one tuple for every element
// of the page) until its first write makes it hold a value per element. New pages are constant,
// holding the attribute's defaults.
//
// Every write checks its page: two threads writing one page in one write epoch (between the
// start and end of the host's parallel loops) is a fault of the caller, which stops the process
// with a message naming the attribute.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include <GA/GA_Types.h>

#include "../internal/UT_HostState.h"

template <typename T>
class GA_PageArray {
 public:
  explicit GA_PageArray(int tuple, const char* name) : tuple_(tuple), name_(name) {}

  int tuple() const { return tuple_; }
  GA_Size pages() const { return static_cast<GA_Size>(pages_.size()); }
  bool isConstant(GA_Size page) const { return pages_[static_cast<std::size_t>(page)].values.size() == std::size_t(tuple_); }

  // Grows to `slots` elements; the new ones hold `defaults` (one value per component).
  void grow(GA_Size old_slots, GA_Size slots, const std::vector<T>& defaults) {
    if (slots <= old_slots) return;
    // The new elements of a page that holds values get the defaults; a constant page holds
    // them already only when its value is the defaults.
    if (old_slots % GA_PAGE_SIZE != 0) {
      Page& last = pages_.back();
      if (last.values.size() == std::size_t(tuple_) && last.values != defaults) harden(last);
      if (last.values.size() != std::size_t(tuple_)) {
        const GA_Size page_end = std::min<GA_Size>(slots, (old_slots | (GA_PAGE_SIZE - 1)) + 1);
        for (GA_Size e = old_slots; e < page_end; ++e) {
          for (int c = 0; c < tuple_; ++c) last.values[index(e, c)] = defaults[std::size_t(c)];
        }
      }
    }
    const auto needed = static_cast<std::size_t>((slots + GA_PAGE_SIZE - 1) >> GA_PAGE_BITS);
    while (pages_.size() < needed) pages_.emplace_back().values = defaults;
  }

  T get(GA_Offset offset, int component) const {
    const Page& page = pages_[static_cast<std::size_t>(offset >> GA_PAGE_BITS)];
    return page.values.size() == std::size_t(tuple_) ? page.values[std::size_t(component)]
                                                     : page.values[index(offset, component)];
  }

  void set(GA_Offset offset, int component, T value) {
    Page& page = writable(offset >> GA_PAGE_BITS);
    page.values[index(offset, component)] = value;
  }

  // Component `component` of the elements [start, start + n), each through `read`:
  // out[i * stride] = read(value).
  template <typename U, typename Read>
  void getBlock(GA_Offset start, GA_Size n, U* out, int stride, int component, Read read) const {
    for (GA_Size i = 0; i < n;) {
      const GA_Offset offset = start + i;
      const Page& page = pages_[static_cast<std::size_t>(offset >> GA_PAGE_BITS)];
      const GA_Size in_page = std::min<GA_Size>(n - i, GA_PAGE_SIZE - (offset & (GA_PAGE_SIZE - 1)));
      if (page.values.size() == std::size_t(tuple_)) {
        const U value = read(page.values[std::size_t(component)]);
        for (GA_Size k = 0; k < in_page; ++k) out[(i + k) * stride] = value;
      } else {
        const T* from = page.values.data() + index(offset, component);
        for (GA_Size k = 0; k < in_page; ++k) out[(i + k) * stride] = read(from[k * tuple_]);
      }
      i += in_page;
    }
  }

  // The same for writes: value = write(in[i * stride]).
  template <typename U, typename Write>
  void setBlock(GA_Offset start, GA_Size n, const U* in, int stride, int component, Write write) {
    for (GA_Size i = 0; i < n;) {
      const GA_Offset offset = start + i;
      Page& page = writable(offset >> GA_PAGE_BITS);
      const GA_Size in_page = std::min<GA_Size>(n - i, GA_PAGE_SIZE - (offset & (GA_PAGE_SIZE - 1)));
      T* to = page.values.data() + index(offset, component);
      for (GA_Size k = 0; k < in_page; ++k) to[k * tuple_] = write(in[(i + k) * stride]);
      i += in_page;
    }
  }

 private:
  struct Page {
    Page() = default;
    std::vector<T> values;  // `tuple_` values while constant, GA_PAGE_SIZE * `tuple_` after
    std::atomic<std::uint64_t> writer{0};  // the epoch and thread of the last write
  };

  std::size_t index(GA_Offset offset, int component) const {
    return static_cast<std::size_t>((offset & (GA_PAGE_SIZE - 1)) * tuple_ + component);
  }

  void harden(Page& page) const {
    std::vector<T> values(static_cast<std::size_t>(GA_PAGE_SIZE * tuple_));
    for (std::size_t at = 0; at < values.size(); ++at) values[at] = page.values[at % std::size_t(tuple_)];
    page.values.swap(values);
  }

  Page& writable(GA_Size number) {
    Page& page = pages_[static_cast<std::size_t>(number)];
    noteWrite(page, number);
    if (page.values.size() == std::size_t(tuple_)) harden(page);
    return page;
  }

  void noteWrite(Page& page, GA_Size number) const {
    const std::uint64_t epoch = UTwriteEpoch();
    const std::uint64_t mine = (epoch << 24) | (UTthreadOrdinal() & 0xFFFFFF);
    std::uint64_t seen = page.writer.load(std::memory_order_acquire);
    for (;;) {
      if (seen == mine) return;
      if ((seen >> 24) == epoch) {
        std::fprintf(stderr,
                     "stand-in host: two threads wrote page %lld of attribute \"%s\" at once; the host allows one "
                     "writer per page\n",
                     static_cast<long long>(number), name_);
        std::abort();
      }
      if (page.writer.compare_exchange_weak(seen, mine, std::memory_order_acq_rel)) return;
    }
  }

  int tuple_;
  const char* name_;
  std::deque<Page> pages_;
};
