// Comparing what a save carries without the model holding it: the header's
// block, the rest of the world data, the map blocks and whatever follows
// them. Blocks compare by their decoded content: identical compressed bytes
// settle it at once, otherwise both are decoded side by side. The current
// map is compared from the decoded copies the models keep, with the
// character records left out (the characters are compared field by field).
#include "savecompare.h"

#include "rarcstrm.h"
#include "rdosstrm.h"
#include "rplatform.h"
#include "saveerrors.h"
#include "savelayout.h"
#include "savestring.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

namespace {
constexpr char kMapTag[4] = {'E', 'r', 'M', 'p'};
constexpr uint32_t kHeaderBlockSize = 19200;
constexpr size_t kChunk = 1 << 20;

struct Range {
    int64_t start;
    int64_t end;
};

// Bytes read in order from some source, in pieces of any size.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to n bytes; fewer only at the end (or when the data is damaged).
    virtual size_t read(char* into, size_t n) = 0;
    // False when the data could not be read to its end (damaged compression).
    virtual bool complete() const { return true; }
};

// Ranges of a file descriptor, read at their offsets so that the streams owning
// the descriptor keep their positions.
class RangeSource : public ByteSource {
public:
    RangeSource(int fd, std::vector<Range> ranges) : fd_(fd), ranges_(std::move(ranges)) {}
    size_t read(char* into, size_t n) override
    {
        size_t done = 0;
        while (done < n && index_ < ranges_.size()) {
            Range& r = ranges_[index_];
            if (r.start >= r.end) {
                ++index_;
                continue;
            }
            const size_t want = size_t(std::min<int64_t>(int64_t(n - done), r.end - r.start));
            const int64_t got = platform::readFileAt(fd_, into + done, want, r.start);
            if (got <= 0) {
                failed_ = true;
                break;
            }
            r.start += got;
            done += size_t(got);
        }
        return done;
    }
    bool complete() const override { return !failed_; }

private:
    int fd_;
    std::vector<Range> ranges_;
    size_t index_ = 0;
    bool failed_ = false;
};

