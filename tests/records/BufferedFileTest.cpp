/*
 * Writes files to the temporary directory and reads them back through OpenBuffered, ReadByte,
 * ReadBlock and BufferedSeek, checking bytes, positions and the end flag. The fixture holds one
 * path and one BufferedFile; a test writes the file, then opens it, and TearDown closes and
 * deletes it. BufferedPos gives the offset of the last byte delivered, and atEnd is raised by a
 * read that finds no byte, not by the read of the last one.
 */
#include "records/BufferedFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class BufferedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs from writing over each other's file.
        path_ = (std::filesystem::path(::testing::TempDir()) /
                 ("vorlin_buffered_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
    }
    void TearDown() override {
        CloseBuffered(file_);
        std::remove(path_.c_str());
    }
    // Writes a file whose byte i is a pattern that differs between neighbouring 20000-byte
    // blocks, so a wrong fill or a stale buffer shows up.
    std::vector<uint8_t> WritePatternFile(int size) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // The i / 20000 term sets the blocks apart: byte 0 is 1, while byte 20000 is 140002 mod
        // 256 = 226.
        for (int i = 0; i < size; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + i / 20000 + 1);
        WriteFile(bytes);
        return bytes;
    }
    void WriteFile(const std::vector<uint8_t>& bytes) {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        // A fatal assertion needs a void function and returns only from here, so the calling test
        // goes on after a failure.
        ASSERT_NE(out, nullptr);
        // An empty vector may have a null data pointer; fopen has already made the empty file.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    std::string path_;
    BufferedFile file_;
};

TEST_F(BufferedFileTest, RefusesMissingFile) {
    EXPECT_FALSE(OpenBuffered(path_ + ".missing", file_));
    // A failed open must still leave file_ readable, as a file already at its end.
    EXPECT_EQ(ReadByte(file_), 0);
    EXPECT_TRUE(file_.atEnd);
}

TEST_F(BufferedFileTest, ThreeByteFileGivesItsBytesThenZeroAtEnd) {
    WriteFile({0x11, 0xC3, 0xFF});
    ASSERT_TRUE(OpenBuffered(path_, file_));
    // The buffer is no larger than the file when the file is below the capacity.
    EXPECT_EQ(file_.bufSize, 3);
    EXPECT_EQ(BufferedPos(file_), -1);
    EXPECT_EQ(ReadByte(file_), 0x11);
    EXPECT_EQ(BufferedPos(file_), 0);
    EXPECT_EQ(ReadByte(file_), 0xC3);
    EXPECT_EQ(ReadByte(file_), 0xFF);
    // The last byte has been delivered but no read has failed yet, so the flag is still down.
    EXPECT_FALSE(file_.atEnd);
    EXPECT_EQ(BufferedPos(file_), 2);
    EXPECT_EQ(ReadByte(file_), 0);
    EXPECT_TRUE(file_.atEnd);
    EXPECT_EQ(ReadByte(file_), 0);
}

TEST_F(BufferedFileTest, EmptyFileIsAtEndAtOnce) {
    WriteFile({});
    // Unlike a missing file, an empty one opens; only the first read finds the end.
    ASSERT_TRUE(OpenBuffered(path_, file_));
    EXPECT_EQ(ReadByte(file_), 0);
    EXPECT_TRUE(file_.atEnd);
}

TEST_F(BufferedFileTest, FiftyThousandBytesArriveInThreeFills) {
    const std::vector<uint8_t> bytes = WritePatternFile(50000);
    ASSERT_TRUE(OpenBuffered(path_, file_));
    EXPECT_EQ(file_.bufSize, kBufferedFileCapacity);
    std::vector<int> fillSizes;
    for (int i = 0; i < 50000; ++i) {
        const uint8_t byte = ReadByte(file_);
        // pos is 1 just after the first byte of a fresh fill was taken, so len is then the size of
        // that fill.
        if (file_.pos == 1) fillSizes.push_back(file_.len);
        ASSERT_EQ(byte, bytes[static_cast<size_t>(i)]) << "at offset " << i;
        ASSERT_EQ(BufferedPos(file_), i);
    }
    EXPECT_EQ(fillSizes, (std::vector<int>{20000, 20000, 10000}));
    EXPECT_FALSE(file_.atEnd);
    EXPECT_EQ(ReadByte(file_), 0);
    EXPECT_TRUE(file_.atEnd);
}

