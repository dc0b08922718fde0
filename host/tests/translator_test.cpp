/*
 * Checks the translator registry and the default stat and save paths of GEO_IOTranslator through
 * CountIO, whose format is short enough to compare as text. The fixture empties the registry
 * around each test and gives it a folder of its own, so that the entries left there show whether a
 * save cleaned up. HookIO runs code in the middle of a save, which is how the tests see the
 * temporary file that exists only until the save ends.
 */
#include <GEO/GEO_IOTranslator.h>
#include <GU/GU_Detail.h>
#include <UT/UT_WorkBuffer.h>
#include <gtest/gtest.h>
#include "host/standin/registry.h"
#include "host/standin/saves.h"

#include "testsupport/src/support.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Loads a file holding a point count; saves "points <count>". The outcome of a save is set
// per object.
class CountIO : public GEO_IOTranslator {
 public:
  // Fail and Throw are different ways out of a save: Fail writes its text and then reports false,
  // Throw leaves by an exception before it writes anything.
  enum class Save { Succeed, Fail, Throw };

  explicit CountIO(Save save = Save::Succeed) : save_(save) {}
  // Counts every CountIO that dies, on the stack or the heap, which lets a test see that the
  // registry deletes what it was given.
  ~CountIO() override { ++destroyed; }

  GEO_IOTranslator* cloneTranslator() const override { return new CountIO(save_); }
  const char* formatLabel() const override { return "Point counts"; }
  int acceptsExtension(const char* name) override { return std::string(name).ends_with(".count") ? 1 : 0; }
  int acceptsMagicNumber(uint32) override { return 0; }

  GA_Detail::IOStatus loadFromStream(GEO_Detail* detail, UT_IStream& stream) override {
    UT_WorkBuffer buffer;
    // The text "fail" is the controlled way to make a load fail. Any other text must begin with a
    // number, as std::stoll throws otherwise, for an empty file too.
    if (!stream.getAll(buffer) || buffer.toStdString() == "fail") return false;
    // Without a detail the stream is still read and the load still succeeds.
    if (detail) detail->appendPointBlock(std::stoll(buffer.toStdString()));
    return true;
  }

  GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) override {
    if (save_ == Save::Throw) throw std::runtime_error("save failed");
    stream << "points " << (detail ? detail->getNumPoints() : 0);
    return save_ == Save::Succeed;
  }

  // Shared by all tests and never reset, so only differences between two readings mean anything.
  static inline int destroyed = 0;

 private:
  Save save_;
};

class Translators : public testing::Test {
 protected:
  // The registry outlives a test, so it is emptied before as well as after: no test depends on
  // what ran earlier, and no translator stays registered.
  void SetUp() override { standin::clearTranslators(); }
  void TearDown() override { standin::clearTranslators(); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // A file that cannot be opened reads as "", the same as an empty one.
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts folders and links too, but not what lies inside subfolders.
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }

  // Each test's files in a folder of its own, which no other run on the machine shares.
  const testsupport::TempDir tmp_;
  // Members are initialized in order of declaration, so this must stay below `tmp_`, whose path it
  // takes.
  const std::filesystem::path dir_ = tmp_.path();
};

TEST_F(Translators, RegistryListsInOrderAndOwnsItsTranslators) {
  auto* first = new CountIO;
  auto* second = new CountIO;
  GU_Detail::registerIOTranslator(first);
  GU_Detail::registerIOTranslator(nullptr);
  GU_Detail::registerIOTranslator(second);
  GU_Detail::registerIOTranslator(first);
  // Null and the second registration of `first` are ignored, so four calls leave two entries. Held
  // twice, `first` would be deleted twice when the registry is cleared.
  ASSERT_EQ(standin::translatorCount(), 2);
  EXPECT_EQ(standin::translator(0), first);
  EXPECT_EQ(standin::translator(1), second);
  EXPECT_EQ(standin::translator(2), nullptr);
  EXPECT_EQ(standin::translator(-1), nullptr);
  const int destroyed = CountIO::destroyed;
  standin::clearTranslators();
  EXPECT_EQ(CountIO::destroyed, destroyed + 2);
  EXPECT_EQ(standin::translatorCount(), 0);
}

