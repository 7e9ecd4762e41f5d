/*
 * Builds the byte patterns for a human's object entry and for a character record, and finds each
 * human's record either by two find-stream passes or by CharacterScan's single pass. CharacterScan
 * is fed the decoded map in order and hands it to rMultiSearch, keeping the earliest locator
 * offset for each human and the offset of every marker. After all data has been fed, place sorts
 * the markers if they arrived out of order. It then loads the records at markers from the locator
 * onward, caching the name read at each offset. Once the scan has overflowed it keeps no markers,
 * and feed ignores any further data.
 */
#include "charactersearch.h"

#include "dpers.h"
#include "rfndstream.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {
const uint8_t kMarker[12] = {7, 0, 0, 0, 'e', 'x', 't', 'm', 'r', 'o', 'b', 0};
}

// Negative by default, so feed never throws unless a test sets it.
std::atomic<int64_t> CharacterScan::failAtForTesting{-1};

std::string humanLocator(const rString& id)
{
    const uint32_t n = id.length();
    // The id's length goes in as four bytes, lowest first: for "ab" the locator is 1, 2, 0, 0, 0,
    // 'a', 'b' and nine zero bytes, 16 in all.
    std::string bytes = {char(1), char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    bytes.append(id.c_str(), n);
    bytes.append(9, '\0');
    return bytes;
}

std::string characterMarker()
{
    // sizeof keeps all 12 bytes, including the zeros that building the string from a C string
    // would stop at.
    return std::string(reinterpret_cast<const char*>(kMarker), sizeof kMarker);
}

CharacterPlace findCharacterByPasses(rStream& map, const rString& id, const rString& expectedName)
{
    static const rString none;
    CharacterPlace place;
    const std::string locator = humanLocator(id);
    map.clearError();
    map.seek(0, 0);
    {
        // The braces end each rFndStream before the map is repositioned.
        rFndStream search(&map, none);
        search.find(rSearchPattern(locator.data(), uint32_t(locator.size())));
        place.locatorAt = search.foundPosition();
    }
    if (place.locatorAt < 0)
        return place;
    map.clearError();
    // The second search starts at the locator, so only markers at or after it can be found.
    map.seek(place.locatorAt, 0);
    {
        rFndStream search(&map, expectedName);
        search.find(rSearchPattern(kMarker, sizeof kMarker));
        place.recordAt = search.foundPosition();
    }
    map.clearError();
    return place;
}

namespace {
// Human i's locator is pattern i and the marker comes last, which is why markerPattern_ is
// ids.size().
std::vector<std::string> patternsFor(const std::vector<rString>& ids)
{
    std::vector<std::string> patterns;
    for (const rString& id : ids)
        patterns.push_back(humanLocator(id));
    patterns.push_back(characterMarker());
    return patterns;
}
}  // namespace

CharacterScan::CharacterScan(const std::vector<rString>& ids)
    : search_(patternsFor(ids)), markerPattern_(uint32_t(ids.size())), locators_(ids.size(), -1)
{
}

void CharacterScan::feed(const uint8_t* data, size_t n)
{
    const int64_t failAt = failAtForTesting.load();
    // This counts the bytes seen so far plus this chunk: with failAt 100, 64 bytes already seen
    // and n of 64, the total of 128 passes 100 and feed throws.
    if (failAt >= 0 && search_.bytesSeen() + int64_t(n) > failAt)
        throw std::bad_alloc();
    // After an overflow, later data is not passed to the search at all.
    if (overflowed_)
        return;
    search_.feed(data, n, [this](uint32_t pattern, int64_t offset) {
        // Offsets above this cannot be stored in CharacterPlace's 32-bit fields.
        if (offset > INT32_MAX) {
            overflowed_ = true;  // the find stream's positions end here
            return;
        }
        if (pattern == markerPattern_) {
            if (markers_.size() >= kMaxMarkers) {
                overflowed_ = true;
                return;
            }
            // Markers are not assumed to arrive in order; one that arrives out of order only
            // defers the sort to place.
            if (!markers_.empty() && markers_.back() > offset)
                markersSorted_ = false;
            markers_.push_back(offset);
        } else if (locators_[pattern] < 0 || offset < locators_[pattern]) {
            locators_[pattern] = offset;
        }
    });
    // A scan that cannot answer releases its marker memory at once.
    if (overflowed_) {
        markers_.clear();
        markers_.shrink_to_fit();
    }
}

// The same rule as the find stream's: the first marker at or after the
// locator whose record reads and carries the expected name.
CharacterPlace CharacterScan::place(uint32_t human, rStream& map, const rString& expectedName)
{
    CharacterPlace place;
    // An unknown human, or one whose locator was never seen, gets -1 for both places.
    if (human >= locators_.size() || locators_[human] < 0)
        return place;
    place.locatorAt = int32_t(locators_[human]);
    if (!markersSorted_) {
        std::sort(markers_.begin(), markers_.end());
        markersSorted_ = true;
    }
    // lower_bound starts at the first marker at or after the locator.
    for (auto it = std::lower_bound(markers_.begin(), markers_.end(), locators_[human]); it != markers_.end(); ++it) {
        if (expectedName.isEmpty()) {  // no name expected: the first marker, as the find stream takes it
            place.recordAt = int32_t(*it);
            break;
        }
        auto known = recordNames_.find(*it);
        // Each record is read at most once across all humans; a record that fails to load is
        // cached as empty and never matches.
        if (known == recordNames_.end()) {
            map.clearError();
            map.seek(int32_t(*it), 0);
            dPers candidate;
            std::optional<rString> name;
            if (candidate.load(map))
                name = candidate.name;
            known = recordNames_.emplace(*it, std::move(name)).first;
        }
        if (known->second && known->second->compareNoCase(expectedName.c_str()) == 0) {
            place.recordAt = int32_t(*it);
            break;
        }
    }
    map.clearError();
    return place;
}