// A zlib stream decoded from a position of a file.
class InflateSource : public ByteSource {
public:
    InflateSource(rDosStream& file, int64_t at) : file_(file)
    {
        file_.clearError();
        file_.seek(int32_t(at), 0);
        inflate_ = std::make_unique<rInflateStream>(&file_);
    }
    ~InflateSource() override { inflate_->detach(); }
    size_t read(char* into, size_t n) override
    {
        size_t done = 0;
        while (done < n) {
            const uint32_t got = inflate_->readSome(into + done, uint32_t(n - done));
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }
    bool complete() const override { return inflate_->finished(); }

private:
    rDosStream& file_;
    std::unique_ptr<rInflateStream> inflate_;
};

// Same bytes to the end on both sides. Damaged data on either side counts as
// a difference unless both are damaged alike (then the raw bytes decide).
bool sameBytes(ByteSource& a, ByteSource& b)
{
    std::vector<char> x(kChunk), y(kChunk);
    for (;;) {
        const size_t n = a.read(x.data(), kChunk);
        const size_t m = b.read(y.data(), kChunk);
        if (n != m || std::memcmp(x.data(), y.data(), n) != 0)
            return false;
        if (n < kChunk)
            return a.complete() && b.complete();
    }
}

int64_t fileSize(int fd)
{
    platform::FileInfo info;
    return platform::fileInfo(fd, info) ? info.size : 0;
}

struct Block {
    rString name;
    int64_t tagAt = 0;
    int64_t dataAt = 0;
    int64_t dataEnd = 0;
    bool current = false;
};

// The layout of a save file as found on disk.
struct Layout {
    int64_t headerBlockAt = -1;
    std::vector<Block> blocks;
    int64_t trailingAt = 0;
    int64_t size = 0;
};

bool readLayout(dSave& save, rDosStream& file, Layout& layout)
{
    layout.size = fileSize(file.handle());
    rString text;
    uint32_t word = 0;
    file.seek(4, 0);
    if (!file.readU32(word) || readSaveString(file, text) == SaveStringRead::failed
        || readSaveString(file, text) == SaveStringRead::failed)
        return false;
    layout.headerBlockAt = file.tell() + 16;
    uint32_t worldLength = 0;
    if (file.seek(int32_t(save.fileLayout().headerEnd), 0) < 0 || !file.readU32(worldLength))
        return false;
    int64_t at = int64_t(save.fileLayout().headerEnd) + 4 + worldLength;
    bool currentSeen = false;
    for (;;) {
        char tag[4] = {};
        file.clearError();
        if (at + 4 > layout.size || file.seek(int32_t(at), 0) < 0 || !file.read(tag, 4)
            || std::memcmp(tag, kMapTag, 4) != 0)
            break;
        Block block;
        uint32_t length = 0;
        if (readSaveString(file, block.name) != SaveStringRead::ok || !file.readU32(length))
            break;
        block.tagAt = at;
        block.dataAt = file.tell();
        block.dataEnd = block.dataAt + length;
        if (block.dataEnd > layout.size)
            break;
        block.current = !currentSeen && block.name.compareNoCase(save.mapName.c_str()) == 0;
        currentSeen = currentSeen || block.current;
        layout.blocks.push_back(block);
        at = block.dataEnd;
    }
    layout.trailingAt = std::min(at, layout.size);
    return true;
}

// The decoded current map without the character records.
std::vector<Range> currentMapWithoutCharacters(const dSave& save)
{
    std::vector<Range> records;
    for (uint32_t j = 0; j < save.characterCount() && j < save.fileLayout().characterOffsets.count(); ++j) {
        const int64_t at = save.fileLayout().characterOffsets.at(j);
        records.push_back({at, at + save.character(j)->recordSize()});
    }
    std::sort(records.begin(), records.end(), [](const Range& x, const Range& y) { return x.start < y.start; });
    std::vector<Range> kept;
    int64_t from = 0;
    for (const Range& r : records) {
        if (r.start > from)
            kept.push_back({from, r.start});
        from = std::max(from, r.end);
    }
    kept.push_back({from, fileSize(const_cast<rDosStream&>(save.fileLayout().mapTemp).handle())});
    return kept;
}

struct Side {
    dSave& save;
    rDosStream& file;
    Layout& layout;
};

std::unique_ptr<ByteSource> blockContent(Side& side, const Block& block, bool masked)
{
    if (block.current) {
        const int fd = side.save.fileLayout().mapTemp.handle();
        if (masked)
            return std::make_unique<RangeSource>(fd, currentMapWithoutCharacters(side.save));
        return std::make_unique<RangeSource>(fd, std::vector<Range>{{0, fileSize(fd)}});
    }
    return std::make_unique<InflateSource>(side.file, block.dataAt);
}

bool sameRaw(Side& a, Range x, Side& b, Range y)
{
    if (x.end - x.start != y.end - y.start)
        return false;
    RangeSource first(a.file.handle(), {x});
    RangeSource second(b.file.handle(), {y});
    return sameBytes(first, second);
}

bool sameBlock(Side& a, const Block& x, Side& b, const Block& y)
{
    if (!x.current && !y.current && sameRaw(a, {x.dataAt, x.dataEnd}, b, {y.dataAt, y.dataEnd}))
        return true;
    const bool masked = x.current && y.current;
    std::unique_ptr<ByteSource> first = blockContent(a, x, masked);
    std::unique_ptr<ByteSource> second = blockContent(b, y, masked);
    if (sameBytes(*first, *second))
        return true;
    // A block that does not decode is carried as it is: its bytes decide.
    return !first->complete() && !second->complete() && !x.current && !y.current
        && sameRaw(a, {x.dataAt, x.dataEnd}, b, {y.dataAt, y.dataEnd});
}

SaveDifference carried(const char* subject, DiffKind kind, const rString& field = rString())
{
    SaveDifference d;
    d.area = DiffArea::carried;
    d.kind = kind;
    d.subject = subject;
    d.field = field;
    return d;
}

bool openSource(dSave& save, rDosStream& file, Layout& layout, rObject& why)
{
    if (!save.openLoadedSource(file)) {
        why.setError(save.errorCode(), save.errorDetail(), save.errorParameter());
        save.clearError();
        return false;
    }
    return readLayout(save, file, layout);
}

// Names of a list's records in file order, each name once (the first record
// of a repeated name is the one the model keeps).
std::vector<rString> namesInFileOrder(rDosStream& data)
{
    std::vector<rString> names;
    std::unordered_set<std::string> seen;
    int32_t n = 0;
    if (!data.readI32(n))
        return names;
    for (int32_t i = 0; i < n; ++i) {
        dVar var;
        if (!var.load(data))
            break;
        if (seen.insert(var.name.c_str()).second)
            names.push_back(var.name);
    }
    return names;
}

void compareOrder(std::vector<rString> x, std::vector<rString> y, DiffArea area, std::vector<SaveDifference>& out)
{
    std::unordered_set<std::string> inX, inY;
    for (const rString& n : x)
        inX.insert(n.c_str());
    for (const rString& n : y)
        inY.insert(n.c_str());
    std::erase_if(x, [&](const rString& n) { return !inY.count(n.c_str()); });
    std::erase_if(y, [&](const rString& n) { return !inX.count(n.c_str()); });
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].compare(y[i].c_str()) == 0)
            continue;
        SaveDifference d;
        d.area = area;
        d.kind = DiffKind::orderChanged;
        d.subject = x[i];
        d.before.present = d.after.present = true;
        d.before.text = x[i];
        d.after.text = y[i];
        d.before.number = d.after.number = true;
        d.before.value = d.after.value = int64_t(i);
        out.push_back(std::move(d));
        return;
    }
}
}  // namespace