TEST_F(Translators, ListNoExtensionsByDefault) {
  CountIO io;
  UT_StringArray extensions;
  io.getFileExtensions(extensions);
  EXPECT_TRUE(extensions.empty());
}

TEST_F(Translators, StatLoadsTheFileByDefault) {
  {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path("three.count")) << "3";
    std::ofstream(path("bad.count")) << "fail";
  }
  CountIO io;
  GA_Stat stat;
  ASSERT_TRUE(io.fileStat(path("three.count").c_str(), stat));
  EXPECT_EQ(stat.getPointCount(), 3);
  EXPECT_EQ(stat.getPrimitiveCount(), 0);
  EXPECT_EQ(stat.getFileSize(), 1);
  EXPECT_FALSE(io.fileStat(path("bad.count").c_str(), stat));
  EXPECT_FALSE(io.fileStat(path("missing.count").c_str(), stat));
  EXPECT_FALSE(io.fileStat(nullptr, stat));
}

TEST_F(Translators, SaveToFileWritesWholeFilesOnly) {
  GU_Detail detail;
  detail.appendPointBlock(4);
  CountIO io;
  ASSERT_TRUE(io.fileSaveToFile(&detail, path("out.count").c_str()).success());
  EXPECT_EQ(read(path("out.count")), "points 4");
  EXPECT_EQ(files(), 1u);

  CountIO failing(CountIO::Save::Fail);
  CountIO throwing(CountIO::Save::Throw);
  // Three failures follow: one over an existing file, one at a new name and one by exception. The
  // old content must survive, no new file may appear, and the exception must reach the caller with
  // the temporary file already gone.
  EXPECT_FALSE(failing.fileSaveToFile(&detail, path("out.count").c_str()).success());
  EXPECT_FALSE(failing.fileSaveToFile(&detail, path("new.count").c_str()).success());
  EXPECT_THROW(throwing.fileSaveToFile(&detail, path("new.count").c_str()), std::runtime_error);
  EXPECT_EQ(read(path("out.count")), "points 4");
  EXPECT_EQ(files(), 1u);
  EXPECT_FALSE(io.fileSaveToFile(&detail, path("no/such/dir.count").c_str()).success());
  EXPECT_FALSE(io.fileSaveToFile(&detail, nullptr).success());
}

// A CountIO that calls `during` in the middle of its save.
class HookIO : public CountIO {
 public:
  explicit HookIO(std::function<void()> during) : during_(std::move(during)) {}
  GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) override {
    // Runs before any text is written, when the temporary file already stands in the folder.
    during_();
    return CountIO::saveToStream(detail, stream);
  }

 private:
  std::function<void()> during_;
};

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// The temporary file is new and its name unpredictable: a link planted where a name made of the
// process id would be is neither followed nor replaced, and the file it names is untouched.
TEST_F(Translators, SaveFollowsNoPlantedLink) {
  std::ofstream(path("notes.txt")) << "notes";
  const std::string planted = path("out.count") + ".tmp" + std::to_string(::getpid());
  std::filesystem::create_symlink(path("notes.txt"), planted);
  GU_Detail detail;
  detail.appendPointBlock(4);
  std::string temporary;
  HookIO io([&] {
    for (const std::string& name : names_in(dir_)) {
      // The planted name begins with "out.count", so this prefix picks out the save's own
      // temporary file.
      if (name.starts_with(".tmp")) temporary = name;
    }
  });
  ASSERT_TRUE(io.fileSaveToFile(&detail, path("out.count").c_str()).success());
  EXPECT_EQ(read(path("notes.txt")), "notes");
  EXPECT_EQ(read(path("out.count")), "points 4");
  EXPECT_FALSE(std::filesystem::is_symlink(path("out.count")));
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  // ".tmp" and ten letters or digits.
  EXPECT_EQ(temporary.size(), 14u) << temporary;
  // The notes, the planted link and the saved file; the temporary file is gone.
  EXPECT_EQ(files(), 3u);
}

