#include "engine/section_sort.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "shared/sort_limit.hpp"

namespace kestrel {

namespace {

using Section = std::vector<SortEntry>;

// The key of record r when the rule accepts it, acting on the verdict.
std::optional<std::string> Judge(const SortJob& job, RecordNumber r, std::string& bytes) {
    Verdict verdict = r == 1 ? Verdict::Accept : job.scheme.accept(r, bytes);
    switch (verdict) {
        case Verdict::Skip:
            return std::nullopt;
        case Verdict::SkipAsDeleted:
            if (job.upkeep) job.upkeep->ListAsDeleted(r);
            return std::nullopt;
        case Verdict::Repaired:
            if (job.upkeep) job.upkeep->WriteBack(r, bytes);
            break;
        case Verdict::Accept:
            break;
    }
    return job.scheme.key(bytes);
}

// The next section: entries for up to kSectionSize accepted records from record read + 1 on.
Section LoadSection(const SortJob& job, RecordNumber count, RecordNumber& read) {
    Section section;
    section.reserve(kSectionSize);
    std::string bytes;
    while (section.size() < kSectionSize && read < count) {
        ++read;
        job.source.Read(read, bytes);
        if (auto key = Judge(job, read, bytes)) {
            job.progress.Loaded(*key, read);
            section.push_back({std::move(*key), read});
        }
    }
    return section;
}

// The records of all sections in key order: repeatedly the smallest head, the lowest section
// among equal heads. Record 1, the head of the first section, goes first whatever its key. The
// heads wait in a heap, so each entry costs log2(sections) comparisons.
std::vector<RecordNumber> Merge(const std::vector<Section>& sections, SortProgress& progress) {
    // A section's next entry, and the KeyHead of its key.
    struct Head {
        std::size_t section = 0;
        std::size_t next = 0;
        std::uint64_t keyHead = 0;
    };
    auto key = [&](const Head& h) -> const std::string& { return sections[h.section][h.next].key; };
    // The heap's order puts the head that comes first on top.
    auto after = [&](const Head& a, const Head& b) {
        if (KeyBelow(key(b), b.keyHead, key(a), a.keyHead)) return true;
        if (KeyBelow(key(a), a.keyHead, key(b), b.keyHead)) return false;
        return b.section < a.section;
    };
    std::vector<Head> heap;
    std::vector<RecordNumber> records;
    std::size_t total = 0;
    for (const Section& section : sections)
        total += section.size();
    records.reserve(total);
    // Takes the entry of h and puts the section's next one in the heap.
    auto take = [&](Head h) {
        const SortEntry& entry = sections[h.section][h.next++];
        progress.Merged(entry.key, entry.record);
        records.push_back(entry.record);
        if (h.next == sections[h.section].size()) return;
        h.keyHead = KeyHead(key(h));
        heap.push_back(h);
        std::push_heap(heap.begin(), heap.end(), after);
    };
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (sections[s].empty()) continue;
        Head head{s, 0, KeyHead(sections[s].front().key)};
        if (s == 0) {
            take(head);
        } else {
            heap.push_back(head);
            std::push_heap(heap.begin(), heap.end(), after);
        }
    }
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), after);
        Head smallest = heap.back();
        heap.pop_back();
        take(smallest);
    }
    return records;
}

std::vector<RecordNumber> RecordsOf(const Section& section) {
    std::vector<RecordNumber> records;
    records.reserve(section.size());
    for (const SortEntry& entry : section)
        records.push_back(entry.record);
    return records;
}

}  // namespace

SortOutcome SortRecords(const SortJob& job) {
    const RecordNumber count = job.source.RecordCount();
    if (!SortableCount(count, job.mostRecords))
        return {SortResult::TooManyRecords, 0, 0,
                TooManyRecordsMessage(count, job.mostRecords, job.holder)};
    if (count == 0) return {SortResult::Empty, 0, 0, {}};

    if (job.upkeep) job.upkeep->ResetDeletedList();
    const bool sectionFiles = WritesSectionFiles(count);
    std::vector<Section> sections;
    RecordNumber read = 0;
    while (read < count) {
        int number = static_cast<int>(sections.size()) + 1;
        job.progress.LoadingSection(number);
        Section& section = sections.emplace_back(LoadSection(job, count, read));
        job.progress.SortingSection(number);
        QuickSortSection(section, number == 1, [&job](int pending, int low, int high) {
            job.progress.SortingRange(pending, low, high);
        });
        if (sectionFiles) {
            job.progress.WritingSection(number);
            job.files.Write(job.dataPath + SectionFileName(number),
                            SectionFileText(section, job.scheme.text));
        }
    }

    std::vector<RecordNumber> list;
    ListNumberForm form = ListNumberForm::Plain;
    if (sections.size() == 1) {
        list = RecordsOf(sections.front());
        form = job.scheme.text.oneSectionList;
    } else {
        job.progress.Merging();
        list = Merge(sections, job.progress);
    }
    job.files.Write(std::string(kSortedListName), SortedListText(list, form));
    return {SortResult::Sorted,
            static_cast<int>(sections.size()),
            static_cast<RecordNumber>(list.size()),
            {}};
}

}  // namespace kestrel