bool compareCarriedBlocks(dSave& a, dSave& b, std::vector<SaveDifference>& out, rObject& why)
{
    rDosStream fileA, fileB;
    Layout layoutA, layoutB;
    if (!openSource(a, fileA, layoutA, why) || !openSource(b, fileB, layoutB, why))
        return false;
    Side sideA{a, fileA, layoutA};
    Side sideB{b, fileB, layoutB};

    if (!sameRaw(sideA, {layoutA.headerBlockAt, layoutA.headerBlockAt + kHeaderBlockSize}, sideB,
                 {layoutB.headerBlockAt, layoutB.headerBlockAt + kHeaderBlockSize}))
        out.push_back(carried("header", DiffKind::changed));

    SaveFileLayout& filesA = a.fileLayout();
    SaveFileLayout& filesB = b.fileLayout();
    RangeSource worldA(filesA.worldTemp.handle(), {{filesA.worldRestOffset, fileSize(filesA.worldTemp.handle())}});
    RangeSource worldB(filesB.worldTemp.handle(), {{filesB.worldRestOffset, fileSize(filesB.worldTemp.handle())}});
    if (!sameBytes(worldA, worldB))
        out.push_back(carried("world", DiffKind::changed));

    // Blocks pair up by name (exact bytes) and by their turn among blocks of
    // that name.
    std::vector<bool> paired(layoutB.blocks.size(), false);
    for (const Block& x : layoutA.blocks) {
        int match = -1;
        for (size_t j = 0; j < layoutB.blocks.size() && match < 0; ++j)
            if (!paired[j] && layoutB.blocks[j].name.compare(x.name.c_str()) == 0)
                match = int(j);
        if (match < 0) {
            out.push_back(carried("map", DiffKind::removed, x.name));
            continue;
        }
        paired[size_t(match)] = true;
        if (!sameBlock(sideA, x, sideB, layoutB.blocks[size_t(match)]))
            out.push_back(carried("map", DiffKind::changed, x.name));
    }
    for (size_t j = 0; j < layoutB.blocks.size(); ++j)
        if (!paired[j])
            out.push_back(carried("map", DiffKind::added, layoutB.blocks[j].name));

    if (!sameRaw(sideA, {layoutA.trailingAt, layoutA.size}, sideB, {layoutB.trailingAt, layoutB.size})) {
        SaveDifference d = carried("trailing", DiffKind::changed);
        d.before = DiffValue{true, true, layoutA.size - layoutA.trailingAt, {}};
        d.after = DiffValue{true, true, layoutB.size - layoutB.trailingAt, {}};
        out.push_back(std::move(d));
    }
    return true;
}

bool compareListOrder(dSave& a, dSave& b, std::vector<SaveDifference>& out, rObject& why)
{
    rDosStream dataA, dataB;
    const rString& worldFileA = a.fileLayout().worldTemp.fileName();
    if (!dataA.open(worldFileA, omReadOnly) || !dataB.open(b.fileLayout().worldTemp.fileName(), omReadOnly)) {
        why.setError(erSaveTempFile, worldFileA.c_str());
        return false;
    }
    std::vector<rString> localA = namesInFileOrder(dataA), localB = namesInFileOrder(dataB);
    std::vector<rString> globalA = namesInFileOrder(dataA), globalB = namesInFileOrder(dataB);
    compareOrder(std::move(localA), std::move(localB), DiffArea::localVariables, out);
    compareOrder(std::move(globalA), std::move(globalB), DiffArea::globalVariables, out);
    return true;
}
