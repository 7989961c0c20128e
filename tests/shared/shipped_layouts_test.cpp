// The four layout files that ship with the suite: every field fits the screen and its record,
// no two fields share a screen cell, and the places the programs print into stay free.
#include <gtest/gtest.h>

#include <array>
#include <map>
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

    // Field i is an editable field at the span of the record.
    void ExpectFieldAt(int i, FieldSpan span) const {
        EXPECT_EQ(Field(i).position, span.position) << "field " << i;
        EXPECT_EQ(Field(i).length, span.length) << "field " << i;
        EXPECT_EQ(Field(i).editable, 1) << "field " << i;
    }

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
    using namespace contact_record;
    const std::pair<int, FieldSpan> fixed[] = {
        {1, kStation}, {6, kTimeOn},   {7, kReportSent}, {8, kReportReceived},
        {14, kState},  {16, kTimeOff}, {17, kQslSent},   {18, kQslReceived}};
    for (const auto& [field, span] : fixed)
        ExpectFieldAt(field, span);
    EXPECT_EQ(Field(20).type, 21) << "the owner's call sign heading";
    // Every field on a fixed place of the contact record has that place and length.
    std::map<int, int> places;  // position -> length
    for (FieldSpan span :
         {kDate,    kReportSent, kReportReceived, kMode,        kPower,       kTimeOn,     kStation,
          kTimeOff, kFrequency,  kNote,           kTenTen,      kAwardNumber, kName,       kAddress,
          kState,   kCityLine,   kCountry,        kFurtherText, kQslSent,     kQslReceived}) {
        places[span.position] = span.length;
    }
    std::set<int> covered;
    for (int i = 1; i <= ctx.st.fieldCount; ++i) {
        if (Field(i).type >= 20) continue;
        auto place = places.find(Field(i).position);
        ASSERT_NE(place, places.end()) << "field " << i;
        EXPECT_EQ(Field(i).length, place->second) << "field " << i;
        covered.insert(Field(i).position);
    }
    EXPECT_EQ(covered.size(), places.size()) << "every place of the record has its field";
    // The fields worth browsing are data fields.
    for (int i : {1, 2, 9, 10, 11, 12, 13, 14, 15, 17, 18, 23, 24})
        EXPECT_LT(Field(i).type, 20) << i;
    // Free for what kwdesk prints: " DEFAULT " and the entry number, "Last QSO : ", the last
    // contact's date and note; room for the state name and the QSL words after their values.
    ExpectTidy(contact_record::kLength,
               With(kPromptRows, {{1, 35, 80}, {3, 7, 31}, {6, 2, 29}, {18, 1, 80}}),
               {{14, 23}, {17, 7}, {18, 7}});
}

TEST_F(ShippedLayouts, SetUpLayout) {
    Load(2);
    using namespace setup_record;
    const std::pair<int, FieldSpan> fixed[] = {
        {10, kLabelHeight}, {11, kLabelWidth}, {12, kLabelFirstLine}, {13, kLabelMargin}};
    for (const auto& [field, span] : fixed)
        ExpectFieldAt(field, span);
    std::set<int> positions;
    for (int i = 1; i <= ctx.st.fieldCount; ++i) {
        if (Field(i).type < 20) positions.insert(Field(i).position);
    }
    for (FieldSpan span :
         {kHighlightFg, kHighlightBg, kNormalFg, kNormalBg, kBorder, kOwnerCall, kReportLabelLine,
          kLabelHeight, kLabelWidth, kLabelFirstLine, kLabelMargin, kLogbookHeading}) {
        EXPECT_TRUE(positions.count(span.position)) << "no field at " << span.position;
    }
    ExpectTidy(setup_record::kLength, kPromptRows);
}

TEST_F(ShippedLayouts, ColourLayout) {
    Load(3);
    ASSERT_GE(ctx.st.fieldCount, 5);
    for (int i = 1; i <= 5; ++i)
        ExpectFieldAt(i, setup_record::kColours[i - 1]);
    // A colour name after each value; the recommendation text on rows 14 to 21.
    std::vector<Area> recommendations;
    for (int row = 14; row <= 21; ++row)
        recommendations.push_back({row, 1, 80});
    ExpectTidy(kRecordWorkLength, With(kPromptRows, recommendations),
               {{1, 23}, {2, 23}, {3, 23}, {4, 23}, {5, 23}});
}

TEST_F(ShippedLayouts, CountyLayout) {
    Load(4);
    ASSERT_GE(ctx.st.fieldCount, 1);
    bool key = false;
    for (int i = 1; i <= ctx.st.fieldCount; ++i)
        key = key || (Field(i).position == county_record::kKey.position &&
                      Field(i).length == county_record::kKey.length);
    EXPECT_TRUE(key) << "the county key, positions 17 to 52";
    ExpectTidy(county_record::kLength, kPromptRows);
}

}  // namespace
}  // namespace kestrel