TEST_F(Translators, SaveKeepsTheModeOfTheFileItReplaces) {
  // The mask belongs to the process and decides the mode of a new file. Fixed at 022, it turns
  // 0666 into the 0644 expected below, whatever the environment had set.
  const mode_t old_mask = ::umask(022);
  GU_Detail detail;
  CountIO io;
  const auto mode_of = [&](const char* name) {
    return std::filesystem::status(path(name)).permissions() & std::filesystem::perms::mask;
  };
  using std::filesystem::perms;
  ASSERT_TRUE(io.fileSaveToFile(&detail, path("new.count").c_str()).success());
  EXPECT_EQ(mode_of("new.count"), perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  // Modes 0600 and 0740 both differ from the 0644 of a new file, so a save that gave the file a
  // fresh mode would be noticed.
  for (const perms mode : {perms::owner_read | perms::owner_write, perms::owner_all | perms::group_read}) {
    std::filesystem::permissions(path("new.count"), mode);
    ASSERT_TRUE(io.fileSaveToFile(&detail, path("new.count").c_str()).success());
    EXPECT_EQ(mode_of("new.count"), mode);
  }
  ::umask(old_mask);
}

// A failed save leaves errno at the system's error, or 0 when the translator's own save
// failed; a name at the system's limit is saved.
TEST_F(Translators, SaveFailuresSayWhy) {
  std::ofstream(path("plain.count")) << "3";
  std::filesystem::create_directory(path("dir.count"));
  GU_Detail detail;
  CountIO io;
  CountIO failing(CountIO::Save::Fail);
  // With ".count" the long names have 252 + 6 = 258 and 249 + 6 = 255 bytes, on either side of a
  // limit of 255. The second one must be saved, so the temporary name cannot be the final name
  // with something added.
  const struct {
    const char* what;
    CountIO* translator;
    std::string name;
    int error;  // -1: saved
  } cases[] = {
      {"a missing folder", &io, "no/such/dir.count", ENOENT},
      {"a file as the folder", &io, "plain.count/x.count", ENOTDIR},
      {"a folder in the way", &io, "dir.count", EISDIR},
      {"a name over the limit", &io, std::string(252, 'n') + ".count", ENAMETOOLONG},
      {"a name at the limit", &io, std::string(249, 'n') + ".count", -1},
      {"the translator's own failure", &failing, "out.count", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects this value, so a save that fails without setting errno is noticed, even
    // where 0 is the right answer.
    errno = 12345;
    const bool saved = c.translator->fileSaveToFile(&detail, path(c.name).c_str()).success();
    // Success is mapped to -1, which lets one comparison cover the outcome and the reason.
    EXPECT_EQ(saved ? -1 : errno, c.error) << std::strerror(errno);
  }
  errno = 0;
  EXPECT_FALSE(io.fileSaveToFile(&detail, nullptr).success());
  EXPECT_EQ(errno, EINVAL);
  // Two entries were made by the test and one by the save at the limit, so the failed saves left
  // nothing.
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"dir.count", std::string(249, 'n') + ".count", "plain.count"}));
}

// What a signal handler calls removes the temporary file of a save in progress; the save then
// fails, leaving nothing.
TEST_F(Translators, PendingSavesAreRemovedOnRequest) {
  GU_Detail detail;
  std::vector<std::string> before, after;
  HookIO io([&] {
    before = names_in(dir_);
    // CountIO goes on to write its text and report success, so the save has to fail because its
    // file is gone, not because of the translator.
    standin::removePendingSaves();
    after = names_in(dir_);
  });
  EXPECT_FALSE(io.fileSaveToFile(&detail, path("out.count").c_str()).success());
  // Stops the test here if the list is empty, as `before[0]` is read next.
  ASSERT_EQ(before.size(), 1u);
  EXPECT_TRUE(before[0].starts_with(".tmp")) << before[0];
  EXPECT_TRUE(after.empty());
  EXPECT_EQ(files(), 0u);
}

TEST(IOStatus, IsASuccessFlag) {
  EXPECT_FALSE(GA_Detail::IOStatus().success());
  EXPECT_TRUE(GA_Detail::IOStatus(true).success());
  // The implicit conversion from bool is what lets a translator end with `return false`.
  const GA_Detail::IOStatus failed = false;
  EXPECT_FALSE(static_cast<bool>(failed));
}

}  // namespace
