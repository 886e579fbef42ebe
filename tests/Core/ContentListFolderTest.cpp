#include "Core/ContentList.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
// A list path that names a folder: on Linux the folder opens like a file, and its first
// read fails inside the file buffer.
TEST(ContentListFolder, ReadsAsAnEmptyList)
{
    TempFolder folder;
    std::ifstream in(folder.path, std::ios::binary);
    ASSERT_TRUE(in.is_open());
    EXPECT_TRUE(ContentList::Read(in).empty());
}
} // namespace
