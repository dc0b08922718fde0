#include <GEO/GEO_IOTranslator.h>
#include <GU/GU_Detail.h>
#include <UT/UT_WorkBuffer.h>
#include <gtest/gtest.h>
#include <standin/registry.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Loads a file holding a point count; saves "points <count>". The outcome of a save is set
// per object.
class CountIO : public GEO_IOTranslator {
 public:
  enum class Save { Succeed, Fail, Throw };

  explicit CountIO(Save save = Save::Succeed) : save_(save) {}
  ~CountIO() override { ++destroyed; }

  GEO_IOTranslator* cloneTranslator() const override { return new CountIO(save_); }
  const char* formatLabel() const override { return "Point counts"; }
  int acceptsExtension(const char* name) override { return std::string(name).ends_with(".count") ? 1 : 0; }
  int acceptsMagicNumber(uint32) override { return 0; }

  GA_Detail::IOStatus loadFromStream(GEO_Detail* detail, UT_IStream& stream) override {
    UT_WorkBuffer buffer;
    if (!stream.getAll(buffer) || buffer.toStdString() == "fail") return false;
    if (detail) detail->appendPointBlock(std::stoll(buffer.toStdString()));
    return true;
  }

  GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) override {
    if (save_ == Save::Throw) throw std::runtime_error("save failed");
    stream << "points " << (detail ? detail->getNumPoints() : 0);
    return save_ == Save::Succeed;
  }

  static inline int destroyed = 0;

 private:
  Save save_;
};

class Translators : public testing::Test {
 protected:
  void SetUp() override {
    standin::clearTranslators();
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("host_translator_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    standin::clearTranslators();
    std::filesystem::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }

  std::filesystem::path dir_;
};

TEST_F(Translators, RegistryListsInOrderAndOwnsItsTranslators) {
  auto* first = new CountIO;
  auto* second = new CountIO;
  GU_Detail::registerIOTranslator(first);
  GU_Detail::registerIOTranslator(nullptr);
  GU_Detail::registerIOTranslator(second);
  GU_Detail::registerIOTranslator(first);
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
  EXPECT_FALSE(failing.fileSaveToFile(&detail, path("out.count").c_str()).success());
  EXPECT_FALSE(failing.fileSaveToFile(&detail, path("new.count").c_str()).success());
  EXPECT_THROW(throwing.fileSaveToFile(&detail, path("new.count").c_str()), std::runtime_error);
  EXPECT_EQ(read(path("out.count")), "points 4");
  EXPECT_EQ(files(), 1u);
  EXPECT_FALSE(io.fileSaveToFile(&detail, path("no/such/dir.count").c_str()).success());
  EXPECT_FALSE(io.fileSaveToFile(&detail, nullptr).success());
}

TEST(IOStatus, IsASuccessFlag) {
  EXPECT_FALSE(GA_Detail::IOStatus().success());
  EXPECT_TRUE(GA_Detail::IOStatus(true).success());
  const GA_Detail::IOStatus failed = false;
  EXPECT_FALSE(static_cast<bool>(failed));
}

}  // namespace
