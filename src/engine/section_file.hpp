#pragma once

#include <span>
#include <string>

#include "engine/quicksort.hpp"
#include "shared/sort_limit.hpp"
#include "shared/sorted_list.hpp"

// The section files of a sort of 1000 records or more, QXKEY01.key to QXKEY010.key under the
// data path: a count line, then every entry of the section in sorted order.
namespace kestrel {

// How a sort writes its text files.
struct SortTextLayout {
    enum class Entry {
        KeyLineThenNumberLine,  // "key" on one line, the plain record number on the next
        KeyAndNumberOnOneLine,  // "key", blanks to the next 14-column zone, the plain number
    };
    Entry entry;
    // The numbers of the sorted list when all entries fit one section; a merge of several
    // sections always writes plain numbers.
    ListNumberForm oneSectionList;
};

// The layouts of the index sort and of the date-order selection.
inline constexpr SortTextLayout kIndexSortText{SortTextLayout::Entry::KeyLineThenNumberLine,
                                               ListNumberForm::Columns};
inline constexpr SortTextLayout kDateSortText{SortTextLayout::Entry::KeyAndNumberOnOneLine,
                                              ListNumberForm::Plain};

// The whole text of a section file holding entries.
std::string SectionFileText(std::span<const SortEntry> entries, SortTextLayout layout);

}  // namespace kestrel
