// The four layout files that ship with the suite: every field fits the screen and its record,
// no two fields share a screen cell, and the places the programs print into stay free.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "shared/screen_layout.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

struct Area {
    int row, from, to;  // columns from..to of a row
};

class ShippedLayouts : public testing::RoutineTest {
protected:
    void Load(int layout) {
        ctx.st.fileSelector = static_cast<std::int16_t>(layout);
        LoadLayout(ctx);
    }

    const FieldEntry& Field(int i) const { return ctx.layout[static_cast<std::size_t>(i)]; }

    static int ValueColumn(const FieldEntry& f) { return f.column + f.labelLength + 3; }

    // The screen cells of field i: its label as drawn, its value as shown, and what the
    // program prints right after the value (extra columns).
    std::vector<Area> Cells(int i, int extra) const {
        const FieldEntry& f = Field(i);
        std::vector<Area> cells;
        if (f.labelShown == 1) {
            int decoration = f.type == 21 ? 2 : f.type < 20 ? 3 : 0;
            int width = static_cast<int>(f.label.size()) + decoration;
            cells.push_back({f.row, f.column, f.column + width - 1});
            if (f.type < 20) {
                EXPECT_EQ(static_cast<int>(f.label.size()), f.labelLength) << "field " << i;
            }
        }
        if (f.redisplay == 1 || f.editable == 1) {
            int sign = f.type >= 1 && f.type <= 3 ? 1 : 0;
            cells.push_back({f.row, ValueColumn(f), ValueColumn(f) + f.length + sign + extra - 1});
        }
        return cells;
    }

    // Every field within the screen and the record; no cell used twice nor one of reserved.
    void ExpectTidy(std::size_t recordLength, const std::vector<Area>& reserved,
                    const std::map<int, int>& extras = {}) {
        std::map<std::pair<int, int>, int> owner;
        for (const Area& area : reserved) {
            for (int c = area.from; c <= area.to; ++c)
                owner[{area.row, c}] = -1;
        }
        for (int i = 1; i <= ctx.st.fieldCount; ++i) {
            const FieldEntry& f = Field(i);
            int width = f.type == 1 ? 2 : f.type == 2 ? 4 : f.type == 3 ? 8 : f.length;
            if (f.redisplay == 1 || f.editable == 1) {
                EXPECT_GE(f.position, 1) << "field " << i;
                EXPECT_LE(f.position + width - 1, static_cast<int>(recordLength)) << "field " << i;
            }
            auto extra = extras.find(i);
            for (const Area& area : Cells(i, extra == extras.end() ? 0 : extra->second)) {
                EXPECT_GE(area.row, 1) << "field " << i;
                EXPECT_LE(area.row, 25) << "field " << i;
                EXPECT_GE(area.from, 1) << "field " << i;
                EXPECT_LE(area.to, 80) << "field " << i;
                for (int c = area.from; c <= area.to; ++c) {
                    auto [it, fresh] = owner.insert({{area.row, c}, i});
                    EXPECT_TRUE(fresh) << "field " << i << " at row " << area.row << " column " << c
                                       << " meets " << it->second;
                }
            }
        }
    }
};

const std::vector<Area> kPromptRows = {{22, 1, 80}, {23, 1, 80}, {24, 1, 80}, {25, 1, 80}};

std::vector<Area> With(std::vector<Area> areas, const std::vector<Area>& more) {
    areas.insert(areas.end(), more.begin(), more.end());
    return areas;
}

