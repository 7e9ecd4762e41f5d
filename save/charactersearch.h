#pragma once
// Finding the humans' character records in the decoded current map.
//
// A human's record is the first record, at or after the human's object entry
// (its locator), that starts with the character marker and carries the
// human's name (letter case aside). Two ways find exactly the same places:
// findCharacterByPasses searches the map once per human, as the find stream
// does; CharacterScan looks for every human's locator and every marker in
// one pass over the data as it is decoded, and then reads only the records
// at the markers it saw.
#include "rmultisearch.h"
#include "rstring.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class rStream;

// Where a human's entry and record start in the decoded map; -1 when absent.
struct CharacterPlace {
    int32_t locatorAt = -1;
    int32_t recordAt = -1;
    bool operator==(const CharacterPlace&) const = default;
};

// The bytes that mark a human's object entry in the decoded map.
std::string humanLocator(const rString& id);
// The bytes that start every character record.
std::string characterMarker();

// Two searches from the map's start, the second from the locator on.
CharacterPlace findCharacterByPasses(rStream& map, const rString& id, const rString& expectedName);

class CharacterScan {
public:
    // More markers than this are not kept (a map made of markers would
    // otherwise claim memory without bound): the caller then searches by
    // passes, which find the same places.
    static constexpr size_t kMaxMarkers = size_t(1) << 21;

    // ids: the humans of the save, in order.
    explicit CharacterScan(const std::vector<rString>& ids);

    // The next n bytes of the decoded map.
    void feed(const uint8_t* data, size_t n);
    // The scan cannot answer (too many markers, offsets beyond 2 GiB, or it
    // was abandoned): the caller searches by passes.
    bool overflowed() const { return overflowed_; }
    void abandon() { overflowed_ = true; }
    // After the whole map was fed: the place of the human at index human,
    // reading the records at the markers from map (the same bytes).
    CharacterPlace place(uint32_t human, rStream& map, const rString& expectedName);

    // Tests only: feeding past this offset throws std::bad_alloc, as a scan
    // that runs out of memory would. Negative: never.
    static std::atomic<int64_t> failAtForTesting;

private:
    rMultiSearch search_;
    uint32_t markerPattern_ = 0;
    std::vector<int64_t> locators_;  // per human: the first locator
    std::vector<int64_t> markers_;   // every marker, by offset
    bool markersSorted_ = true;
    // What a record read at a marker gave: its name, or nothing when the
    // record could not be read.
    std::map<int64_t, std::optional<rString>> recordNames_;
    bool overflowed_ = false;
};
