#include "engine/section_sort.hpp"

#include <optional>
#include <vector>

#include "shared/sort_limit.hpp"

namespace kestrel {

namespace {

using Section = std::vector<SortEntry>;

// The key of record r when the rule accepts it, acting on the verdict.
std::optional<std::string> Judge(const SortJob& job, int r, std::string& bytes) {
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
Section LoadSection(const SortJob& job, int count, int& read) {
    Section section;
    section.reserve(kSectionSize);
    std::string bytes;
    while (static_cast<int>(section.size()) < kSectionSize && read < count) {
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
// among equal heads. Record 1, the head of the first section, goes first whatever its key.
std::vector<int> Merge(const std::vector<Section>& sections, SortProgress& progress) {
    // Each section's next entry, and the KeyHead of its key.
    struct Head {
        std::size_t next = 0;
        std::uint64_t keyHead = 0;
    };
    std::vector<Head> heads(sections.size());
    auto look = [&](std::size_t s) {
        if (heads[s].next < sections[s].size())
            heads[s].keyHead = KeyHead(sections[s][heads[s].next].key);
    };
    std::vector<int> records;
    std::size_t total = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        look(s);
        total += sections[s].size();
    }
    records.reserve(total);
    auto take = [&](std::size_t s) {
        const SortEntry& entry = sections[s][heads[s].next++];
        progress.Merged(entry.key, entry.record);
        records.push_back(entry.record);
        look(s);
    };
    auto key = [&](std::size_t s) -> const std::string& { return sections[s][heads[s].next].key; };
    if (!sections.empty() && !sections[0].empty()) take(0);
    for (;;) {
        std::optional<std::size_t> smallest;
        for (std::size_t s = 0; s < sections.size(); ++s) {
            if (heads[s].next == sections[s].size()) continue;
            if (!smallest ||
                KeyBelow(key(s), heads[s].keyHead, key(*smallest), heads[*smallest].keyHead)) {
                smallest = s;
            }
        }
        if (!smallest) return records;
        take(*smallest);
    }
}

std::vector<int> RecordsOf(const Section& section) {
    std::vector<int> records;
    records.reserve(section.size());
    for (const SortEntry& entry : section)
        records.push_back(entry.record);
    return records;
}

}  // namespace

SortOutcome SortRecords(const SortJob& job) {
    double slot = job.source.RecordCount();
    auto count = SortableCount(slot);
    if (!count) return {SortResult::TooManyRecords, 0, 0, TooManyRecordsMessage(slot)};
    if (*count == 0) return {SortResult::Empty, 0, 0, {}};

    if (job.upkeep) job.upkeep->ResetDeletedList();
    std::vector<Section> sections;
    int read = 0;
    while (read < *count) {
        int number = static_cast<int>(sections.size()) + 1;
        job.progress.LoadingSection(number);
        Section& section = sections.emplace_back(LoadSection(job, *count, read));
        job.progress.SortingSection(number);
        QuickSortSection(section, number == 1, [&job](int pending, int low, int high) {
            job.progress.SortingRange(pending, low, high);
        });
        if (*count >= kSectionSize) {
            job.progress.WritingSection(number);
            job.files.Write(job.dataPath + SectionFileName(number),
                            SectionFileText(section, job.scheme.text));
        }
    }

    std::vector<int> list;
    ListNumberForm form = ListNumberForm::Plain;
    if (sections.size() == 1) {
        list = RecordsOf(sections.front());
        form = job.scheme.text.oneSectionList;
    } else {
        job.progress.Merging();
        list = Merge(sections, job.progress);
    }
    job.files.Write(std::string(kSortedListName), SortedListText(list, form));
    return {
        SortResult::Sorted, static_cast<int>(sections.size()), static_cast<int>(list.size()), {}};
}

}  // namespace kestrel