TEST_F(ShippedLayouts, ContactLayout) {
    Load(1);
    ASSERT_EQ(ctx.st.fieldCount, 24);
    // The fields whose numbers the logbook relies on, at their record places.
    struct Fixed {
        int field, position, length;
    } fixed[] = {{1, 27, 14},  {6, 22, 4},  {7, 9, 3},    {8, 12, 3},
                 {14, 192, 2}, {16, 41, 4}, {17, 254, 1}, {18, 255, 1}};
    for (const Fixed& f : fixed) {
        EXPECT_EQ(Field(f.field).position, f.position) << f.field;
        EXPECT_EQ(Field(f.field).length, f.length) << f.field;
        EXPECT_EQ(Field(f.field).editable, 1) << f.field;
    }
    EXPECT_EQ(Field(20).type, 21) << "the owner's call sign heading";
    // Every field on a fixed place of the contact record has that place and length.
    const std::map<int, std::pair<int, int>> places = {
        {1, {1, 8}},      {9, {9, 3}},      {12, {12, 3}},    {15, {15, 3}},    {18, {18, 4}},
        {22, {22, 4}},    {27, {27, 14}},   {41, {41, 4}},    {46, {46, 8}},    {54, {54, 55}},
        {111, {111, 7}},  {118, {118, 6}},  {132, {132, 30}}, {162, {162, 30}}, {192, {192, 2}},
        {194, {194, 30}}, {224, {224, 15}}, {239, {239, 15}}, {254, {254, 1}},  {255, {255, 1}}};
    std::set<int> covered;
    for (int i = 1; i <= ctx.st.fieldCount; ++i) {
        if (Field(i).type >= 20) continue;
        auto place = places.find(Field(i).position);
        ASSERT_NE(place, places.end()) << "field " << i;
        EXPECT_EQ(Field(i).length, place->second.second) << "field " << i;
        covered.insert(Field(i).position);
    }
    EXPECT_EQ(covered.size(), places.size()) << "every place of the record has its field";
    // The fields worth browsing are data fields.
    for (int i : {1, 2, 9, 10, 11, 12, 13, 14, 15, 17, 18, 23, 24})
        EXPECT_LT(Field(i).type, 20) << i;
    // Free for what kwdesk prints: " DEFAULT " and the entry number, "Last QSO : ", the last
    // contact's date and note; room for the state name and the QSL words after their values.
    ExpectTidy(255, With(kPromptRows, {{1, 35, 80}, {3, 7, 31}, {6, 2, 29}, {18, 1, 80}}),
               {{14, 23}, {17, 7}, {18, 7}});
}

TEST_F(ShippedLayouts, SetUpLayout) {
    Load(2);
    struct Fixed {
        int field, position, length;
    } fixed[] = {{10, 112, 2}, {11, 114, 3}, {12, 117, 2}, {13, 119, 3}};
    for (const Fixed& f : fixed) {
        EXPECT_EQ(Field(f.field).position, f.position) << f.field;
        EXPECT_EQ(Field(f.field).length, f.length) << f.field;
        EXPECT_EQ(Field(f.field).editable, 1) << f.field;
    }
    std::set<int> positions;
    for (int i = 1; i <= ctx.st.fieldCount; ++i) {
        if (Field(i).type < 20) positions.insert(Field(i).position);
    }
    for (int p : {9, 11, 13, 15, 17, 27, 54, 112, 114, 117, 119, 132})
        EXPECT_TRUE(positions.count(p)) << "no field at " << p;
    ExpectTidy(255, kPromptRows);
}

TEST_F(ShippedLayouts, ColourLayout) {
    Load(3);
    ASSERT_GE(ctx.st.fieldCount, 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Field(i).position, 7 + 2 * i) << i;
        EXPECT_EQ(Field(i).length, 2) << i;
        EXPECT_EQ(Field(i).editable, 1) << i;
    }
    // A colour name after each value; the recommendation text on rows 14 to 21.
    std::vector<Area> recommendations;
    for (int row = 14; row <= 21; ++row)
        recommendations.push_back({row, 1, 80});
    ExpectTidy(255, With(kPromptRows, recommendations),
               {{1, 23}, {2, 23}, {3, 23}, {4, 23}, {5, 23}});
}

TEST_F(ShippedLayouts, CountyLayout) {
    Load(4);
    ASSERT_GE(ctx.st.fieldCount, 1);
    bool key = false;
    for (int i = 1; i <= ctx.st.fieldCount; ++i)
        key = key || (Field(i).position == 17 && Field(i).length == 36);
    EXPECT_TRUE(key) << "the county key, positions 17 to 52";
    ExpectTidy(81, kPromptRows);
}

}  // namespace
}  // namespace kestrel
