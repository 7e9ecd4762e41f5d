#pragma once
// A document stand-in for page tests: counts how often a page marks it
// modified.
#include "editorpage.h"

class FakeHost : public CPageHost {
public:
    void markModified() override { ++modified; }
    int modified = 0;
};
