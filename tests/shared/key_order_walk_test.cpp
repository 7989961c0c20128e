#include "shared/key_order_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/data_files.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::KeyRow;

class KeyOrderWalkTest : public testing::RoutineTest {
protected:
    KeyOrderWalkTest() { ctx.st.keyFileSelector = 1; }

    // Every step the walk gives from records 0 to a few past the key file, beside what
    // IndexNext and IndexPrevious give on the same file.
    void ExpectStepsAsTheIndexGives(const char* what, const std::vector<KeyRow>& rows,
                                    bool wide = false) {
        if (wide) {
            files.Write("HCONTACT.KEY", testing::WideKeyFile(rows));
        } else {
            files.WriteKeyFile(rows);
        }
        CloseFile(ctx, kKeyFile);
        OpenKeyFile(ctx);
        ASSERT_EQ(ctx.keys.format.wide, wide) << what;
        const KeyOrderWalk walk(ctx);
        const RecordNumber last = static_cast<RecordNumber>(rows.back().record) + 3;
        for (RecordNumber record = 0; record <= last; ++record) {
            const IndexFound next = IndexNext(ctx, record);
            const IndexFound previous = IndexPrevious(ctx, record);
            EXPECT_EQ(walk.Next(record).node, next.node) << what << ", after " << record;
            EXPECT_EQ(walk.Next(record).status, next.status) << what << ", after " << record;
            EXPECT_EQ(walk.Previous(record).node, previous.node) << what << ", before " << record;
            EXPECT_EQ(walk.Previous(record).status, previous.status)
                << what << ", before " << record;
        }
    }
};

// A sound tree is put in key order once; every step is the one the index gives, from a node, the
// header, a record that is no node, or a number that is no record.
TEST_F(KeyOrderWalkTest, StepsOfASoundTreeAreTheIndexSteps) {
    std::vector<int> order;
    for (int record = 2; record <= 40; ++record)
        order.push_back((record * 17) % 39 + 2);
    struct Case {
        const char* what;
        std::vector<KeyRow> rows;
    } cases[] = {
        {"empty", {{1, 0, 0, 0, ' '}}},
        {"one node", {{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}}},
        {"a chain to the left",
         {{1, 0, 4, 0, ' '}, {2, 0, 0, 3, 'L'}, {3, 2, 0, 4, 'L'}, {4, 3, 0, 1, 'R'}}},
        {"a chain to the right",
         {{1, 0, 2, 0, ' '}, {2, 0, 3, 1, 'R'}, {3, 0, 4, 2, 'R'}, {4, 0, 0, 3, 'R'}}},
        {"balanced, in no order of record numbers", testing::BalancedTree(order)},
        {"a record left out",
         {{1, 0, 3, 0, ' '}, {2, 0, 0, 0, ' '}, {3, 0, 4, 1, 'R'}, {4, 0, 0, 3, 'R'}}},
        {"an unlinked record with old links",
         {{1, 0, 3, 0, ' '}, {2, 0, 4, 3, 'L'}, {3, 0, 4, 1, 'R'}, {4, 0, 0, 3, 'R'}}},
    };
    for (const Case& c : cases) {
        ExpectStepsAsTheIndexGives(c.what, c.rows);
        ExpectStepsAsTheIndexGives(c.what, c.rows, true);
    }
}

// Over a tree whose links disagree, go outside the file or round in a circle, a step follows
// the links as the index does, and meets the damage where it does.
TEST_F(KeyOrderWalkTest, StepsOfADamagedTreeAreTheIndexSteps) {
    struct Case {
        const char* what;
        std::vector<KeyRow> rows;
    } cases[] = {
        {"a circle to the right", {{1, 0, 2, 0, ' '}, {2, 0, 3, 1, 'R'}, {3, 0, 2, 2, 'R'}}},
        {"a circle to the left", {{1, 0, 2, 0, ' '}, {2, 3, 0, 1, 'R'}, {3, 2, 0, 2, 'L'}}},
        {"a link past the file", {{1, 0, 2, 0, ' '}, {2, 0, 7, 1, 'R'}}},
        {"a parent that is not the parent",
         {{1, 0, 2, 0, ' '}, {2, 3, 4, 1, 'R'}, {3, 0, 0, 4, 'L'}, {4, 0, 0, 2, 'R'}}},
        {"a node on the wrong side", {{1, 0, 2, 0, ' '}, {2, 3, 0, 1, 'R'}, {3, 0, 0, 2, 'R'}}},
        {"a node hung twice", {{1, 0, 2, 0, ' '}, {2, 3, 3, 1, 'R'}, {3, 0, 0, 2, 'L'}}},
        {"a header with a parent", {{1, 0, 2, 3, ' '}, {2, 0, 3, 1, 'R'}, {3, 0, 0, 2, 'R'}}},
    };
    for (const Case& c : cases) {
        ExpectStepsAsTheIndexGives(c.what, c.rows);
        ExpectStepsAsTheIndexGives(c.what, c.rows, true);
    }
}

