/*
 * Holds the recorded block builds of each detail, keyed by the detail's address, with one mutex
 * around every access to the map.
 */
#include <map>
#include <mutex>
#include <utility>

#include "../internal/SI_Records.h"

namespace {

// Never destroyed, so that details that outlive static destruction can still leave.
std::mutex& records_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::map<const GA_Detail*, std::vector<standin::BlockBuild>>& records() {
  static auto* by_detail = new std::map<const GA_Detail*, std::vector<standin::BlockBuild>>;
  return *by_detail;
}

}  // namespace

void SIrecordBlockBuild(const GA_Detail* detail, standin::BlockBuild build) {
  const std::lock_guard lock(records_mutex());
  records()[detail].push_back(std::move(build));
}

void SIforgetDetail(const GA_Detail* detail) {
  const std::lock_guard lock(records_mutex());
  // A later detail may get the same address, and would inherit any records left here.
  records().erase(detail);
}

std::vector<standin::BlockBuild> standin::blockBuilds(const GA_Detail& detail) {
  const std::lock_guard lock(records_mutex());
  const auto found = records().find(&detail);
  // Returns a copy made under the lock; using find keeps a query from adding an empty entry.
  return found == records().end() ? std::vector<BlockBuild>{} : found->second;
}

void standin::clearBlockBuilds(const GA_Detail& detail) { SIforgetDetail(&detail); }
