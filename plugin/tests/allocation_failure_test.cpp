// Memory running out anywhere in a load or a save, met through the module as the host loads
// it: every allocation of the call in turn fails once, and the translator returns a status
// each time instead of ending the process. The global operator new is replaced, so this is a
// program of its own.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include <GU/GU_Detail.h>
#include <UT/UT_ExtensionList.h>
#include <UT/UT_IStream.h>
#include "host/standin/registry.h"
#include "host/standin/streams.h"

#include "host_details.hpp"
#include "module.hpp"
#include "testsupport/src/allocation_hook.hpp"
#include "testsupport/src/support.hpp"

namespace {
// Allocations left before the one that fails; negative for none.
std::atomic<long> allocations_left{-1};
void fail_one_allocation() {
  if (allocations_left.load() >= 0 && allocations_left.fetch_sub(1) == 0) throw std::bad_alloc();
}
}  // namespace

namespace plugin::test {
namespace {

// Standard error goes nowhere while it lives: each failure costs a line.
class QuietErrors {
 public:
  QuietErrors() : saved_(dup(2)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietErrors() {
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_;
};

struct Outcome {
  long failures = 0;         // calls in which an allocation failed
  long succeeded_anyway = 0;  // of those, calls that still reported success
  bool finished = false;     // a call ran with no allocation failing
};

// Runs `call` with allocation k failing after it calls arm(), for k = 0, 1, ... until a call
// makes no k-th allocation; `call` makes what it needs before arming and returns the
// translator's status.
template <class Call>
Outcome fail_each_allocation(Call&& call) {
  Outcome outcome;
  const QuietErrors quiet;
  for (long k = 0; k < 100000; ++k) {
    const bool ok = call([k] {
      allocations_left = k;
      testsupport::allocation_hook = fail_one_allocation;
    });
    testsupport::allocation_hook = nullptr;
    const bool failed = allocations_left.load() < 0;
    allocations_left = -1;
    if (!failed) {
      outcome.finished = ok;
      break;
    }
    ++outcome.failures;
    outcome.succeeded_anyway += ok;
  }
  return outcome;
}

class AllocationFailure : public testing::Test {
 protected:
  void SetUp() override { register_module(); }
  void TearDown() override {
    standin::clearTranslators();
    UTgetGeoExtensions()->clear();
  }
};

// A load copies the model's pieces, and so their value buffers (skelda::DataBuffer): the copy
// of a buffer that runs out of memory must leave nothing half made behind. A load that runs out
// fails, the detail holding none of its points and primitives.
TEST_F(AllocationFailure, LoadsReturnAStatus) {
  for (const char* file : {"ugrid_legacy_v42_binary.vtk", "ugrid_appended_b64_zlib_h32_le.vtu", "par_poly_2p.pvtp"}) {
    SCOPED_TRACE(file);
    const std::string path = (testsupport::corpus_dir() / file).string();
    GEO_IOTranslator* translator = nullptr;
    for (GA_Size i = 0; i < standin::translatorCount(); ++i) {
      if (standin::translator(i)->acceptsExtension(path.c_str())) translator = standin::translator(i);
    }
    ASSERT_NE(translator, nullptr);
    long left_behind = 0;
    const Outcome outcome = fail_each_allocation([&](auto arm) {
      GU_Detail detail;
      UT_IStream stream = standin::openFile(path.c_str());
      arm();
      const bool loaded = translator->loadFromStream(&detail, stream).success();
      testsupport::allocation_hook = nullptr;
      if (!loaded && (detail.getNumPoints() > 0 || detail.getNumPrimitives() > 0)) ++left_behind;
      return loaded;
    });
    EXPECT_TRUE(outcome.finished);
    EXPECT_GT(outcome.failures, 10);
    EXPECT_EQ(outcome.succeeded_anyway, 0);
    EXPECT_EQ(left_behind, 0);
  }
}

TEST_F(AllocationFailure, SavesReturnAStatus) {
  for (const char* label : {kLegacyLabel, kVtuLabel, kVtpLabel}) {
    SCOPED_TRACE(label);
    GU_Detail detail;
    build(detail, Shape::TrianglesAndTet);
    GEO_IOTranslator* translator = translator_labelled(label);
    const Outcome outcome = fail_each_allocation([&](auto arm) {
      std::ostringstream out;
      arm();
      return translator->saveToStream(&detail, out).success();
    });
    EXPECT_TRUE(outcome.finished);
    EXPECT_GT(outcome.failures, 10);
    // Where the first driver ran out, the point cloud was saved instead.
    EXPECT_GT(outcome.succeeded_anyway, 0);
  }
}

}  // namespace
}  // namespace plugin::test