TEST_F(BufferedFileTest, SeekToLast769BytesDeliversThemExactly) {
    const std::vector<uint8_t> bytes = WritePatternFile(50000);
    ASSERT_TRUE(OpenBuffered(path_, file_));
    // Read into the middle of the first buffer so the seek has to drop a filled buffer.
    for (int i = 0; i < 300; ++i) ReadByte(file_);
    BufferedSeek(file_, 50000 - 769);
    // The next byte due is 49231, so the last one delivered counts as 49230.
    EXPECT_EQ(BufferedPos(file_), 50000 - 770);
    for (int i = 50000 - 769; i < 50000; ++i) {
        ASSERT_EQ(ReadByte(file_), bytes[static_cast<size_t>(i)]) << "at offset " << i;
        ASSERT_EQ(BufferedPos(file_), i);
    }
    EXPECT_FALSE(file_.atEnd);
    EXPECT_EQ(ReadByte(file_), 0);
    EXPECT_TRUE(file_.atEnd);
}

TEST_F(BufferedFileTest, SeekBackAfterEndReadsAgain) {
    const std::vector<uint8_t> bytes = WritePatternFile(25000);
    ASSERT_TRUE(OpenBuffered(path_, file_));
    // One byte more than the file holds, so the block read runs into the end and its last place
    // must be 0.
    std::vector<uint8_t> all(25001);
    ReadBlock(file_, all.data(), 25001);
    EXPECT_TRUE(file_.atEnd);
    EXPECT_EQ(all[25000], 0);
    all.pop_back();
    EXPECT_EQ(all, bytes);
    // Back to a position inside the first fill, as the picture loader does after its palette.
    BufferedSeek(file_, 128);
    // The seek has to lower the flag, or the reads after it would still count as past the end.
    EXPECT_FALSE(file_.atEnd);
    EXPECT_EQ(ReadByte(file_), bytes[128]);
    EXPECT_EQ(ReadByte(file_), bytes[129]);
}

TEST_F(BufferedFileTest, SeekOutsideTheFileIsHeldToItsEnds) {
    const std::vector<uint8_t> bytes = WritePatternFile(1000);
    ASSERT_TRUE(OpenBuffered(path_, file_));
    BufferedSeek(file_, 5000);
    EXPECT_EQ(ReadByte(file_), 0);
    EXPECT_TRUE(file_.atEnd);
    // A negative offset is held to 0, and the seek also brings the file back from its end.
    BufferedSeek(file_, -20);
    EXPECT_EQ(ReadByte(file_), bytes[0]);
}

TEST_F(BufferedFileTest, CloseReleasesAndLaterReadsAreAtEnd) {
    WritePatternFile(10);
    ASSERT_TRUE(OpenBuffered(path_, file_));
    ReadByte(file_);
    CloseBuffered(file_);
    EXPECT_EQ(file_.buffer, nullptr);
    EXPECT_EQ(ReadByte(file_), 0);
    EXPECT_TRUE(file_.atEnd);
    CloseBuffered(file_);  // closing twice is harmless
}

TEST_F(BufferedFileTest, BufferIsHeldToFreeMemory) {
    const std::vector<uint8_t> bytes = WritePatternFile(12000);
    setenv("VORLIN_FREE_MEMORY", "5000", 1);
    const bool opened = OpenBuffered(path_, file_);
    // Unset before the assertion, which returns on failure and would otherwise leave the limit in
    // force for later tests.
    unsetenv("VORLIN_FREE_MEMORY");
    ASSERT_TRUE(opened);
    EXPECT_EQ(file_.bufSize, 5000);
    std::vector<uint8_t> all(12000);
    ReadBlock(file_, all.data(), 12000);
    EXPECT_EQ(all, bytes);
    // Exactly 12000 bytes were asked for, over several fills of at most 5000, so no read went past
    // the end.
    EXPECT_FALSE(file_.atEnd);
}

}  // namespace
