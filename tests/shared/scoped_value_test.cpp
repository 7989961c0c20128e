#include "shared/scoped_value.hpp"

#include <gtest/gtest.h>

#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "support/file_size_limit.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using ScopedValueTest = testing::RoutineTest;

// A record written to a disk that is full: the failure passes out through the scopes, and each
// variable they held has the value it had before them again.
TEST_F(ScopedValueTest, ARefusedWriteLeavesEveryVariableAsItWasBeforeTheScope) {
    files.WriteContacts({{.call = "W8XYZ"}});
    ctx.st.fileSelector = kContactFile;
    OpenDataFile(ctx);
    double& current = ctx.st.currentRecord[kContactFile];
    current = 2;
    ctx.form.checksOff = "N";
    auto writePastTheEnd = [&] {
        const ScopedValue kept(current);
        const ScopedValue unchecked(ctx.form.checksOff, "Y");
        EXPECT_EQ(ctx.form.checksOff, "Y");
        current = 3;
        testing::FileSizeLimit full(2 * contact_record::kLength);
        WriteRecord(ctx, kContactFile, 3);
    };
    EXPECT_THROW(writePastTheEnd(), FileError);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(ctx.form.checksOff, "N");
    EXPECT_EQ(FileLength(ctx, kContactFile), 2u * contact_record::kLength);
}

}  // namespace
}  // namespace kestrel
