#pragma once
// rStream: abstract buffered byte stream. Integers are 4 bytes little-endian,
// strings a 32-bit length followed by the bytes. Failures are recorded in the
// stream's error record; nothing throws.
#include "robject.h"

#include <cstdint>

class rString;

class rStream : public rObject {
public:
    enum : uint32_t {
        ownsBuffer = 0x1,      // the stream allocated buffer and frees it
        deviceLags = 0x10000,  // a seek was satisfied inside the buffer
        lfOnly = 0x20000,      // lines end with a line feed alone
    };

    explicit rStream(uint32_t bufferSize);
    rStream(const rStream&) = delete;
    rStream& operator=(const rStream&) = delete;
    ~rStream() override;

    // Device access of the concrete stream.
    virtual int32_t deviceSeek(int32_t offset, int whence) = 0;
    virtual bool fillBuffer() = 0;
    virtual void release();

    virtual bool read(void* destination, uint32_t n);
    virtual uint32_t readSome(void* destination, uint32_t n);
    virtual void unget(uint8_t c);
    virtual int32_t seek(int32_t offset, int whence);
    virtual bool hasBufferedData();
    virtual int32_t tell();
    virtual int32_t size();
    virtual bool flush(int32_t need) = 0;
    virtual bool writeString(const rString& text);
    virtual bool write(const void* source, uint32_t n);
    virtual bool close();
    virtual bool readLine(rString& line, uint32_t maxLength);
    // True when the last readLine stopped at a NUL byte rather than at a line
    // feed or the end of the data: the line goes on after the NUL.
    bool lineEndedAtNul() const { return lineEndedAtNul_; }
    virtual int32_t handle();

    bool readU32(uint32_t& value);
    bool readI32(int32_t& value);
    bool writeU32(uint32_t value);
    bool writeI32(int32_t value) { return writeU32(uint32_t(value)); }
    bool writeU8(uint8_t value) { return write(&value, 1); }
    bool writeString(const char* text);
    // Reads a length-prefixed string; maxLength 0 means no limit, otherwise a
    // length of maxLength or more is refused (erStreamRead).
    // storedLength, when given, receives the length the stream held; it differs
    // from text.length() when the stored bytes contain a NUL.
    bool readString(rString& text, uint32_t maxLength, uint32_t* storedLength = nullptr);
    bool writeLine(const char* text);
    bool newLine();
    // Copies count bytes (all that remain when negative) from source.
    bool copyFrom(rStream& source, int32_t count);

    void resetBuffer()
    {
        bufferIndex_ = 0;
        bufferEnd_ = 0;
    }
    bool syncDevice();
    bool isBuffered() const { return flags_ & ownsBuffer; }
    bool isEof() const { return errorCode() == erStreamEof; }
    void setLfOnly(bool on) { flags_ = on ? (flags_ | lfOnly) : (flags_ & ~lfOnly); }
    bool setBufferSize(uint32_t n);
    bool isWriting() const { return writing_; }

protected:
    // Bytes held in the buffer that have not been delivered yet.
    int32_t available() const { return bufferEnd_ - int32_t(bufferIndex_); }

    uint8_t* buffer_ = nullptr;
    uint32_t bufferSize_ = 0;
    int32_t position_ = 0;
    uint32_t bufferIndex_ = 0;
    int32_t bufferEnd_ = 0;
    bool writing_ = false;
    uint32_t flags_ = 0;
    bool lineEndedAtNul_ = false;
};