// A wide key file whose header lacks its mark is met as damage, as the index meets it.
TEST_F(KeyOrderWalkTest, AWideHeaderWithoutItsMarkIsDamage) {
    std::string bytes = testing::WideKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}});
    files.Write("HCONTACT.KEY", bytes);
    OpenKeyFile(ctx);
    ASSERT_TRUE(ctx.keys.format.wide);
    CloseFile(ctx, kKeyFile);
    bytes.replace(0, 7, "      0");
    files.Write("HCONTACT.KEY", bytes);
    OpenKeyFile(ctx);
    const KeyOrderWalk walk(ctx);
    for (RecordNumber record : {1, 2}) {
        EXPECT_EQ(walk.Next(record).status, IndexNext(ctx, record).status) << record;
        EXPECT_EQ(walk.Previous(record).status, IndexPrevious(ctx, record).status) << record;
    }
}

TEST_F(KeyOrderWalkTest, ALinkThatIsNoNumberIsDamage) {
    files.WriteKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 3, 1, 'R'}, {3, 0, 0, 2, 'R'}});
    std::string bytes = files.Read("HCONTACT.KEY");
    bytes.replace(2 * 13 + 4, 4, " 1x2");  // record 3's right link
    files.Write("HCONTACT.KEY", bytes);
    OpenKeyFile(ctx);
    const KeyOrderWalk walk(ctx);
    EXPECT_EQ(walk.Next(2).status, IndexStatus::Damaged);
    EXPECT_EQ(IndexNext(ctx, 2).status, IndexStatus::Damaged);
    EXPECT_EQ(walk.Next(1).node, 2) << "a step that does not read record 3";
}

TEST_F(KeyOrderWalkTest, NoKeyFileIsToldAsTheIndexTellsIt) {
    ctx.st.keyFileSelector = 7;
    const KeyOrderWalk walk(ctx);
    EXPECT_EQ(walk.Next(1).status, IndexStatus::NoKeyFile);
    EXPECT_EQ(walk.Previous(1).status, IndexStatus::NoKeyFile);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// A walk that reaches an end without a step taken is one from the header or a node of a sound
// tree, of no more nodes than the steps allowed; anything else must be walked.
TEST_F(KeyOrderWalkTest, ReachesAnEndOnlyFromASoundTreeOfFewEnoughNodes) {
    const std::vector<KeyRow> sound = {
        {1, 0, 3, 0, ' '}, {2, 0, 4, 3, 'L'}, {3, 0, 4, 1, 'R'}, {4, 0, 0, 3, 'R'}};
    const std::vector<KeyRow> circle = {{1, 0, 2, 0, ' '}, {2, 0, 3, 1, 'R'}, {3, 0, 2, 2, 'R'}};
    struct Case {
        const char* what;
        std::vector<KeyRow> rows;
        RecordNumber from, steps;
        bool reaches;
    } cases[] = {
        {"from the header", sound, 1, 9, true},
        {"from a node", sound, 4, 9, true},
        {"just enough steps", sound, 1, 2, true},
        {"too few steps", sound, 1, 1, false},
        {"from a record not in the tree", sound, 2, 9, false},
        {"from past the file", sound, 8, 9, false},
        {"over a circle", circle, 1, 9, false},
    };
    for (const Case& c : cases) {
        files.WriteKeyFile(c.rows);
        CloseFile(ctx, kKeyFile);
        OpenKeyFile(ctx);
        EXPECT_EQ(KeyOrderWalk(ctx).ReachesAnEnd(c.from, c.steps), c.reaches) << c.what;
    }
}

}  // namespace
}  // namespace kestrel
