#pragma once
// How many open alert windows carry each tag: an open-addressing table asked once for every due
// alert at each check. Tags are alert serials, handed out one after another, so consecutive tags
// land in consecutive slots and a pass over the list walks the table in order.

#include <QtGlobal>
#include <vector>

class TTagCounts {
public:
    int Count(qint64 tag) const {
        if (FSlots.empty())
            return 0;
        for (size_t i = Home(tag);; i = (i + 1) & Mask()) {
            const Slot& slot = FSlots[i];
            if (slot.count == 0)
                return 0;
            if (slot.tag == tag)
                return slot.count;
        }
    }

    void Add(qint64 tag) {
        if (2 * (FUsed + 1) > FSlots.size())
            Grow();
        size_t i = Home(tag);
        while (FSlots[i].count != 0 && FSlots[i].tag != tag)
            i = (i + 1) & Mask();
        if (FSlots[i].count++ == 0) {
            FSlots[i].tag = tag;
            ++FUsed;
        }
    }

    void Remove(qint64 tag) {
        if (FSlots.empty())
            return;
        size_t i = Home(tag);
        while (FSlots[i].count != 0 && FSlots[i].tag != tag)
            i = (i + 1) & Mask();
        if (FSlots[i].count == 0 || --FSlots[i].count != 0)
            return;
        --FUsed;
        // Close the gap: move later entries of the run back where their search starts earlier.
        for (size_t j = (i + 1) & Mask(); FSlots[j].count != 0; j = (j + 1) & Mask()) {
            const size_t home = Home(FSlots[j].tag);
            const bool reachable = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!reachable) {
                FSlots[i] = FSlots[j];
                FSlots[j].count = 0;
                i = j;
            }
        }
    }

    void Clear() {
        FSlots.clear();
        FUsed = 0;
    }

private:
    struct Slot {
        qint64 tag = 0;
        int count = 0;
    };
    size_t Mask() const { return FSlots.size() - 1; }
    size_t Home(qint64 tag) const {
        const auto bits = static_cast<quint64>(tag);
        return static_cast<size_t>(bits ^ (bits >> 32)) & Mask();
    }
    void Grow() {
        std::vector<Slot> old(FSlots.size() < 16 ? 16 : 2 * FSlots.size());
        old.swap(FSlots);
        FUsed = 0;
        for (const Slot& slot : old)
            for (int k = 0; k < slot.count; ++k)
                Add(slot.tag);
    }

    std::vector<Slot> FSlots;
    size_t FUsed = 0;
};
