/*
 * Reads streams over memory and over files into a work buffer, and checks what the buffer holds
 * after success and after failure. Reading appends what is left of the stream, so a second read
 * succeeds and adds nothing. Failures are reported by return values and leave the buffer's
 * contents alone.
 */
#include <UT/UT_IStream.h>
#include <UT/UT_WorkBuffer.h>
#include <gtest/gtest.h>
#include "host/standin/streams.h"

#include "testsupport/src/support.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test's files in a folder of its own, which no other run on the machine shares.
class StreamFiles : public testing::Test {
 protected:
  // Binary mode keeps the bytes unchanged. The temporary stream is closed at the end of its
  // statement, so the file is complete when the path is returned.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  const testsupport::TempDir tmp_;
  // Initialised from tmp_, so it has to be declared after it.
  const std::filesystem::path dir_ = tmp_.path();
};

TEST(IStream, ReadsWhatIsLeftOfItsBytes) {
  // The length is given because the text contains a null byte, at which a plain C string would
  // end.
  const std::string bytes("a\0b\xff", 4);
  UT_IStream stream(bytes.data(), static_cast<exint>(bytes.size()));
  EXPECT_EQ(stream.getFilename(), nullptr);
  EXPECT_FALSE(stream.isError());
  UT_WorkBuffer buffer;
  buffer.append("x");
  ASSERT_TRUE(stream.getAll(buffer));
  EXPECT_EQ(buffer.toStdString(), "x" + bytes);
  ASSERT_TRUE(stream.getAll(buffer));
  EXPECT_EQ(buffer.length(), 5);
}

TEST(IStream, ForcedFailureLeavesTheBufferAsItWas) {
  UT_IStream stream("abc", 3);
  standin::setForcedFailure(stream, true);
  UT_WorkBuffer buffer;
  buffer.append("kept");
  EXPECT_FALSE(stream.getAll(buffer));
  EXPECT_EQ(buffer.toStdString(), "kept");
  standin::setForcedFailure(stream, false);
  // The forced failure consumed nothing, so the full "abc" is still there to be read.
  EXPECT_TRUE(stream.getAll(buffer));
  EXPECT_EQ(buffer.toStdString(), "keptabc");
}

TEST_F(StreamFiles, ReadsAWholeFileAndKnowsItsPath) {
  std::string bytes(200000, '\0');
  // Since 7 is odd, any 256 consecutive bytes contain every byte value once, null included.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const std::string path = write("big.vtk", bytes);
  UT_IStream stream = standin::openFile(path.c_str());
  EXPECT_STREQ(stream.getFilename(), path.c_str());
  UT_WorkBuffer buffer;
  ASSERT_TRUE(stream.getAll(buffer));
  EXPECT_EQ(buffer.toStdString(), bytes);
  ASSERT_TRUE(stream.getAll(buffer));
  EXPECT_EQ(buffer.length(), 200000);

  UT_IStream moved(std::move(stream));
  EXPECT_STREQ(moved.getFilename(), path.c_str());
}

TEST_F(StreamFiles, ReadsALongFileAfterWhatTheBufferHolds) {
  // Nine mebibytes, 9437184 bytes, read behind the four already in the buffer.
  std::string bytes(std::size_t{9} << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
  UT_IStream stream = standin::openFile(write("long.vtu", bytes).c_str());
  UT_WorkBuffer buffer;
  buffer.append("head");
  ASSERT_TRUE(stream.getAll(buffer));
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
  EXPECT_TRUE(buffer.view() == "head" + bytes);
  EXPECT_EQ(buffer.buffer()[buffer.length()], '\0');
}

TEST(WorkBuffer, AppendsItsOwnContents) {
  UT_WorkBuffer buffer;
  EXPECT_STREQ(buffer.buffer(), "");
  buffer.append("abc");
  // The view points into the buffer being appended to, so growth must not lose the source bytes.
  // Six doublings turn 3 characters into 3 * 64 = 192.
  for (int i = 0; i < 6; ++i) buffer.append(buffer.view());
  EXPECT_EQ(buffer.length(), 3 * 64);
  EXPECT_EQ(buffer.view().substr(183), "abcabcabc");
  buffer.append('d');
  // 189 is 192 - 3, the start of the last "abc", now followed by the new character.
  EXPECT_STREQ(buffer.buffer() + 189, "abcd");
  buffer.clear();
  EXPECT_TRUE(buffer.isEmpty());
  EXPECT_STREQ(buffer.buffer(), "");
}

TEST_F(StreamFiles, ReadsAnEmptyFile) {
  UT_IStream stream = standin::openFile(write("empty.vtk", "").c_str());
  UT_WorkBuffer buffer;
  EXPECT_TRUE(stream.getAll(buffer));
  EXPECT_EQ(buffer.length(), 0);
}

TEST_F(StreamFiles, FailsOnAMissingFileOrADirectory) {
  const std::string missing = (dir_ / "missing.vtk").string();
  // Opening a missing file does not throw; the stream carries the error and still knows its path.
  UT_IStream absent = standin::openFile(missing.c_str());
  EXPECT_TRUE(absent.isError());
  EXPECT_STREQ(absent.getFilename(), missing.c_str());
  UT_WorkBuffer buffer;
  EXPECT_FALSE(absent.getAll(buffer));

  // For a directory the check is on the read, which must fail and add nothing.
  UT_IStream directory = standin::openFile(dir_.string().c_str());
  EXPECT_FALSE(directory.getAll(buffer));
  EXPECT_EQ(buffer.length(), 0);
}

TEST_F(StreamFiles, ForcedFailureAppliesToFiles) {
  UT_IStream stream = standin::openFile(write("a.vtk", "abc").c_str());
  standin::setForcedFailure(stream, true);
  UT_WorkBuffer buffer;
  EXPECT_FALSE(stream.getAll(buffer));
  EXPECT_EQ(buffer.length(), 0);
}

}  // namespace
