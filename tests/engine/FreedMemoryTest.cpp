// Freed memory is given back once after each note, and not otherwise.
#include <gtest/gtest.h>

#include "engine/FreedMemory.h"

TEST(FreedMemory, IsGivenBackOnceAfterEachNote) {
  FreedMemory::ReturnIfNoted();
  EXPECT_FALSE(FreedMemory::ReturnIfNoted());
  FreedMemory::Note();
  FreedMemory::Note();
  EXPECT_TRUE(FreedMemory::ReturnIfNoted());
  EXPECT_FALSE(FreedMemory::ReturnIfNoted());
}
