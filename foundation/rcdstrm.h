#pragma once
// rCodePageStream: passes bytes through unchanged while counting Cyrillic
// letters under two hypotheses, Windows-1251 and DOS 866, so that a reader can
// tell which code page a Russian text file was written in.
#include "rpipstrm.h"

class rCodePageStream : public rPipeStream {
public:
    explicit rCodePageStream(rStream* inner);

    uint32_t readSome(void* destination, uint32_t n) override;
    bool write(const void* source, uint32_t n) override;
    void discardBuffer() override;

    // True when the text counted so far reads as code page 866.
    bool isDos() const;

    int32_t windowsTotal() const { return windowsTotal_; }
    int32_t dosTotal() const { return dosTotal_; }

private:
    void count(const uint8_t* bytes, uint32_t n);

    int32_t windowsLetters_[32];
    int32_t dosLetters_[32];
    int32_t windowsTotal_ = 0;
    int32_t dosTotal_ = 0;
};
